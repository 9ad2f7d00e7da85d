#!/bin/sh
# Packs FOLDER into ZIP, FOLDER's name as the zip's own folder, giving the same bytes wherever and
# whenever it is built: the entries in a fixed order, each dated EPOCH (in UTC, as a zip keeps the
# local time), with fixed modes and no owners or Unix times.
#   pack_zip.sh ZIP FOLDER EPOCH
set -eu
zip=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
cd "$(dirname "$2")"
name=$(basename "$2")
find "$name" -type d -exec chmod 755 {} +
find "$name" -type f -exec chmod 644 {} +
find "$name" -exec touch -d "@$3" {} +
rm -f "$zip"
find "$name" -type f | LC_ALL=C sort | TZ=UTC zip -q -X -D -9 "$zip" -@
