#!/bin/sh
# Makes the Debian source package of a tree in a folder. From a git checkout it holds exactly the
# files git tracks, as they stand in the tree: a player's game.cfg or screen.bmp, or whatever else
# lies there, never goes into it. A tree without git (an unpacked source package) goes in as it is,
# less the output folder and the build folders that debian/source/options leaves out.
#
# usage: source_package.sh SOURCE_TREE OUT_FOLDER
set -eu

[ $# -eq 2 ] || { echo "usage: $0 SOURCE_TREE OUT_FOLDER" >&2; exit 2; }
tree=$(realpath "$1")
mkdir -p "$2"
out=$(realpath "$2")

if [ "$(git -C "$tree" rev-parse --show-toplevel 2>/dev/null)" = "$tree" ]; then
  stage=$(mktemp -d "$out/stage.XXXXXX")
  trap 'rm -rf "$stage"' EXIT
  copy="$stage/mines-$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)"
  mkdir "$copy"
  # A tracked file deleted in the tree stays out, as it would from a commit of the tree.
  git -C "$tree" ls-files -z --cached | \
    tar -c -f - -C "$tree" --null --no-recursion --ignore-failed-read --files-from=- | \
    tar -C "$copy" -xf -
  (cd "$out" && dpkg-source -b "$copy")
else
  # An output folder inside the tree stays out of it, whatever it is called.
  inside=${out#"$tree"/}
  if [ "$inside" != "$out" ]; then
    (cd "$out" && dpkg-source --tar-ignore="${inside%%/*}" -b "$tree")
  else
    (cd "$out" && dpkg-source -b "$tree")
  fi
fi
