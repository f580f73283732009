#!/usr/bin/env bash
# The register with 100,000 drafts beside one with 10, and the sqlite3 tool
# running the same list queries in the same run. Best of three for each figure.
# Goals: start within 1.5 x of the 10-draft start; a sort within 3 x of sqlite3.
# "Account checked" is when the window has the verdict of the damage check,
# which reads the whole file beside the start and grows with it.
# Wall times suffer on a busy machine; processor times ("cpu") much less.
# Run after building: ./bench/run_register_bench.sh [BUILD_DIR] [DRAFTS]
set -euo pipefail
build="${1:-$(dirname "$0")/../build}"
drafts="${2:-100000}"
bin="$build/bench/bench_register"
[ -x "$bin" ] || { echo "build first: $bin not found" >&2; exit 1; }
command -v sqlite3 >/dev/null || { echo "sqlite3 is missing (tools/setup-deps.sh --test)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$work/runtime}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

small_db=$("$bin" create "$work/small" 10)
big_db=$("$bin" create "$work/big" "$drafts")

# Best of three runs of the window; prints key=value pairs.
window() {
    local dir=$1 runs=""
    for _ in 1 2 3; do
        runs+="$("$bin" open "$dir" "$(date +%s%N)" 2>/dev/null)"$'\n'
    done
    awk '{ for (i = 1; i <= NF; ++i) { split($i, kv, "="); if (kv[2] ~ /^[0-9.]+$/ && (!(kv[1] in best) || kv[2] + 0 < best[kv[1]])) best[kv[1]] = kv[2] + 0 } }
         END { for (k in best) printf "%s=%s ", k, best[k]; print "" }' <<<"$runs"
}

# Best of three sqlite3 runs of a query, output thrown away: "wall_ms cpu_ms".
tool() {
    local db=$1 sql=$2 best_wall="" best_cpu=""
    for _ in 1 2 3; do
        read -r wall user sys < <({ /usr/bin/time -f "%e %U %S" sqlite3 "$db" "$sql" >/dev/null; } 2>&1)
        w=$(awk -v w="$wall" 'BEGIN { printf "%.1f", w * 1000 }')
        c=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.1f", (u + s) * 1000 }')
        if [ -z "$best_wall" ] || awk "BEGIN{exit !($w < $best_wall)}"; then best_wall=$w; fi
        if [ -z "$best_cpu" ] || awk "BEGIN{exit !($c < $best_cpu)}"; then best_cpu=$c; fi
    done
    echo "$best_wall $best_cpu"
}

value() { sed -E "s/.*(^| )$2=([0-9.]+).*/\2/" <<<"$1"; }

since=$(date -d '-1 month' +%Y%m%d)
small=$(window "$work/small")
big=$(window "$work/big")
read -r open_wall open_cpu < <(tool "$big_db" "select * from T104 where CheckDate>='$since' order by CheckID desc")
read -r sort_wall sort_cpu < <(tool "$big_db" "select * from T104 where CheckDate>='$since' order by PayableTo asc")
read -r narrow_wall narrow_cpu < <(tool "$big_db" "select rowid, CheckID, checked, Amount from T104 where CheckDate>='$since' order by CheckID desc")

printf '%-34s %12s %12s\n' "" "wall ms" "cpu ms"
printf '%-34s %12s %12s\n' "start, 10 drafts" "$(value "$small" start_ms)" "$(value "$small" start_cpu_ms)"
printf '%-34s %12s %12s\n' "start, $drafts drafts" "$(value "$big" start_ms)" "$(value "$big" start_cpu_ms)"
printf '%-34s %12s\n' "account checked, 10 drafts" "$(value "$small" checked_ms)"
printf '%-34s %12s\n' "account checked, $drafts drafts" "$(value "$big" checked_ms)"
printf '%-34s %12s %12s\n' "whole list read, $drafts drafts" "$(value "$big" full_ms)" "$(value "$big" full_cpu_ms)"
printf '%-34s %12s %12s\n' "sqlite3: list query (CheckID desc)" "$open_wall" "$open_cpu"
printf '%-34s %12s %12s\n' "sqlite3: its narrow form" "$narrow_wall" "$narrow_cpu"
printf '%-34s %12s %12s\n' "sort by a title click" "$(value "$big" sort_ms)" "$(value "$big" sort_cpu_ms)"
printf '%-34s %12s %12s\n' "sort flipped" "$(value "$big" sort_flip_ms)" "$(value "$big" sort_flip_cpu_ms)"
printf '%-34s %12s %12s\n' "sqlite3: list query (PayableTo asc)" "$sort_wall" "$sort_cpu"
printf '%-34s %12s %12s\n' "scroll bar jump (worst)" "$(value "$big" scroll_max_ms)" "$(value "$big" scroll_max_cpu_ms)"
printf '%-34s %12s %12s\n' "tick a row" "$(value "$big" tick_ms)" "$(value "$big" tick_cpu_ms)"
printf '%-34s %12s %12s\n' "Select All" "$(value "$big" select_all_ms)" "$(value "$big" select_all_cpu_ms)"
printf '%-34s %12s\n' "peak memory MB, 10 drafts" "$(value "$small" peak_mb)"
printf '%-34s %12s\n' "peak memory MB, $drafts drafts" "$(value "$big" peak_mb)"

awk -v s="$(value "$small" start_ms)" -v b="$(value "$big" start_ms)" \
    -v sc="$(value "$small" start_cpu_ms)" -v bc="$(value "$big" start_cpu_ms)" \
    -v o="$(value "$big" sort_ms)" -v q="$sort_wall" -v oc="$(value "$big" sort_cpu_ms)" -v qc="$sort_cpu" 'BEGIN {
    printf "start ratio %.2f wall, %.2f cpu (goal 1.5); sort / sqlite3 %.2f wall, %.2f cpu (goal 3)\n", b / s, bc / sc, o / q, oc / qc
    exit !(b / s <= 1.5 && o / q <= 3)
}'
