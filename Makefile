# Slidepaint's commands. `make play` builds and starts the game; `make test` builds and runs
# every test. Both install what is missing first (scripts/setup).
#
#   make play [ARGS="--scene Game"]   release build, then the game window
#   make test [SANITIZE=0]            debug build + tests, then the sanitizer build + tests
#   make build                        debug build; the game is then build/slidepaint
#   make bench                        release build, then every program in build/release/bench/,
#                                     one table of the engine's figures, then the browser's
#                                     figures beside the native ones (make measure-web)
#   make screenshots                  release build, then retakes docs/screenshots/ in the window
#   make levels-check                 release build, then proves and plays every shipped level
#   make levels [SEED=1]              release build, then regenerates the levels and docs/levels.png
#   make format                       clang-format over src, tests, bench, tools and fuzz
#   make fuzz [FUZZ_SECONDS=60]       fuzz build (clang), then each fuzz target for that long
#   make soak [MINUTES=10]            release build, then levels in a row; fails on memory growth
#   make stress [KILLS=1000]          debug build, then the saves-under-kill test that many kills
#   make web                          browser build into build/web/ (Emscripten)
#   make serve-web [PORT=8080]        serves build/web/ on the local network, prints the address
#   make measure-web                  browser build beside the native release: timings, size, load
#   make clean                        removes build/

ROOT := $(patsubst %/,%,$(dir $(abspath $(lastword $(MAKEFILE_LIST)))))
JOBS := $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
SANITIZE ?= 1
FORMAT_DIRS := src tests bench tools fuzz

FUZZ_SECONDS ?= 60
MINUTES ?= 10
KILLS ?= 1000

.PHONY: play test build bench screenshots format clean setup fuzz soak stress web serve-web measure-web

setup:
	@"$(ROOT)/scripts/setup"

play: setup
	@"$(ROOT)/scripts/play" $(ARGS)

test: setup
	@SANITIZE="$(SANITIZE)" "$(ROOT)/scripts/test"

build: setup
	@cd "$(ROOT)" && cmake --preset debug && cmake --build --preset debug -j "$(JOBS)"
	@ln -sfn debug/slidepaint "$(ROOT)/build/slidepaint"

bench: setup
	@cd "$(ROOT)" && cmake --preset release && cmake --build --preset release -j "$(JOBS)" --target benchmarks
	@cd "$(ROOT)" && results=build/release/bench-results; rm -rf "$$results"; mkdir -p "$$results"; found=0; \
	for program in build/release/bench/*; do \
		[ -f "$$program" ] && [ -x "$$program" ] || continue; \
		[ "$${program##*/}" = BenchTable ] && continue; \
		found=1; echo "== $$program"; \
		"$$program" --benchmark_out="$$results/$${program##*/}.json" --benchmark_out_format=json || exit $$?; \
	done; \
	[ $$found -eq 1 ] || { echo "bench: no programs in build/release/bench/ (add bench/<Name>.cpp)"; exit 0; }; \
	build/release/bench/BenchTable "$$results"
	@"$(MAKE)" --no-print-directory measure-web

web: setup
	@JOBS="$(JOBS)" "$(ROOT)/scripts/web"

PORT ?= 8080
serve-web:
	@"$(ROOT)/scripts/web" serve "$(PORT)"

measure-web: web
	@cd "$(ROOT)" && cmake --preset release && cmake --build --preset release -j "$(JOBS)" --target RunnerCommandBench --target ProofFrameBench --target slidepaint_levels_tool
	@cd "$(ROOT)/tests/Web" && npm ci --no-audit --no-fund --loglevel=error && node measure.js

# Each fuzz target replays its committed corpus, then fuzzes for FUZZ_SECONDS; new inputs go
# to build/fuzz/corpus-new/, crashes to build/fuzz/artifacts/ (scripts/fuzz-run).
fuzz: setup
	@cd "$(ROOT)" && cmake --preset fuzz && cmake --build --preset fuzz -j "$(JOBS)"
	@cd "$(ROOT)" && for program in build/fuzz/fuzz/*Fuzz; do \
		scripts/fuzz-run "$$program" "$(FUZZ_SECONDS)" || exit $$?; \
	done

# The saves-under-kill test in its long form.
stress: setup
	@cd "$(ROOT)" && cmake --preset debug && cmake --build --preset debug -j "$(JOBS)"
	@cd "$(ROOT)" && SLIDEPAINT_KILLS="$(KILLS)" build/debug/slidepaint_tests --gtest_filter='SavesUnderKillTest.*'

screenshots: setup
	@"$(ROOT)/scripts/screenshots"

format:
	@cd "$(ROOT)" && find $(wildcard $(addprefix $(ROOT)/,$(FORMAT_DIRS))) -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inl' \) \
		-print0 | xargs -0 -r clang-format -i

clean:
	rm -rf "$(ROOT)/build"

# Level tools (tools/Levels), release build. `make levels-check` proves every shipped level
# winnable and wins it in the game; `make levels [SEED=1]` regenerates the shipped set and the
# contact sheet docs/levels.png.
SEED ?= 1
LEVEL_TOOL := $(ROOT)/build/release/tools/slidepaint-levels
.PHONY: levels-check levels level-tool soak

level-tool: setup
	@cd "$(ROOT)" && cmake --preset release && cmake --build --preset release -j "$(JOBS)" --target slidepaint_levels_tool

levels-check: level-tool
	@"$(LEVEL_TOOL)" check

# The soak run: every shipped level in turn for MINUTES, watching the resident memory.
soak: level-tool
	@"$(LEVEL_TOOL)" soak --minutes "$(MINUTES)"

levels: level-tool
	@"$(LEVEL_TOOL)" generate --seed "$(SEED)"
	@"$(LEVEL_TOOL)" sheet
