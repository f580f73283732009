#!/usr/bin/env bash
# Prints 1,000 and 2,000 checks to PDF and checks that the cost grows linearly
# (2,000 take at most 2.2 times as long as 1,000), that 2,000 stay under 300 MB,
# and that writing the print log of 1,000 checks adds under 5 % to the print.
# Run after building: ./bench/run_print_bench.sh [BUILD_DIR]
set -euo pipefail
build="${1:-$(dirname "$0")/../build}"
bin="$build/bench/bench_print"
[ -x "$bin" ] || { echo "build first: $bin not found" >&2; exit 1; }

best() { # the fastest of three runs, to keep a busy machine out of the figure
    local n=$1 line best_line="" best_s=""
    for _ in 1 2 3; do
        line=$("$bin" "$n")
        s=$(sed -E 's/.* seconds=([0-9.]+).*/\1/' <<<"$line")
        if [ -z "$best_s" ] || awk "BEGIN{exit !($s < $best_s)}"; then best_s=$s; best_line=$line; fi
    done
    echo "$best_line"
}

one=$(best 1000)
two=$(best 2000)
echo "$one"
echo "$two"
t1=$(sed -E 's/.* seconds=([0-9.]+).*/\1/' <<<"$one")
t2=$(sed -E 's/.* seconds=([0-9.]+).*/\1/' <<<"$two")
l1=$(sed -E 's/.*log_seconds=([0-9.]+).*/\1/' <<<"$one")
m2=$(sed -E 's/.*peak_mb=([0-9.]+).*/\1/' <<<"$two")
awk -v a="$t1" -v b="$t2" -v m="$m2" -v l="$l1" 'BEGIN {
    r = b / a
    share = 100 * l / (a - l)
    printf "ratio 2000/1000 = %.2f (limit 2.2), peak for 2000 = %.1f MB (limit 300)\n", r, m
    printf "print log of 1000 checks: %.4f s, %.2f %% of the print without it (limit 5 %%)\n", l, share
    exit !(r <= 2.2 && m < 300 && share < 5)
}'
