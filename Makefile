# One-line set-up: `make play` runs the game, `make test` runs every test.
PRESET ?= default
JOBS ?= $(shell nproc)

.PHONY: play test build deps bench clean

deps:
	@tools/install-deps.sh

build: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	./$(if $(filter default,$(PRESET)),build,build-$(PRESET))/zorubaton

test: build
	ctest --preset $(PRESET)

bench: build
	./build/zor_bench
	bench/startup.sh

clean:
	rm -rf build build-ci build-asan build-fuzz
