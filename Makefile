# One-line set-up: `make play` runs the game, `make test` runs every test.
PRESET ?= default
JOBS ?= $(shell nproc)
# Sub-makes would each announce the build folder they enter.
MAKEFLAGS += --no-print-directory
BUILD_DIR := $(if $(filter default,$(PRESET)),build,build-$(PRESET))

.PHONY: play test build configure deps test-deps bench deb test-deb clean web test-web serve-web \
	clean-web windows test-windows clean-windows

deps:
	@tools/install-deps.sh

# The tests also play in real windows: an X server, a window manager, a player's hands.
test-deps:
	@tools/install-deps.sh --with-window-tools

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

test: test-deps build
	ctest --preset $(PRESET) -j $(JOBS)

bench: build
	./build/zor_bench
	bench/run
	bench/soak_memory.sh

# The Debian package, built apart from the development tree, without tests; the program in
# /usr/games as Debian's games are. Quiet: each step's output goes to its log in build-deb/,
# shown only when the step fails; the one line printed is the package made.
deb:
	@mkdir -p build-deb
	@tools/install-deps.sh --with-package-tools >build-deb/deps.log 2>&1 || { cat build-deb/deps.log; exit 1; }
	@cmake --preset deb >build-deb/configure.log 2>&1 || { cat build-deb/configure.log; exit 1; }
	@cmake --build --preset deb -j $(JOBS) >build-deb/build.log 2>&1 || { cat build-deb/build.log; exit 1; }
	@cd build-deb && rm -f zorubaton_*.deb && cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
	@ls build-deb/zorubaton_*.deb

# Installs that package on this machine, plays it from its menu entry, removes it.
test-deb: deb
	tools/test-deb.sh build-deb/zorubaton_*.deb

clean:
	rm -rf build build-ci build-asan build-fuzz build-deb

# The page: build-web/site/ (tools/web/build-site.sh); the libraries under it stay cached in
# build-web/deps/ between builds (`make clean-web` drops them too).
web:
	@tools/install-deps.sh --with-web
	@JOBS=$(JOBS) tools/web/build-site.sh

# The page in headless Chromium, against the desktop build's pictures.
test-web: web
	@cmake --build --preset default -j $(JOBS) --target zorubaton
	tests/web/test_page.py build-web/site build/zorubaton

serve-web: web
	@echo "Serving build-web/site/ at http://127.0.0.1:8000/ (Ctrl+C ends)"
	@/usr/bin/python3 -m http.server --bind 127.0.0.1 --directory build-web/site 8000

clean-web:
	rm -rf build-web

# Windows: build-win/zorubaton-VERSION-win64.zip and -setup.exe (tools/windows/build.sh); the
# libraries under them stay cached in build-win/deps/ (`make clean-windows` drops them too).
windows:
	@tools/install-deps.sh --with-windows
	@JOBS=$(JOBS) tools/windows/build.sh

# The whole suite under Wine in a fresh prefix, then the installer installed and played.
test-windows: windows
	@tools/windows/test-suite.sh
	@tools/windows/test-installed.sh

clean-windows:
	rm -rf build-win
