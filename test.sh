#!/usr/bin/env bash
# Installs what is missing, builds Quillmoor with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

./tools/setup-deps.sh --test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)"

# Headless and quiet: no screen, a private runtime folder.
export QT_QPA_PLATFORM=offscreen
runtime="$(mktemp -d)"
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"

./tools/check-format.sh
ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
