#!/usr/bin/env bash
# Installs what is missing, builds Quillmoor and starts it.
# Accounts and settings live in the per-user data folder, never in the build tree.
set -euo pipefail
cd "$(dirname "$0")"

./tools/setup-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

work="${QUILLMOOR_WORK_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/Quillmoor}"
mkdir -p "$work"
exec ./build/app/quillmoor --work-dir "$work" "$@"
