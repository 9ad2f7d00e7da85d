# Set-up and everyday commands. `make play` and `make test` install what a fresh
# Debian 12 machine is missing, so each of them is the only command needed.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local

# Everything the build, the tests and the benchmarks use.
PACKAGES = g++ make cmake pkg-config liballegro4-dev libgtest-dev libgmock-dev \
           libbenchmark-dev xvfb xdotool xauth python3 clang libclang-rt-14-dev \
           clang-tidy cppcheck clang-format imagemagick

SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all setup build play test bench lint install uninstall deb clean

all: build

setup:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

$(BUILD)/Makefile:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/Makefile:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DMINES_SANITIZE=ON -DMINES_BENCH=OFF

build: setup $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/mines

test: setup $(BUILD)/Makefile $(ASAN_BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	./bench/run $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
