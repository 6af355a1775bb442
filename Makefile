# The two commands of the README: `make test` and `make run`; `make clean` removes the build.
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: all deps configure build test test-long run clean bench fuzz fuzz-check sanitize

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -Wno-dev >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build fuzz-check
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600 -LE long

# The long tests (minutes each), left out of `make test`.
test-long: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L long

# The fuzz targets still build with clang (scripts/check-fuzz-build), in build-fuzzcheck/.
FUZZ_CHECK ?= build-fuzzcheck
fuzz-check:
	@FUZZ_CHECK_BUILD="$(FUZZ_CHECK)" JOBS="$(JOBS)" scripts/check-fuzz-build

run: build
	@scripts/run

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target q9_bench q9_engine_bench q9_index_bench q9_clientserver_bench q9_record_save_bench q9_client_start_bench q9_backup_bench q9_web_bench q9_web_flood_bench q9_listbox_bench q9_listform_bench q9_commands_bench q9_framework_bench q9_form_printing_bench q9_xml_bench q9_importexport_bench q9_quickreport_bench q9_method_editor_bench q9_method_text_bench q9_global_search_bench q9_structure_bench q9_compiled_bench
	@$(BUILD)/bench/q9_bench
	@$(BUILD)/bench/engine/q9_engine_bench
	@$(BUILD)/bench/engine/q9_index_bench
	@$(BUILD)/bench/clientserver/q9_clientserver_bench
	@$(BUILD)/bench/clientserver/q9_record_save_bench
	@$(BUILD)/bench/clientserver/q9_client_start_bench
	@$(BUILD)/bench/backup/q9_backup_bench
	@$(BUILD)/bench/web/q9_web_bench
	@$(BUILD)/bench/web/q9_web_flood_bench
	@$(BUILD)/bench/listbox/q9_listbox_bench
	@$(BUILD)/bench/lists/q9_listform_bench
	@$(BUILD)/bench/commands/q9_commands_bench
	@$(BUILD)/bench/framework/q9_framework_bench
	@$(BUILD)/bench/printing/q9_form_printing_bench
	@$(BUILD)/bench/xml/q9_xml_bench
	@$(BUILD)/bench/importexport/q9_importexport_bench
	@$(BUILD)/bench/quickreport/q9_quickreport_bench
	@$(BUILD)/bench/methodeditor/q9_method_editor_bench
	@$(BUILD)/bench/methods/q9_method_text_bench
	@$(BUILD)/bench/methods/q9_global_search_bench
	@$(BUILD)/bench/structure/q9_structure_bench
	@$(BUILD)/bench/compiler/q9_compiled_bench

# `make fuzz` builds every fuzz target with clang and libFuzzer under the sanitizers in build-fuzz/ and runs
# each for FUZZ_SECONDS, FUZZ_JOBS at a time (fuzz/README.md).
FUZZ ?= build-fuzz
FUZZ_SECONDS ?= 180
FUZZ_JOBS ?= 4
FUZZ_TARGETS ?=
fuzz:
	@scripts/install-deps fuzz
	@FUZZ_BUILD="$(FUZZ)" FUZZ_SECONDS="$(FUZZ_SECONDS)" FUZZ_JOBS="$(FUZZ_JOBS)" FUZZ_TARGETS="$(FUZZ_TARGETS)" \
	  scripts/fuzz

# `make sanitize` builds the whole tree with the address and undefined-behaviour sanitizers in build-asan/
# and runs every test there; the first report of either stops its test. Line tables alone (-g1) keep the
# reports' stacks named at a fraction of full debug information's size; -O1 runs the tests faster.
ASAN ?= build-asan
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-omit-frame-pointer
SANITIZE_DEBUG_FLAGS = -g1 -O1
sanitize: deps
	@cmake -S . -B $(ASAN) -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" \
	  -DCMAKE_C_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_CXX_FLAGS_DEBUG="$(SANITIZE_DEBUG_FLAGS)" \
	  -DCMAKE_C_FLAGS_DEBUG="$(SANITIZE_DEBUG_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
	  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	@cd $(ASAN) && UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 1800 -LE long

clean:
	@rm -rf $(BUILD) $(FUZZ) $(FUZZ_CHECK) $(ASAN)
