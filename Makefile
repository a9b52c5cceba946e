# Vestibule: `make` builds build/vestibule, `make test` runs every test, `make run` starts the demo menu.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build program test run demo bench clean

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

clean:
	@rm -rf $(BUILD_DIR)
