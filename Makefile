# Entry points. `make run` and `make test` are the two set-up commands: each
# installs what is missing, builds, and then runs the window or the tests.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30
CMAKE_FLAGS ?=

.PHONY: all deps build run test bench test-sanitize determinism fuzz ci-gates clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# The window on the default match with the example teams; without a display
# the same match is played headless.
run: build
	@cd $(BUILD)/match && if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	  exec ../bin/vfoot; \
	else \
	  echo "run: no display (DISPLAY is not set): playing the default match headless with vfoot-match"; \
	  exec ../bin/vfoot-match; \
	fi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; "$$b" || exit 1; done

# Every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -G Ninja -DVFOOT_SANITIZE=ON -DVFOOT_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Each libFuzzer target for FUZZ_SECONDS from its seed corpus.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DVFOOT_FUZZ=ON -DVFOOT_SANITIZE=ON \
	  -DVFOOT_UI=OFF -DVFOOT_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	bash scripts/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The same matches in the normal build (gcc) and the sanitizer build (clang).
determinism: build test-sanitize
	bash scripts/check-determinism.sh $(BUILD) $(ASAN_BUILD)

ci-gates: test-sanitize determinism fuzz

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
