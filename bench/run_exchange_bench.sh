#!/usr/bin/env bash
# Imports a CSV file of 100,000 drafts and exports them again, each beside the
# sqlite3 command-line tool doing the same work in the same run: ".import" of
# the same file into a plain table, and ".mode csv" output of the export's
# query. The import runs both ways users run it: with the file's check-number
# column mapped, and without it (numbers from the account's counter). Checks
# each import within 3 times and the export within 2 times of sqlite3, and
# that memory does not grow with the file (the peak for 200,000 drafts at most
# 1.5 times the peak for 50,000).
# Run after building: ./bench/run_exchange_bench.sh [BUILD_DIR]
set -euo pipefail
build="${1:-$(dirname "$0")/../build}"
bin="$build/bench/bench_exchange"
[ -x "$bin" ] || { echo "build first: $bin not found" >&2; exit 1; }
command -v sqlite3 >/dev/null || { echo "sqlite3 not found (tools/setup-deps.sh --test installs it)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

query="SELECT CheckNo,PayableTo,CheckDate,Amount,Memo,Note1,Note2,AddDate,PayeeName,PayeeAddress1,PayeeAddress2,\
PayeeAddress3,PayerName,PayerAddr1,PayerAddr2,PayerAddr3,BankName,BankInfo1,BankInfo2,BankInfo3,TransitCode,\
BankRouteNo,BankAccountNoPre,BankAccountNo,BankAccountNoPost from T104  where  CheckDate>='19000101' and \
CheckDate<='29991231'"

now() { date +%s.%N; }
field() { sed -E "s/.*$1=([0-9.]+).*/\1/" <<<"$2"; }
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { print b - a }'; }

"$bin" gen 100000 "$work/in.csv"
ours_import="" ours_unnumbered="" lite_import="" ours_export="" lite_export=""
# The fastest of three rounds, each round running the tools back to back.
for round in 1 2 3; do
    rm -rf "$work/acct" "$work/acct2" && mkdir "$work/acct" "$work/acct2"
    line=$("$bin" import "$work/in.csv" "$work/acct")
    ours_import=$(min "$ours_import" "$(field seconds "$line")")
    line=$("$bin" import-unnumbered "$work/in.csv" "$work/acct2")
    ours_unnumbered=$(min "$ours_unnumbered" "$(field seconds "$line")")
    rm -f "$work/plain.db"
    t0=$(now); sqlite3 "$work/plain.db" ".import --csv $work/in.csv t"
    lite_import=$(min "$lite_import" "$(since "$t0")")

    line=$("$bin" export "$work/acct" "$work/out.csv")
    ours_export=$(min "$ours_export" "$(field seconds "$line")")
    t0=$(now); sqlite3 -csv -header "$work/acct/Brackenfold.db" "$query" >"$work/lite.csv"
    lite_export=$(min "$lite_export" "$(since "$t0")")
done
[ "$(wc -l <"$work/out.csv")" -eq 100001 ] || { echo "export wrote $(wc -l <"$work/out.csv") lines" >&2; exit 1; }
rows=$(sqlite3 "$work/acct2/Brackenfold.db" "select count(*) || ' ' || count(distinct CheckNo) from T104")
[ "$rows" = "100000 100000" ] || { echo "the unnumbered import stored '$rows' (rows, distinct numbers)" >&2; exit 1; }

# Memory against the size of the file.
"$bin" gen 50000 "$work/small.csv"
"$bin" gen 200000 "$work/large.csv"
rm -rf "$work/a1" "$work/a2" "$work/a3" "$work/a4" && mkdir "$work/a1" "$work/a2" "$work/a3" "$work/a4"
small=$(field peak_mb "$("$bin" import "$work/small.csv" "$work/a1")")
large=$(field peak_mb "$("$bin" import "$work/large.csv" "$work/a2")")
small_unnumbered=$(field peak_mb "$("$bin" import-unnumbered "$work/small.csv" "$work/a3")")
large_unnumbered=$(field peak_mb "$("$bin" import-unnumbered "$work/large.csv" "$work/a4")")
small_export=$(field peak_mb "$("$bin" export "$work/a1" "$work/s.csv")")
large_export=$(field peak_mb "$("$bin" export "$work/a2" "$work/l.csv")")

awk -v oi="$ours_import" -v ou="$ours_unnumbered" -v li="$lite_import" -v oe="$ours_export" -v le="$lite_export" \
    -v s="$small" -v l="$large" -v su="$small_unnumbered" -v lu="$large_unnumbered" \
    -v se="$small_export" -v lx="$large_export" 'BEGIN {
    ri = oi / li; ru = ou / li; re = oe / le
    printf "import of 100,000 rows, check numbers mapped: quillmoor %.3f s, sqlite3 .import %.3f s, ratio %.2f (limit 3)\n", oi, li, ri
    printf "import of 100,000 rows, check numbers from the counter: quillmoor %.3f s, sqlite3 .import %.3f s, ratio %.2f (limit 3)\n", ou, li, ru
    printf "export of 100,000 rows: quillmoor %.3f s, sqlite3 .mode csv %.3f s, ratio %.2f (limit 2)\n", oe, le, re
    printf "peak memory, import with numbers: %.1f MB for 50,000 rows, %.1f MB for 200,000 (limit 1.5 times)\n", s, l
    printf "peak memory, import without numbers: %.1f MB for 50,000 rows, %.1f MB for 200,000 (limit 1.5 times)\n", su, lu
    printf "peak memory, export: %.1f MB for 50,000 rows, %.1f MB for 200,000 (limit 1.5 times)\n", se, lx
    exit !(ri <= 3 && ru <= 3 && re <= 2 && l <= 1.5 * s && lu <= 1.5 * su && lx <= 1.5 * se)
}'
