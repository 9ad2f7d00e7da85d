# Set-up and everyday commands. `make play` and `make test` install what a fresh
# Debian 12 machine is missing, so each of them is the only command needed.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local
WIN_BUILD  ?= build-win

# Everything the build, the tests and the benchmarks use: the Build-Depends of debian/control
# whatever their profile, less debhelper, with the compiler and make that every package build has.
PACKAGES = build-essential $(filter-out debhelper-compat,$(shell \
  awk '/^\#/ { next } /^[^ \t]/ { field = sub(/^Build-Depends:/, "") } field' debian/control | \
  tr ',' '\n' | awk '{ print $$1 }'))

# Our own sources, for the style and static checks.
SOURCES = $(sort $(shell find src include tools tests bench packaging -name '*.cpp' -o -name '*.h' -o -name '*.c'))
# The Windows files are checked by their own compiler in the cross build.
TIDY_SOURCES = $(filter-out %_windows.cpp,$(filter src/%.cpp tools/%.cpp,$(SOURCES)))
PYTHON_SOURCES = $(sort $(shell find src include tools tests bench packaging debian -name '*.py'))

SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all setup build play test fuzz soak lint bench install uninstall deb deb-chroot windows clean

all: build

# Installs whichever of the packages given is not installed yet.
define install_missing
	@missing=$$(for p in $(1); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

setup:
	$(call install_missing,$(PACKAGES))

$(BUILD)/Makefile:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/Makefile:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DMINES_SANITIZE=ON -DMINES_BENCH=OFF

$(FUZZ_BUILD)/Makefile:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Debug -DMINES_FUZZ=ON

build: setup $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

# Played in the build folder, so that game.cfg and screen.bmp stay out of the source tree.
play: build
	cd $(BUILD) && ./mines

# The Windows build comes first: the native build's tests run its program under Wine.
test: setup $(BUILD)/Makefile $(ASAN_BUILD)/Makefile
	$(MAKE) --no-print-directory windows
	$(call install_missing,$(WINE_TEST_PACKAGES))
	cmake -S . -B $(BUILD) -DMINES_WINDOWS_BUILD=$(abspath $(WIN_BUILD)) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	$(MAKE) --no-print-directory lint
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE windows
	cd $(BUILD) && ctest --output-on-failure -L windows
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz

# The fuzzers of game.cfg and game.dat: each replays its kept regression inputs and seeds, then
# runs from its seeds for half of FUZZ_SECONDS.
FUZZ_DIR = $(CURDIR)/$(FUZZ_BUILD)/tests/fuzz
FUZZ_SHARE = $(shell echo $$(( $(FUZZ_SECONDS) / 2 )))
define run_fuzzer
	$(FUZZ_DIR)/fuzz_$(1) $(2)/* $(3)/*
	found=$$(mktemp -d) && \
	  $(FUZZ_DIR)/fuzz_$(1) -max_total_time=$(FUZZ_SHARE) -timeout=10 \
	    -artifact_prefix=$(CURDIR)/$(FUZZ_BUILD)/$(1)- $$found $(3); \
	  status=$$?; rm -rf $$found; exit $$status
endef

fuzz: setup $(FUZZ_BUILD)/Makefile
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_settings fuzz_datafile
	$(call run_fuzzer,settings,$(CURDIR)/tests/fuzz/regressions,$(CURDIR)/tests/fuzz/corpus)
	$(call run_fuzzer,datafile,$(CURDIR)/tests/fuzz/datafile_regressions,$(FUZZ_DIR)/datafile_seeds)

# Half an hour of random play in the sanitizer build, the three resolutions at once and a second
# copy of the game sharing the folder of the one at 640x480, with a summary line per game (not
# part of make test).
SOAK_SECONDS ?= 1800
soak: setup $(ASAN_BUILD)/Makefile
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	MINES_RANDOM_SECONDS=$(SOAK_SECONDS) sh $(ASAN_BUILD)/tests/e2e/run_e2e test_random_play.py

lint: build
	clang-format --dry-run --Werror $(SOURCES)
	pyflakes3 $(PYTHON_SOURCES)
	@echo "clang-tidy $(words $(TIDY_SOURCES)) files"
	@clang-tidy --quiet -p $(BUILD) $(TIDY_SOURCES) 2>$(BUILD)/clang-tidy.log || \
	  { cat $(BUILD)/clang-tidy.log; exit 1; }
	# The game and the art tool are separate programs, each checked on its own.
	for part in src tools; do \
	  cppcheck --quiet --error-exitcode=1 --enable=warning,performance,portability \
	    --inline-suppr --suppress=missingIncludeSystem -I include -I src $$part || exit 1; \
	done

# The Windows build first: the benchmarks measure its idle game under Wine beside the Linux one's.
bench: setup $(BUILD)/Makefile
	$(MAKE) --no-print-directory windows
	$(call install_missing,$(WINE_TEST_PACKAGES))
	cmake -S . -B $(BUILD) -DMINES_WINDOWS_BUILD=$(abspath $(WIN_BUILD)) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	./bench/run $(BUILD)

# PREFIX and DESTDIR as usual. The build folder keeps the list of what was installed and that of
# the folders the install made, which a trial install into an empty folder tells beforehand; a
# second install into the same place makes none, so the list grows until the uninstall.
INSTALL_TRIAL = $(abspath $(BUILD))/install-trial
INSTALL_FOLDERS = $(BUILD)/install_folders.txt

install: $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS) --target mines
	rm -rf $(INSTALL_TRIAL)
	DESTDIR=$(INSTALL_TRIAL) cmake --install $(BUILD) --prefix $(PREFIX) >/dev/null
	find $(INSTALL_TRIAL) -mindepth 1 -type d | while read -r folder; do \
	  folder=$${folder#"$(INSTALL_TRIAL)"}; [ -d "$(DESTDIR)$$folder" ] || echo "$$folder"; \
	done | { cat; [ ! -f $(INSTALL_FOLDERS) ] || cat $(INSTALL_FOLDERS); } | \
	  LC_ALL=C sort -ru >$(INSTALL_FOLDERS).new
	mv $(INSTALL_FOLDERS).new $(INSTALL_FOLDERS)
	rm -rf $(INSTALL_TRIAL)
	cmake --install $(BUILD) --prefix $(PREFIX)

# The folders go deepest first, and one that holds anything else stays.
uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "nothing was installed from $(BUILD)"; exit 1; }
	sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt | xargs -d '\n' rm -f
	if [ -f $(INSTALL_FOLDERS) ]; then \
	  while read -r folder; do \
	    [ ! -d "$(DESTDIR)$$folder" ] || echo "$(DESTDIR)$$folder"; \
	  done <$(INSTALL_FOLDERS) | xargs -r -d '\n' rmdir --ignore-fail-on-non-empty && \
	  rm $(INSTALL_FOLDERS); \
	fi

# The package is built as a distribution builds it, from its source package unpacked afresh; only
# the package tools and the Build-Depends are installed for it.
DEB_BUILD ?= build-deb
DEB_CHROOT_BUILD ?= build-chroot

deb:
	@if ! command -v lintian >/dev/null || ! command -v dpkg-checkbuilddeps >/dev/null || \
	    ! dpkg-checkbuilddeps 2>/dev/null; then \
	  echo "Installing the package tools and the Build-Depends"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends \
	    debhelper dpkg-dev lintian && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get build-dep -y -qq --no-install-recommends ./; \
	fi
	rm -rf $(DEB_BUILD) && mkdir -p $(DEB_BUILD)
	# The source package holds the tracked files only, whatever else lies in the tree.
	sh packaging/source_package.sh . $(DEB_BUILD)
	cd $(DEB_BUILD) && dpkg-source -x mines_*.dsc
	cd $(DEB_BUILD)/mines-*/ && dpkg-buildpackage -us -uc
	lintian -I --pedantic --fail-on error,warning,info,pedantic $(DEB_BUILD)/mines_*.changes

# The same in a fresh Debian 12 buildd chroot, with only the Build-Depends in it, built once with
# nocheck and once with the tests (needs root, a few minutes and Debian's mirror; not part of make
# test).
deb-chroot:
	$(call install_missing,debootstrap dpkg-dev blhc)
	$(SUDO) env JOBS=$(JOBS) sh packaging/deb_chroot.sh . $(DEB_CHROOT_BUILD)

# The Windows build in WIN_BUILD: the zip and the installer, with the native build's art. Allegro is
# fetched and built there once, and again only when its build script, patches or toolchain change.
WIN_PACKAGES = g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 nsis zip \
  icoutils patch dpkg-dev
WIN_ALLEGRO = $(WIN_BUILD)/allegro/lib/liballeg.a
# What the tests of the Windows program under Wine need besides the native tests' packages.
WINE_TEST_PACKAGES = wine64 wmctrl

$(WIN_ALLEGRO): packaging/windows/build_allegro.sh packaging/windows/toolchain.cmake \
    $(wildcard packaging/windows/patches/*.patch)
	sh packaging/windows/build_allegro.sh $(WIN_BUILD) $(JOBS)

$(WIN_BUILD)/Makefile:
	cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/packaging/windows/toolchain.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DMINES_WINDOWS_ALLEGRO=$(abspath $(WIN_BUILD))/allegro \
	  -DMINES_NATIVE_BUILD=$(abspath $(BUILD))

# Allegro and the configuration wait for the packages, so they are made in order here.
windows: setup $(BUILD)/Makefile
	$(call install_missing,$(WIN_PACKAGES))
	cmake --build $(BUILD) -j $(JOBS) --target game_dat
	$(MAKE) --no-print-directory $(WIN_ALLEGRO) $(WIN_BUILD)/Makefile
	cmake --build $(WIN_BUILD) -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(DEB_BUILD) $(WIN_BUILD)
