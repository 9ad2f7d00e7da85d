#!/bin/sh
# Builds the Debian package the way a distribution's build daemon does: the source package made from
# the tree, a fresh Debian 12 buildd chroot, only the source package's Build-Depends installed into
# it, then dpkg-buildpackage -b as an ordinary user, in parallel as a build daemon runs it, and
# blhc on its log. It builds twice: first with nocheck, before the packages only the tests need are
# installed, then with the tests; both builds must give the same packages.
#
# usage: deb_chroot.sh SOURCE_TREE BUILD_FOLDER [MIRROR]
#
# The packages debootstrap fetches are kept in a tarball in BUILD_FOLDER; the chroot is installed
# anew from them on every run and removed afterwards. MIRROR defaults to the one apt uses here. JOBS
# in the environment sets the parallel jobs of the build, by default one per processor.
set -eu

suite=bookworm
user=builder
jobs=${JOBS:-$(nproc)}

[ $# -ge 2 ] || { echo "usage: $0 SOURCE_TREE BUILD_FOLDER [MIRROR]" >&2; exit 2; }
[ "$(id -u)" = 0 ] || { echo "$0: debootstrap and chroot need root" >&2; exit 1; }
tree=$(realpath "$1")
out=$(realpath -m "$2")
mirror=${3:-$(apt-get indextargets --format '$(REPO_URI)' "Codename: $suite" 'Label: Debian' \
  'Created-By: Packages' | head -n 1)}
mirror=${mirror:-http://deb.debian.org/debian}
root="$out/chroot"
tarball="$out/$suite-buildd.tgz"
started=$(date +%s)

# Everything mounted below the chroot, innermost first.
mounts_below() {
  awk -v root="$root" '$2 == root || index($2, root "/") == 1 { print $2 }' /proc/self/mounts | sort -r
}
clean_up() {
  status=$?
  trap - EXIT INT TERM HUP
  for point in $(mounts_below); do
    umount "$point" || umount -l "$point" || status=1
  done
  # Never remove a tree that still has something mounted inside it.
  if [ -d "$root" ] && [ -z "$(mounts_below)" ]; then
    rm -rf --one-file-system "$root"
  fi
  exit $status
}
trap clean_up EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

in_chroot() {
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 "$@"
}

mkdir -p "$out"
if [ ! -f "$tarball" ]; then
  echo "Fetching the $suite buildd packages from $mirror"
  rm -rf --one-file-system "$out/fetch"
  debootstrap --variant=buildd --make-tarball="$tarball.part" "$suite" "$out/fetch" "$mirror"
  rm -rf --one-file-system "$out/fetch"
  mv "$tarball.part" "$tarball"
fi

if [ -n "$(mounts_below)" ]; then
  echo "$0: $root still has mounts from an earlier run" >&2
  exit 1
fi
rm -rf --one-file-system "$root" "$out/source" "$out/result"
mkdir -p "$out/source" "$out/result"
# The source package holds the tracked files only, whatever else lies in the tree.
sh "$tree/packaging/source_package.sh" "$tree" "$out/source"
dsc=$(cd "$out/source" && ls ./*.dsc)

echo "Installing a fresh $suite buildd chroot"
debootstrap --variant=buildd --unpack-tarball="$tarball" "$suite" "$root" "$mirror"
mount -t proc proc "$root/proc"
mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"
cp /etc/resolv.conf "$root/etc/resolv.conf"

in_chroot useradd --create-home --home-dir /build "$user"
cp "$out/source"/* "$root/build/"
in_chroot chown -R "$user:$user" /build

# One build in a fresh unpacking of the source package, after the Build-Depends of its profiles:
# its log, the packages installed for it and what it built go to result/NAME.
build() {
  name=$1 options=$2 profiles=$3
  result="$out/result/$name"
  mkdir -p "$result"
  in_chroot dpkg-query -W -f '${Package}\n' | sort >"$result/packages-before.txt"
  DEBIAN_FRONTEND=noninteractive in_chroot apt-get build-dep -y -qq --no-install-recommends \
    --build-profiles="$profiles" "/build/$dsc"
  in_chroot dpkg-query -W -f '${Package}\n' | sort >"$result/packages-after.txt"
  comm -13 "$result/packages-before.txt" "$result/packages-after.txt" \
    >"$result/build-depends-installed.txt"
  brought=$(wc -l <"$result/build-depends-installed.txt")
  echo "The Build-Depends of the $name build brought $brought packages"

  # The log is written as the build goes; its status is kept apart, since a pipe would hide it.
  build_started=$(date +%s)
  in_chroot runuser -u "$user" -- env HOME=/build DEB_BUILD_OPTIONS="$options" \
    DEB_BUILD_PROFILES="$profiles" sh -c "cd /build && rm -rf mines-*/ ./*.deb ./*.changes \
    ./*.buildinfo status && dpkg-source -x $dsc && cd mines-*/ &&
    { dpkg-buildpackage -us -uc -b; echo \$? >../status; }" 2>&1 | tee "$result/build.log"
  [ "$(cat "$root/build/status")" = 0 ] || { echo "$0: the $name package build failed" >&2; exit 1; }
  echo "The $name build took $(($(date +%s) - build_started)) s"
  cp "$root/build"/*.deb "$root/build"/*.changes "$root/build"/*.buildinfo "$result/"

  echo "blhc --bindnow on the log of the $name build:"
  blhc --bindnow "$result/build.log"
  if grep -E -e '-Werror( |$)' "$result/build.log"; then
    echo "$0: -Werror in the $name package build" >&2
    exit 1
  fi
}

in_chroot apt-get update -qq
build nocheck "nocheck parallel=$jobs" nocheck
build tests "parallel=$jobs" ""

# The tests must not change what is built.
for deb in "$out/result/tests"/*.deb; do
  cmp "$deb" "$out/result/nocheck/${deb##*/}" ||
    { echo "$0: the builds with and without the tests differ" >&2; exit 1; }
done
echo "Built twice in a fresh chroot in $(($(date +%s) - started)) s, the same packages each time:"
ls "$out/result/tests"/*.deb
