# One-line set-up: `make play` runs the game, `make test` runs every test.
PRESET ?= default
JOBS ?= $(shell nproc)
# Sub-makes would each announce the build folder they enter.
MAKEFLAGS += --no-print-directory
BUILD_DIR := $(if $(filter default,$(PRESET)),build,build-$(PRESET))

.PHONY: play test build configure deps bench clean

deps:
	@tools/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

# Playing needs the game and its media only; the tests and benchmarks wait for `make test`.
play: configure
	@echo "Building the game in $(BUILD_DIR)/ ..."
	@cmake --build --preset $(PRESET) -j $(JOBS) --target zorubaton
	@./$(BUILD_DIR)/zorubaton

build: configure
	@echo "Building the game, the tests and the benchmarks in $(BUILD_DIR)/ ..."
	@cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	ctest --preset $(PRESET)

bench: build
	./build/zor_bench
	bench/run
	bench/soak_memory.sh

clean:
	rm -rf build build-ci build-asan build-fuzz
