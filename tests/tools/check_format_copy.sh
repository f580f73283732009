#!/usr/bin/env bash
# tools/check-format.sh in a copy of the sources, without git and with git:
# generated files in build folders never count, a badly formatted source does.
set -euo pipefail
src="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

copy="$work/tree"
mkdir "$copy"
tar -C "$src" --exclude='./build*' --exclude='./.git' -cf - . | tar -C "$copy" -xf -
mkdir -p "$copy/build/gen" "$copy/build-sanitize"
printf 'int  generated( ){return 0;}\n' >"$copy/build/gen/moc_x.cpp"
printf 'struct  S{int a;};\n' >"$copy/build-sanitize/x.h"

"$copy/tools/check-format.sh" || fail "build folders were checked in a copy without git"

printf 'int  badly( ){return 0;}\n' >"$copy/core/badly.cpp"
if "$copy/tools/check-format.sh" 2>/dev/null; then fail "a badly formatted source passed without git"; fi
rm "$copy/core/badly.cpp"

if command -v git >/dev/null; then
    git -C "$copy" init -q
    git -C "$copy" add -A
    "$copy/tools/check-format.sh" || fail "build folders were checked in a git checkout"
    printf 'int  badly( ){return 0;}\n' >"$copy/core/badly.cpp"
    git -C "$copy" add core/badly.cpp
    if "$copy/tools/check-format.sh" 2>/dev/null; then fail "a badly formatted source passed with git"; fi
fi
