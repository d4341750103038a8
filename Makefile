# Thin driver over CMake: set-up, build, play, test and benchmarks.
BUILD ?= build
SAN_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)

.PHONY: deps build play test test-fast sanitize bench format clean

deps:
	@sh scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

play: build
	cd $(BUILD)/run && ./vorlith

# Every test of the normal build, then the unit tests, the start-up and real-window tests and the
# fuzzers under ASan and UBSan.
test: build
	cd $(BUILD) && ctest --output-on-failure -j 2
	$(MAKE) sanitize

sanitize: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DVORLITH_SANITIZE=ON
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ctest --output-on-failure -j 2 -L sanitize

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	sh scripts/run-benchmarks.sh $(BUILD)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
