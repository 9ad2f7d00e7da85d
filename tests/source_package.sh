#!/bin/sh
# The source package of a checkout holds exactly the files git tracks, less git's own, which
# dpkg-source leaves out of every source package: a player's game.cfg and screen.bmp in the tree's
# root, and anything else git does not know, stay out.
# usage: source_package.sh PACKAGING_SCRIPT SOURCE_TREE WORK_FOLDER
set -eu

script=$1
work=$3
rm -rf "$work"
mkdir -p "$work"
# A copy of the checkout with its tracked files as they stand now.
git clone -q "$2" "$work/tree"
git -C "$2" ls-files -z | tar -c -f - -C "$2" --null --no-recursion --ignore-failed-read \
  --files-from=- | tar -C "$work/tree" -xf -
: > "$work/tree/game.cfg"
: > "$work/tree/screen.bmp"
sh "$script" "$work/tree" "$work/out" >/dev/null

git -C "$work/tree" ls-files | grep -v '\(^\|/\)\.git' | sort > "$work/tracked"
tar -tJf "$work"/out/*.tar.xz | sed -n 's|^[^/]*/\(.*[^/]\)$|\1|p' | sort > "$work/packaged"
if ! cmp -s "$work/tracked" "$work/packaged"; then
  echo "the source package differs from the tracked files (< tracked, > packaged):"
  diff "$work/tracked" "$work/packaged" || true
  exit 1
fi
rm -rf "$work"
