#!/bin/sh
# Builds Allegro 4.4 for Windows, static, from Debian's allegro4.4 source package with our patches:
#   build_allegro.sh FOLDER JOBS
# apt fetches the source with a state of its own in FOLDER/apt, checking it against the mirror's
# signed index: it reads the mirrors the machine's apt reads, each as deb-src, and leaves the
# machine's own state and configuration as they are. The library, its headers and its licence go
# to FOLDER/allegro.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$1"
folder=$(cd "$1" && pwd)
jobs=$2
apt_dir="$folder/apt"
source_dir="$folder/allegro-source"
build_dir="$folder/allegro-build"
prefix="$folder/allegro"

rm -rf "$apt_dir/etc" "$apt_dir/source"
mkdir -p "$apt_dir/etc/sources.list.d" "$apt_dir/state/lists/partial" \
  "$apt_dir/cache/archives/partial" "$apt_dir/source"
eval "$(apt-config shell machine_list Dir::Etc::SourceList/f machine_parts Dir::Etc::SourceParts/d)"
# Every binary source of the machine's becomes the same source of packages' sources, both in the
# one-line form and in the deb822 one.
for list in "$machine_list" "$machine_parts"*.list; do
  [ ! -f "$list" ] || sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list"
done >"$apt_dir/etc/sources.list"
for sources in "$machine_parts"*.sources; do
  [ ! -f "$sources" ] || awk 'BEGIN { RS = ""; ORS = "\n\n" }
    { binary = 0
      lines = split($0, line, "\n")
      for (i = 1; i <= lines; i++)
        if (line[i] ~ /^Types:/ && (" " substr(line[i], 7) " ") ~ /[ \t]deb[ \t]/) {
          line[i] = "Types: deb-src"; binary = 1
        }
      if (binary) { text = line[1]; for (i = 2; i <= lines; i++) text = text "\n" line[i]; print text } }' \
    "$sources" >"$apt_dir/etc/sources.list.d/$(basename "$sources")"
done
# The download needs no other user: the folders are the builder's own.
apt_get() {
  apt-get -q -o Dir::Etc::SourceList="$apt_dir/etc/sources.list" \
    -o Dir::Etc::SourceParts="$apt_dir/etc/sources.list.d" \
    -o Dir::State="$apt_dir/state" -o Dir::Cache="$apt_dir/cache" \
    -o APT::Sandbox::User="$(id -un)" "$@"
}
apt_get update
(cd "$apt_dir/source" && apt_get source --tar-only --download-only allegro4.4)

rm -rf "$source_dir" "$build_dir" "$prefix"
mkdir -p "$source_dir"
tar -xf "$apt_dir"/source/allegro4.4_*.orig.tar.* -C "$source_dir" --strip-components=1
for patch in "$here"/patches/*.patch; do
  patch -d "$source_dir" -p1 --forward --quiet -i "$patch"
done

# Only the library: no add-ons, examples, tools, tests or manual. The folder is left out of the
# paths the compiler records, so that a build elsewhere gives the same library.
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DCMAKE_C_FLAGS="-ffile-prefix-map=$folder=." \
  -DSHARED=OFF -DWANT_ALLEGROGL=OFF -DWANT_LOADPNG=OFF -DWANT_LOGG=OFF -DWANT_JPGALLEG=OFF \
  -DWANT_EXAMPLES=OFF -DWANT_TOOLS=OFF -DWANT_TESTS=OFF -DWANT_DOCS=OFF \
  >"$folder/allegro-configure.log" 2>&1
cmake --build "$build_dir" -j "$jobs" >"$folder/allegro-build.log" 2>&1
cmake --install "$build_dir" >/dev/null
# The library's licence, for the one the game ships; the manual's markup lines start with @.
grep -v '^@' "$source_dir/docs/src/license._tx" >"$prefix/LICENSE-allegro.txt"
