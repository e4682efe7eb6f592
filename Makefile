# The two commands that do all the set-up on a fresh machine: `make run` and `make test`.
# Under CI (CI=true) the build uses AddressSanitizer and UndefinedBehaviorSanitizer.

JOBS ?= $(shell nproc)
ifeq ($(CI),true)
  BUILD_DIR ?= build/ci
  CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Debug -DVEX_SANITIZE=ON -DVEX_BENCH=OFF
else
  BUILD_DIR ?= build/dev
  CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif
RUN_ARGS ?=
# Build output is CMake's progress and the compilers' messages, without make's directory chatter.
MAKEFLAGS += --no-print-directory

.PHONY: setup configure build build-app run test bench format format-check clean

setup:
	@bash scripts/setup

configure: setup
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The game and what it links, without the tests and benchmarks.
build-app: configure
	@cmake --build $(BUILD_DIR) --target vexmoor -j $(JOBS)

run: build-app
	@$(BUILD_DIR)/app/vexmoor/vexmoor $(RUN_ARGS)

# Builds everything, then prints the failing tests' output and a summary with their names last.
test: build
	@bash scripts/run-tests $(BUILD_DIR) $(JOBS)

bench: setup
	@cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench/*/bench_*; do echo "== $$b"; $$b; done

SOURCES_CMD = find engine game app tests bench $(wildcard fuzz) \( -name '*.h' -o -name '*.cpp' \) -print

format:
	@$(SOURCES_CMD) | xargs clang-format -i

# Fails, listing the files, when any source differs from what `make format` would make of it.
format-check: setup
	@bash scripts/check-format

clean:
	@rm -rf build
