# Vestibule: `make` builds build/vestibule, `make test` runs every test, `make run` starts the demo menu.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build program test run demo bench clean package format format-check

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the program: what `make run` needs.
program: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target vestibule

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

demo: deps
	@tools/make-demo.sh demo

run: program demo
	@scripts/run-demo.sh $(BUILD_DIR)/vestibule demo

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# A Debian package of the program, its video module, the manual page and the README (CPack).
package: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target vestibule vestibule_video
	@cd $(BUILD_DIR) && cpack -G DEB

clean:
	@rm -rf $(BUILD_DIR)

# The tree's one format (.clang-format): `make format` applies it, `make format-check` (run by CI) checks it.
format:
	@scripts/check-format.sh --fix

format-check:
	@scripts/check-format.sh

# Hardening runs, each in a build folder of its own so `make test` stays as it is.
# `make fuzz`: every libFuzzer target for FUZZ_SECONDS (clang; scripts/install-fuzz-deps.sh). Each
# crash it finds becomes a named row of its reader's table test, the bytes written by test code.
# `make sanitize`: the whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
# `make soak`: the menu driven by random input for SOAK_SECONDS under the sanitizer build.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
SANITIZE_DIR ?= build-asan
SOAK_SECONDS ?= 600
# intercept_tls_get_addr=0: GCC 12's runtime takes some dynamic TLS blocks for glibc 2.19's (a block
# that happens to start 16 bytes into a page), reads a nonsense range from before it, and its leak
# tracer crashes at exit; without the interception dynamic TLS is not scanned, and no leak shows.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0

.PHONY: fuzz sanitize sanitize-build soak sanitize-wayland

fuzz: deps
	@scripts/install-fuzz-deps.sh
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DVESTIBULE_FUZZ=ON -DVESTIBULE_BUILD_TESTS=OFF -DVESTIBULE_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS)
	@scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

sanitize-build: deps
	@cmake -S . -B $(SANITIZE_DIR) -G Ninja -DVESTIBULE_SANITIZE=ON -DVESTIBULE_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)

sanitize: sanitize-build
	@cd $(SANITIZE_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) --timeout 600

soak: sanitize-build
	@$(SANITIZER_ENV) scripts/soak.sh $(SANITIZE_DIR) $(SOAK_SECONDS)

# `make sanitize-wayland`: the Wayland runs of the sanitizer build with the portable folder's SDL
# (2.30 or later, built by `make bundle`), leaks checked as in `make sanitize`.
# Stacks are unwound fully, through SDL's frames, so that a leak is told by where it was made.
sanitize-wayland: sanitize-build
	@test -e $(BUNDLE_DIR)/sdl/install/lib/libSDL2-2.0.so.0 || { echo "sanitize-wayland: make bundle builds the SDL it runs with" >&2; exit 1; }
	@cd $(SANITIZE_DIR) && LD_LIBRARY_PATH=$(abspath $(BUNDLE_DIR))/sdl/install/lib $(SANITIZER_ENV) \
		ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0:fast_unwind_on_malloc=0 \
		ctest --output-on-failure -j $(JOBS) --timeout 600 -R '^e2e\.wayland'

# The portable folder (scripts/bundle/): the program with the libraries, FFmpeg and fonts it
# carries, packed as $(BUILD_DIR)/vestibule-<version>-linux-x86_64.tar.gz. It is built inside a
# minimal Debian 11 root (its C library is the folder's floor); its own build folder holds that
# root, the FFmpeg and SDL built from Debian's sources (kept between runs) and the program linked
# against them. `make bundle-check` runs the folder on this machine and in minimal Debian 13, 12
# and 11 roots. Both need root and make their roots once with mmdebstrap in BUNDLE_DIR/roots;
# `make bundle-bench` measures the folder's program as `make bench` measures the machine's build.
BUNDLE_DIR ?= build-bundle

.PHONY: bundle bundle-check bundle-bench

bundle:
	@JOBS=$(JOBS) scripts/bundle/bundle.sh $(BUNDLE_DIR) $(BUILD_DIR)

bundle-check: bundle demo
	@JOBS=$(JOBS) scripts/bundle/check.sh $(BUNDLE_DIR) $(BUILD_DIR) demo

# bench_lean's figures (start, CPU, peak memory with a 640 x 480 video) for the folder's program.
bundle-bench: build bundle demo
	@rm -rf $(BUNDLE_DIR)/bench && mkdir -p $(BUNDLE_DIR)/bench
	@tar -xzf $$(ls -t $(BUILD_DIR)/vestibule-*-linux-x86_64.tar.gz | head -n 1) -C $(BUNDLE_DIR)/bench
	@bench/lean/lean.sh $(BUNDLE_DIR)/bench/vestibule/vestibule $(BUILD_DIR)/bench/lean_floor \
		$(BUILD_DIR)/bench/lean_pixelwait tools/make-demo.sh demo
