# VORTA: the two commands a newcomer needs are `make run` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_DIR ?= build/release
TEST_DIR ?= build/test
BENCH_DIR ?= build/bench
CLANG_DIR ?= build/clang-test
RELEASE_TEST_DIR ?= build/release-test
FUZZ_DIR ?= build/fuzz
FUZZ_SECONDS ?= 20
FUZZ_INPUT_SECONDS ?= 10

.PHONY: run test test-clang test-release tidy fuzz bench build deps clean

deps:
	@./scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DVORTA_TESTS=OFF >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target vorta

# Starts VORTA in this terminal, working in a copy of the shipped example models.
run: build
	@mkdir -p build/run
	@find examples -maxdepth 1 -type f ! -name '*.md' -exec cp -n {} build/run/ \;
	@cd build/run && ../../$(BUILD_DIR)/vorta

# Installs what is missing, builds from scratch with GCC and the sanitizers (warnings are errors)
# and runs every test; then the unit tests built with clang, the golden key scripts on the static
# release program, and the fuzzer.
test: deps
	@rm -rf $(TEST_DIR)
	@cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DVORTA_SANITIZE=ON
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-clang
	@$(MAKE) --no-print-directory test-release
	@$(MAKE) --no-print-directory fuzz

# The GoogleTest suite built with clang (warnings are errors), without the sanitizers: the
# other compiler's warnings and its reading of the language. Skipped without clang++.
test-clang:
	@if ! command -v clang++ >/dev/null 2>&1; then \
	  echo "clang++ not found: the clang build is skipped"; \
	else \
	  rm -rf $(CLANG_DIR) && \
	  cmake -S . -B $(CLANG_DIR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	    -DVORTA_WERROR=ON -DVORTA_PYTHON=OFF >/dev/null && \
	  cmake --build $(CLANG_DIR) -j $(JOBS) --target vorta_tests && \
	  cd $(CLANG_DIR) && ctest --output-on-failure -j $(JOBS) -L unit; \
	fi

# The program as shipped (a release build, linked static) runs every golden key script.
test-release:
	@rm -rf $(RELEASE_TEST_DIR)
	@cmake -S . -B $(RELEASE_TEST_DIR) -DCMAKE_BUILD_TYPE=Release -DVORTA_PYTHON=OFF >/dev/null
	@cmake --build $(RELEASE_TEST_DIR) -j $(JOBS) --target vorta
	@cd $(RELEASE_TEST_DIR) && ctest --output-on-failure -j $(JOBS) -R '^e2e\.'

# Fuzzes the model-file reader (seeded from the example models) and the .inp reader (seeded from
# the small networks of tests/networks and the malformed files of tests/core/network/bad), each
# for FUZZ_SECONDS. libFuzzer needs clang and its fuzzer runtime; without them the step is
# skipped. No single input may take more than FUZZ_INPUT_SECONDS.
fuzz:
	@if ! command -v clang++ >/dev/null 2>&1; then \
	  echo "clang++ not found: the fuzzers are skipped"; \
	elif ! mkdir -p $(FUZZ_DIR) || \
	     ! printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' | \
	       clang++ -x c++ -fsanitize=fuzzer,address,undefined -o $(FUZZ_DIR)/probe - >/dev/null 2>&1; then \
	  echo "clang++ cannot build a libFuzzer program here: the fuzzers are skipped"; \
	else \
	  cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	    -DVORTA_TESTS=OFF -DVORTA_FUZZ=ON \
	    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null && \
	  cmake --build $(FUZZ_DIR) -j $(JOBS) --target model_file_fuzz inp_reader_fuzz && \
	  rm -rf $(FUZZ_DIR)/corpus $(FUZZ_DIR)/inp-corpus && \
	  mkdir -p $(FUZZ_DIR)/corpus $(FUZZ_DIR)/inp-corpus && \
	  find examples -maxdepth 1 -type f ! -name '*.md' -exec cp {} $(FUZZ_DIR)/corpus/ \; && \
	  find tests/networks tests/core/network/bad -name '*.inp' -size -20k -exec cp {} $(FUZZ_DIR)/inp-corpus/ \; && \
	  for target in model_file:corpus inp_reader:inp-corpus; do \
	    name=$${target%%:*}; corpus=$${target##*:}; \
	    echo "fuzzing $$name for $(FUZZ_SECONDS) s"; \
	    $(FUZZ_DIR)/$${name}_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_INPUT_SECONDS) \
	      -print_final_stats=1 -dict=tests/fuzz/$$name.dict -artifact_prefix=$(FUZZ_DIR)/ \
	      $(FUZZ_DIR)/$$corpus 2>$(FUZZ_DIR)/$$name.log || { tail -n 60 $(FUZZ_DIR)/$$name.log; exit 1; }; \
	    grep -E '^(Done|stat::(number_of_executed_units|new_units_added))' $(FUZZ_DIR)/$$name.log || true; \
	  done; \
	fi

# clang-tidy's checks of .clang-tidy on every source file (a few minutes a core: not part of
# make test). Fails on any finding.
tidy:
	@cmake -S . -B build/tidy -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	  -DVORTA_PYTHON=OFF >/dev/null
	@run-clang-tidy -p build/tidy -j $(JOBS) -quiet "$(CURDIR)/(src|tests|bench)/" >build/tidy/tidy.log 2>&1 || \
	  { grep -E -A3 'error:|warning:' build/tidy/tidy.log; exit 1; }
	@echo "clang-tidy: no findings"

bench: deps
	@cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DVORTA_TESTS=OFF -DVORTA_BENCH=ON >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS)
	@$(BENCH_DIR)/vorta_bench --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true
	@if [ -d $(BENCH_DIR)/python/vorta ]; then \
	  PYTHONPATH=$(BENCH_DIR)/python /usr/bin/python3 bench/python_bench.py; \
	else echo "the Python module was not built (pybind11 missing): its benchmark is skipped"; fi

clean:
	rm -rf build
