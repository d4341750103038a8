# Thin driver over CMake: set-up, build, play, test and benchmarks.
BUILD ?= build
SAN_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: deps deb-deps test-deps build play install deb test test-fast sanitize bench format clean

# What building and playing need; the package build and the tests each add their own tools.
deps:
	@sh scripts/install-deps.sh play

deb-deps:
	@sh scripts/install-deps.sh deb

test-deps:
	@sh scripts/install-deps.sh test

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLITH_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)

# As the launcher does: on SDL 1.2 on SDL 2 where it is installed.
COMPAT_DIR := /usr/lib/$(shell gcc -print-multiarch)/sdl12-compat
play: build
	cd $(BUILD)/run && LD_LIBRARY_PATH=$(COMPAT_DIR)$${LD_LIBRARY_PATH:+:$$LD_LIBRARY_PATH} ./vorlith

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, built from a copy of the sources and left in $(BUILD).
deb: deb-deps
	sh scripts/build-deb.sh $(BUILD) $(JOBS)

# Every test of the normal build (the package's among them), then the unit tests, the start-up and
# real-window tests and the fuzzers under ASan and UBSan.
test: test-deps build deb
	cd $(BUILD) && ctest --output-on-failure -j 2
	$(MAKE) sanitize

sanitize: test-deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DVORLITH_SANITIZE=ON \
		-DVORLITH_WERROR=ON
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ctest --output-on-failure -j 2 -L sanitize

bench: test-deps build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	sh scripts/run-benchmarks.sh $(BUILD)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
