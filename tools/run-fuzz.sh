#!/usr/bin/env bash
# Builds the import's libFuzzer target with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/ and runs it.
#   tools/run-fuzz.sh [SECONDS] [extra libFuzzer options]   (default 300 seconds)
# Seeds: the import fixtures under tests/exchange/data and the inputs kept in
# tests/fuzz/corpus. New inputs go to build-fuzz/corpus; a crash, hang or
# sanitizer report stops the run and leaves the input in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
shift || true

./tools/setup-deps.sh --fuzz
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_import

# The fixtures as seeds, each behind the two bytes that choose delimiter and mapping.
seeds=build-fuzz/seeds
mkdir -p "$seeds" build-fuzz/corpus
for f in tests/exchange/data/*; do
    [ -f "$f" ] || continue
    case "$f" in *.txt) d='\x02' ;; *) d='\x00' ;; esac
    { printf "$d"'\x0f'; cat "$f"; } >"$seeds/$(basename "$f")"
done

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build-fuzz
exec ./tests/fuzz/fuzz_import -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 "$@" corpus ../tests/fuzz/corpus seeds
