#!/usr/bin/env bash
# Scanner throughput on an mbox held in the page cache, beside grep, ripgrep and the memchr floor, with the
# ratios at the end. Processes are run 5 times and their median wall time is shown.
#   bench/scan/run.sh BUILD_DIR [MEGABYTES]   (a generated corpus goes to bench/out/, which is not committed)
#   CORPUS=/tmp/corpus.mbox bench/scan/run.sh BUILD_DIR   scans that file instead
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?build directory}
megabytes=${2:-600}
bench=$build/bench/scan/bench_scan
cli=$build/cli/orlanda-cli
corpus=${CORPUS:-$root/bench/out/scan-corpus.mbox}
if [ -z "${CORPUS:-}" ]; then
  mkdir -p "$root/bench/out"
  [ -s "$corpus" ] || "$bench" generate "$corpus" "$megabytes"
fi
cat "$corpus" > /dev/null
echo "corpus $corpus: $(stat -c %s "$corpus") bytes, load $(cut -d' ' -f1-3 /proc/loadavg)"
out=$(mktemp)
timing=$(mktemp)
trap 'rm -f "$out" "$timing"' EXIT
# Median wall seconds of 5 runs. Output goes to a file: GNU grep stops at the first match when it writes to /dev/null.
median() {
  for _ in 1 2 3 4 5; do /usr/bin/time -f %e -o "$timing" "$@" >"$out" 2>/dev/null; cat "$timing"; done | sort -n | sed -n 3p
}
size=$(stat -c %s "$corpus")
declare -A secs
for tool in grep rg; do
  secs[$tool]=$(median "$tool" -c '^From ' "$corpus")
  printf '%-16s messages %s  %.3f s  %.2f GB/s\n' "$tool -c" "$("$tool" -c '^From ' "$corpus")" "${secs[$tool]}" \
    "$(echo "$size ${secs[$tool]}" | awk '{print $1/$2/1e9}')"
done
secs[cli]=$(median "$cli" scan "$corpus")
printf '%-16s messages %s  %.3f s  %.2f GB/s\n' "orlanda-cli scan" \
  "$("$cli" scan "$corpus" 2>/dev/null | sed 's/.*"count":\([0-9]*\).*/\1/')" "${secs[cli]}" \
  "$(echo "$size ${secs[cli]}" | awk '{print $1/$2/1e9}')"
"$bench" floor "$corpus"
"$bench" floor-read "$corpus"
"$bench" mapped "$corpus"
"$bench" buffered "$corpus"
"$bench" sse2 "$corpus"
echo "peak memory (KiB): mapped $( { /usr/bin/time -f %M "$bench" mapped "$corpus" >/dev/null; } 2>&1 )," \
     "buffered $( { /usr/bin/time -f %M "$bench" buffered "$corpus" >/dev/null; } 2>&1 )"
awk -v rg="${secs[rg]}" -v grep="${secs[grep]}" -v cli="${secs[cli]}" 'BEGIN {
  printf "orlanda-cli scan vs rg:   %.2f times as fast (goal >= 1)\n", rg / cli
  printf "orlanda-cli scan vs grep: %.2f times as fast\n", grep / cli }'
