#!/usr/bin/env bash
# Index build and queries beside notmuch, one after the other in one run, on the same e-mails.
# Usage: bench/index/run.sh BUILD_DIR MBOX   (make the mbox with bench/display/make_corpus.py)
# notmuch gets the e-mails as a Maildir; both keep their index in a scratch folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
mbox=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$mbox" "$work/maildir" <<'PY'
import mailbox, sys
src = mailbox.mbox(sys.argv[1], create=False)
dst = mailbox.Maildir(sys.argv[2], create=True)
for message in src:
    dst.add(message.as_bytes())
PY
cat > "$work/notmuch-config" <<CFG
[database]
path=$work/maildir
[user]
name=Bench
primary_email=bench@example.org
[new]
tags=inbox;
[search]
exclude_tags=
[maildir]
synchronize_flags=false
CFG
export NOTMUCH_CONFIG=$work/notmuch-config XDG_CACHE_HOME=$work/cache
cat "$mbox" >/dev/null
find "$work/maildir" -type f -exec cat {} + >/dev/null # warm the page cache for both

echo "== index build: $(du -sh "$mbox" | cut -f1) mailbox, $(find "$work/maildir" -type f | wc -l) e-mails"
/usr/bin/time -f "orlanda-cli index: %e s, peak %M KB" "$build/cli/orlanda-cli" index "$mbox" 2>&1 >/dev/null | tail -1
/usr/bin/time -f "notmuch new:       %e s, peak %M KB" notmuch new --quiet 2>&1 | tail -1
echo "index size: orlanda $(du -sb "$work/cache" | cut -f1) bytes, notmuch $(du -sb "$work/maildir/.notmuch" | cut -f1) bytes, mailbox $(stat -c %s "$mbox") bytes"

echo "== queries (median of 5 runs each)"
echo "-- orlanda (in process, index opened for each query)"
"$build/bench/index/bench_index_query" "$mbox" "$here/queries.txt"
echo "-- notmuch search (a process per query)"
while IFS= read -r query; do
    times=()
    for run in 1 2 3 4 5; do
        start=$(date +%s%N)
        hits=$(notmuch search --output=messages "$query" | wc -l)
        times+=($(( ($(date +%s%N) - start) / 1000 )))
    done
    median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
    printf '%9.2f ms %7d hits  %s\n' "$(echo "$median / 1000" | bc -l)" "$hits" "$query"
done < "$here/notmuch-queries.txt"
