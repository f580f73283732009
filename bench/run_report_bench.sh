#!/usr/bin/env bash
# The check list report of 10,000, 100,000 and 1,000,000 drafts, printed to a
# PDF file by the command line (quillmoor report --pdf, the real program) and
# by the report window's way (rows loaded for the grid, pages laid out for the
# preview, printed to a PDF file). Prints the time and the peak memory of each
# and checks the command line's peak for 1,000,000 drafts at most 1.5 times
# its peak for 10,000.
# Run after building: ./bench/run_report_bench.sh [BUILD_DIR]
set -euo pipefail
build="${1:-$(dirname "$0")/../build}"
bench="$build/bench/bench_report"
app="$build/app/quillmoor"
for b in "$bench" "$app"; do
    [ -x "$b" ] || { echo "build first: $b not found" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"

# Runs a program and prints its seconds and the peak memory of that program alone.
measure() {
    /usr/bin/python3 - "$@" <<'PY'
import resource, subprocess, sys, time
start = time.monotonic()
rc = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL).returncode
seconds = time.monotonic() - start
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
print(f"seconds={seconds:.2f} peak_mb={peak:.1f}")
sys.exit(rc)
PY
}
field() { sed -E "s/.*$1=([0-9.]+).*/\1/" <<<"$2"; }

declare -A cli_peak
for n in 10000 100000 1000000; do
    dir="$work/a$n"
    mkdir "$dir"
    "$bench" make "$n" "$dir" >/dev/null
    line=$(measure "$app" --work-dir "$dir" report --from 01/01/2000 --to 12/31/2099 --pdf "$dir/cli.pdf")
    cli_peak[$n]=$(field peak_mb "$line")
    pages=$(pdfinfo "$dir/cli.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
    echo "command line, $n drafts: $line pages=${pages:-?}"
    echo "report window, $n drafts: $("$bench" window "$dir" "$dir/window.pdf")"
    rm -rf "$dir"
done

awk -v s="${cli_peak[10000]}" -v l="${cli_peak[1000000]}" 'BEGIN {
    printf "command line peak: %.1f MB for 10,000 drafts, %.1f MB for 1,000,000 (ratio %.2f, limit 1.5)\n", s, l, l / s
    exit !(l <= 1.5 * s)
}'
