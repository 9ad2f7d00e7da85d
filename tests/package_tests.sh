#!/bin/sh
# A package build runs the tests that need no X server, and none under DEB_BUILD_OPTIONS=nocheck:
# the tree is configured both ways with the options debian/rules gives CMake, and CTest counts
# the tests each way.
# usage: package_tests.sh SOURCE_TREE WORK_FOLDER
set -eu

tree=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
status=0
for options in "" nocheck; do
  # Run within a package build's make, the make of debian/rules must take neither its flags nor
  # its command line's variables, and print nothing but the options.
  given=$(cd "$tree" && env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL DEB_BUILD_OPTIONS=$options \
    DEB_BUILD_PROFILES= make -s --no-print-directory -f debian/rules \
    --eval 'mines-test-options: ; @echo $(MINES_TEST_OPTIONS)' mines-test-options)
  folder="$work/build${options:+-$options}"
  # shellcheck disable=SC2086 # the options are words for CMake
  cmake -S "$tree" -B "$folder" -DMINES_WERROR=OFF -DMINES_BENCH=OFF $given >/dev/null
  all=$(cd "$folder" && ctest -N | sed -n 's/^Total Tests: //p')
  end_to_end=$(cd "$folder" && ctest -N -L e2e | sed -n 's/^Total Tests: //p')
  if [ -z "$options" ] && { [ "$all" -eq 0 ] || [ "$end_to_end" -ne 0 ]; }; then
    echo "a normal package build (CMake given: $given) has $all tests, $end_to_end end to end:" \
      "it must run those that need no X server and no other"
    status=1
  fi
  if [ -n "$options" ] && [ "$all" -ne 0 ]; then
    echo "a package build with DEB_BUILD_OPTIONS=$options (CMake given: $given) has $all tests: it" \
      "must have none"
    status=1
  fi
done
[ $status -ne 0 ] || rm -rf "$work"
exit $status
