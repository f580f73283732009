#!/usr/bin/env bash
# Backs up an account of 100,000 drafts as the program does and with
# `sqlite3 SOURCE ".backup TARGET"` in the same run, and checks that the
# program's backup takes at most 5 times as long.
# Run after building: ./bench/run_backup_bench.sh [BUILD_DIR]
set -euo pipefail
build="${1:-$(dirname "$0")/../build}"
bin="$build/bench/bench_backup"
[ -x "$bin" ] || { echo "build first: $bin not found" >&2; exit 1; }
command -v sqlite3 >/dev/null || { echo "sqlite3 is missing (tools/setup-deps.sh --test)" >&2; exit 1; }

line=$("$bin" 100000 5)
echo "$line"
ratio=$(sed -E 's/.*ratio=([0-9.]+).*/\1/' <<<"$line")
awk -v r="$ratio" 'BEGIN {
    printf "backup / sqlite3 .backup = %.2f (limit 5)\n", r
    exit !(r <= 5)
}'
