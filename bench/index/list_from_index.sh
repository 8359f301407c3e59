#!/usr/bin/env bash
# Listing a mailbox from its index beside listing it from the file, in orlanda-cli and in the window
# (offscreen), one after the other in one run; each is run RUNS times (default 3), median wall time.
# Usage: bench/index/list_from_index.sh BUILD_DIR MBOX   (make the mbox with bench/display/make_corpus.py)
# The index is built first in a scratch cache folder; "from the file" uses an empty cache folder.
set -euo pipefail
build=$1
mbox=$(realpath "$2")
runs=${RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/indexed" "$work/empty"
cat "$mbox" >/dev/null
XDG_CACHE_HOME=$work/indexed "$build/cli/orlanda-cli" index "$mbox" >/dev/null 2>&1

# Prints the median of RUNS runs of "$@": the process's wall seconds (for the window, the seconds from the
# click to the last row, as the window bench prints them).
median() {
    for _ in $(seq "$runs"); do
        rm -rf "$work/empty" && mkdir "$work/empty" # the window indexes what it lists: start each run without
        if [ "$1" = window ]; then
            env QT_QPA_PLATFORM=offscreen HOME="$work" TMPDIR="$work" XDG_RUNTIME_DIR="$work" "${@:2}" \
                "$build/bench/app/orlanda_window_list_bench" "$mbox" 2>/dev/null | sed -E 's/.* rows, ([0-9.]+) s.*/\1/'
        else
            /usr/bin/time -f %e -o "$work/time" "$@" >/dev/null 2>&1
            cat "$work/time"
        fi
    done | sort -n | awk -v n="$runs" 'NR == int((n + 1) / 2) {print}'
}
echo "$(basename "$mbox"): $(stat -c %s "$mbox") bytes, $(grep -c '^From ' "$mbox") emails, load $(cut -d' ' -f1-3 /proc/loadavg), median of $runs"
for cache in indexed empty; do
    cli=$(median env XDG_CACHE_HOME="$work/$cache" "$build/cli/orlanda-cli" list "$mbox")
    window=$(median window XDG_CACHE_HOME="$work/$cache")
    label=$([ $cache = indexed ] && echo "from the index" || echo "from the file")
    printf '%-16s orlanda-cli list %6.2f s (whole process, scan included)   window %6.2f s (click to last row)\n' \
        "$label" "$cli" "$window"
done
