#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop reads from it:
# install_check.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share
id=example.kavren.Orlanda

for f in bin/kavren-orlanda bin/orlanda-cli; do
  [ -x "$prefix/$f" ] || { echo "missing program $f"; exit 1; }
done
for size in 16 24 32 48 64 128 256; do
  for icon in apps/$id.png mimetypes/application-x-orlanda-snapshot.png; do
    f=$share/icons/hicolor/${size}x${size}/$icon
    [ -s "$f" ] || { echo "missing icon $f"; exit 1; }
    file "$f" | grep -q "PNG image data, $size x $size" || { echo "wrong size: $(file "$f")"; exit 1; }
  done
done

desktop-file-validate "$share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$share/metainfo/$id.metainfo.xml" >/dev/null
grep -q "^Icon=$id$" "$share/applications/$id.desktop"
# Opening either kind of file from a file manager starts the program with it.
grep -q '^MimeType=.*application/mbox;' "$share/applications/$id.desktop"
grep -q '^MimeType=.*application/x-orlanda-snapshot;' "$share/applications/$id.desktop"
grep -q '^Exec=kavren-orlanda %F$' "$share/applications/$id.desktop"

# The shared MIME database built from the installed types knows both file kinds.
update-mime-database "$share/mime"
grep -q '^application/x-orlanda-snapshot:\*\.orlandasnap$' "$share/mime/globs"
grep -q '^application/mbox:\*\.mbox$' "$share/mime/globs"
grep -q 'application/mbox' "$share/mime/magic"
echo "install check passed"
