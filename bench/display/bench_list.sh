#!/usr/bin/env bash
# Lists a generated mbox with orlanda-cli, in the window (offscreen) and with the peers, one after the other
# in one run; each is run RUNS times (default 3) and its median wall time is shown, then the ratios. The
# window's ratio takes the frame's own time from its scan's start to the last row, beside the CLI's process.
# Usage: bench/display/bench_list.sh ORLANDA_CLI MBOX   (make the mbox with make_corpus.py)
#   PEERS="s-nail frm python" adds the slower peers (default: s-nail only).
set -uo pipefail
cli=$1
mbox=$2
runs=${RUNS:-3}
peers=${PEERS:-s-nail}
build=$(cd "$(dirname "$cli")/.." && pwd)
window=$build/bench/app/orlanda_window_list_bench
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Runs "$@" $runs times and prints "median-wall-seconds median-cpu-seconds peak-KB".
measure() {
    for _ in $(seq "$runs"); do
        rm -rf "$scratch/.cache" # the window indexes what it lists; no run may list from an earlier one's index
        /usr/bin/time -f "%e %U %S %M" -o "$scratch/time" "$@" >"$scratch/out" 2>/dev/null </dev/null
        awk '{printf "%s %.2f %s\n", $1, $2 + $3, $4}' "$scratch/time"
    done | sort -n | awk -v n="$runs" 'NR == int((n + 1) / 2) {print}'
}
declare -A wall
run() {
    local label=$1
    shift
    read -r secs cpu peak < <(measure "$@")
    wall[$label]=$secs
    printf '%-22s %6.2f s wall  %6.2f s processor  peak %s KB\n' "$label" "$secs" "$cpu" "$peak"
}
ratio() { awk -v a="$2" -v b="$3" -v t="$1" 'BEGIN {if (b > 0) printf "%-34s %.2f\n", t, a / b}'; }

cat "$mbox" >/dev/null # warm the page cache for everyone alike
echo "$(basename "$mbox"): $(stat -c %s "$mbox") bytes, $(grep -c '^From ' "$mbox") emails, load $(cut -d' ' -f1-3 /proc/loadavg), median of $runs"
# An empty cache folder: a mailbox with an index would list from it.
run "orlanda-cli list" env XDG_CACHE_HOME="$scratch/cache" "$cli" list "$mbox"
if [ -x "$window" ]; then
    # The window keeps its log, lock and temporary files in the scratch folder.
    window_run=(env QT_QPA_PLATFORM=offscreen HOME="$scratch" TMPDIR="$scratch" XDG_RUNTIME_DIR="$scratch" "$window" "$mbox")
    run "window, whole process" "${window_run[@]}"
    # The process's time holds the window's start (the web engine); the frame's own timing of the scan and
    # the listing, what orlanda-cli list does, is compared with the CLI.
    for _ in $(seq "$runs"); do
        rm -rf "$scratch/.cache"
        "${window_run[@]}" 2>/dev/null </dev/null | sed -n 's/^window list: [0-9]* rows, \([0-9.]*\) s.*/\1/p'
    done | sort -n | awk -v n="$runs" 'NR == int((n + 1) / 2) {print}' >"$scratch/listed"
    wall[window list]=$(cat "$scratch/listed")
    printf '%-22s %6.2f s wall  (scan and listing in the frame, median)\n' "window list" "${wall[window list]}"
    sed -n 's/^window list: /  last run: /p' "$scratch/out"
fi
for peer in $peers; do
    case $peer in
    s-nail) run "s-nail -H" env MAILRC=/dev/null s-nail -:/ -R -H -f "$mbox" ;;
    frm) run "frm -l" frm -l "$mbox" ;;
    python) run "python mailbox+email" python3 -c '
import mailbox, sys
for m in mailbox.mbox(sys.argv[1]):
    print(m["to"], m["from"], m["subject"], m["date"], any(p.get_filename() for p in m.walk()))' "$mbox" ;;
    esac
done
[ -n "${wall[s-nail -H]:-}" ] && ratio "s-nail / orlanda-cli (goal >= 5)" "${wall[s-nail -H]}" "${wall[orlanda-cli list]}"
[ -n "${wall[window list]:-}" ] && ratio "window list / orlanda-cli (goal <= 1.3)" "${wall[window list]}" "${wall[orlanda-cli list]}"
exit 0
