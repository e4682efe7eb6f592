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
# The fuzz build: clang with libFuzzer and the sanitizers, only the fuzz drivers and what they link.
FUZZ_DIR ?= build/fuzz
FUZZ_SECONDS ?= 600
FUZZ_SMOKE_SECONDS ?= 30
FUZZ_WORKERS ?= 1
export FUZZ_SECONDS FUZZ_SMOKE_SECONDS FUZZ_WORKERS

# Build output is CMake's progress and the compilers' messages, without make's directory chatter.
MAKEFLAGS += --no-print-directory

.PHONY: setup configure build build-app run test bench fuzz-build fuzz fuzz-smoke format format-check clean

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

fuzz-build:
	@bash scripts/setup fuzz
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEX_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS)

# Every fuzz driver for FUZZ_SECONDS (default 600) each, on FUZZ_WORKERS processes.
fuzz: fuzz-build
	@bash scripts/fuzz $(FUZZ_DIR) long

# A short bounded pass of every driver (FUZZ_SMOKE_SECONDS each); fails on any finding.
fuzz-smoke: fuzz-build
	@bash scripts/fuzz $(FUZZ_DIR) smoke

SOURCES_CMD = find engine game app tests bench $(wildcard fuzz) \( -name '*.h' -o -name '*.cpp' \) -print

format:
	@$(SOURCES_CMD) | xargs clang-format -i

# Fails, listing the files, when any source differs from what `make format` would make of it.
format-check: setup
	@bash scripts/check-format

clean:
	@rm -rf build
