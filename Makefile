# VORTA: the two commands a newcomer needs are `make run` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_DIR ?= build/release
TEST_DIR ?= build/test
BENCH_DIR ?= build/bench

.PHONY: run test bench build deps clean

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

# Installs what is missing, builds from scratch with the sanitizers and runs every test.
test: deps
	@rm -rf $(TEST_DIR)
	@cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DVORTA_SANITIZE=ON
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DVORTA_TESTS=OFF -DVORTA_BENCH=ON >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS)
	@$(BENCH_DIR)/vorta_bench

clean:
	rm -rf build
