# The two commands of the README: `make test` and `make run`; `make clean` removes the build.
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: all deps configure build test run clean bench fuzz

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
	@cmake --build $(BUILD) -j $(JOBS) --target q9_bench q9_engine_bench q9_index_bench q9_clientserver_bench
	@$(BUILD)/bench/q9_bench
	@$(BUILD)/bench/engine/q9_engine_bench
	@$(BUILD)/bench/engine/q9_index_bench
	@$(BUILD)/bench/clientserver/q9_clientserver_bench

# The fuzz targets, built with clang and libFuzzer in a folder of their own, each run FUZZ_SECONDS over
# a corpus that starts from the seeds the target writes.
FUZZ ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake -S . -B $(FUZZ) -G Ninja -Wno-dev -DQ9_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS) --target q9_fuzz_language_method
	@mkdir -p $(FUZZ)/corpus/language-method
	@Q9_FUZZ_SEEDS=$(FUZZ)/corpus/language-method $(FUZZ)/fuzz/q9_fuzz_language_method \
	  -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=4096 $(FUZZ)/corpus/language-method

clean:
	@rm -rf $(BUILD) $(FUZZ)
