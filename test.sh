#!/usr/bin/env bash
# Installs what is missing, builds Quillmoor with warnings as errors and runs every test.
# With --sanitize the tests are built in build-sanitize with AddressSanitizer and
# UndefinedBehaviorSanitizer (any finding fails the test) and run there.
# Further arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")"

sanitize=0
if [ "${1:-}" = "--sanitize" ]; then
    sanitize=1
    shift
fi

./tools/setup-deps.sh --test
if [ "$sanitize" = 1 ]; then
    build=build-sanitize
    flags="-fsanitize=address,undefined -fsanitize=float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer"
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_WERROR=OFF \
        -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
    # intercept_tls_get_addr=0: GCC 12's runtime takes a thread's dynamic TLS
    # block that happens to sit at one offset for an old glibc's and reads past
    # it, so the leak checker's own tracer crashes now and then at the end of a
    # test that ran threads ("Tracer caught signal 11"). Leaks are still found.
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
    build=build
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_WERROR=ON >/dev/null
fi
cmake --build "$build" -j"$(nproc)"

# Headless and quiet: no screen, a private runtime folder.
export QT_QPA_PLATFORM=offscreen
runtime="$(mktemp -d)"
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"

[ "$sanitize" = 1 ] || ./tools/check-format.sh
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
