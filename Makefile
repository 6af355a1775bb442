# The two commands of the README: `make test` and `make run`; `make clean` removes the build.
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: all deps configure build test run clean bench

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -Wno-dev >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

run: build
	@scripts/run

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target q9_bench q9_engine_bench q9_index_bench
	@$(BUILD)/bench/q9_bench
	@$(BUILD)/bench/engine/q9_engine_bench
	@$(BUILD)/bench/engine/q9_index_bench

clean:
	@rm -rf $(BUILD)
