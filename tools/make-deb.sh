#!/usr/bin/env bash
# Builds the Debian package in build-deb/: a Release build for /usr with
# Debian's hardening flags, without the tests, packed by CPack.
# The last line printed is the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/setup-deps.sh --package
build=build-deb
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DQM_BUILD_TESTS=OFF \
    -DQM_WERROR=OFF -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
# CPack strips the program; the compiler's notes in .comment go as well.
objcopy --remove-section=.comment "$build/app/quillmoor"
rm -f "$build"/quillmoor_*.deb
if ! (cd "$build" && cpack -G DEB >cpack.log 2>&1); then
    cat "$build/cpack.log" >&2
    exit 1
fi
ls "$PWD/$build"/quillmoor_*.deb
