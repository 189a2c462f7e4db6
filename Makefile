# The two commands every user needs: `make run` and `make test`.
# Everything else here is for developers.

BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# make install: where to, and a staging root (DESTDIR) if any.
PREFIX ?= /usr/local
# The Debian packages `deps` installs: "build" (building, installing and
# running) or "test" (that, and what the tests and benchmarks need).
DEPS_SET ?= build
# Warnings are errors where the project checks itself: `make test`, `asan`
# and `tsan` configure with this; a plain `make` leaves the build's setting.
WERROR_FLAG =
# The build's own progress, without a line for every directory the sub-makes
# of CMake's build enter and leave.
MAKEFLAGS += --no-print-directory

.PHONY: all deps configure build test run bench asan tsan install uninstall gallery format clean

all: build

deps:
	@scripts/install-deps $(DEPS_SET)

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(WERROR_FLAG) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: DEPS_SET = test
test: WERROR_FLAG = -DVEMLO_WERROR=ON
test: build
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure

run: build
	@if [ -z "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	  echo "vemlo: no display to show the slideshow on (neither DISPLAY nor WAYLAND_DISPLAY is set); to try it on a virtual one: xvfb-run -s '-screen 0 1280x1024x24' make run"; \
	  exit 1; fi
	@$(BUILD)/app/vemlo-slideshow $(ARGS)

bench: DEPS_SET = test
bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target vemlo-bench vemlo-view-bench vemlo-jpeg-decode-bench vemlo-tick-bench \
	  vemlo-video-bench
	@$(BUILD)/bench/vemlo-bench
	@$(BUILD)/bench/vemlo-view-bench
	@$(BUILD)/bench/vemlo-jpeg-decode-bench
	@$(BUILD)/bench/vemlo-video-bench
	@xvfb-run -a -s "-screen 0 1920x1080x24" $(BUILD)/bench/vemlo-tick-bench

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
asan:
	@$(MAKE) test BUILD=build-asan \
	  CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DVEMLO_SANITIZE=address,undefined"

# The threaded layers (framework and view) and the slideshow, whose next
# picture is read on a thread of its own, under ThreadSanitizer.
tsan: DEPS_SET = test
tsan: deps
	@cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DVEMLO_SANITIZE=thread -DVEMLO_WERROR=ON \
	  >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target framework_test view_test compose_test slideshow_test
	@cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
	  ctest -j $(JOBS) --output-on-failure -R '^(framework|view|compose|slideshow)\.'

# Installs the programs, the library with its headers, CMake package and
# vemlo.pc, the manual pages and the desktop and xscreensaver entries under
# PREFIX (inside DESTDIR when set); `make uninstall` removes them again.
install: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

uninstall:
	@DESTDIR="$(DESTDIR)" cmake -P $(BUILD)/vemlo-uninstall.cmake

# Every style as a small animated WebP, and a page that shows them all.
gallery: configure
	@cmake --build $(BUILD) -j $(JOBS) --target vemlo-render
	@$(BUILD)/tools/vemlo-render/vemlo-render --gallery docs/gallery --animated --size 120x90 --step 10

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build build-asan build-tsan build-release build-debian build-fuzz
