# The two commands of the README: `make run` plays, `make test` checks. Both set up first.
JOBS ?= $(shell nproc)
TALLGRASS := build/default/app/tallgrass

.PHONY: setup configure build run test asan soak bench fuzz clean

setup:
	@bash scripts/setup

configure: setup
	@cmake --preset default >/dev/null

build: configure
	@cmake --build --preset default -j $(JOBS)

# Builds the game alone (not the tests and benchmarks). With a display it opens the window;
# without one it plays a headless match and says what happened.
run: configure
	@cmake --build --preset default -j $(JOBS) --target tallgrass
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(TALLGRASS) $(ARGS); \
	else \
	  echo "No display: playing one headless match (seeker role, autoplay)."; \
	  $(TALLGRASS) --headless --autoplay --role seeker --matches 1 $(ARGS); \
	fi

test: build
	@ctest --preset default

asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan

# Long headless runs of the built-in player under the sanitizers; see scripts/soak.
MATCHES ?= 1000
SOAK_SECONDS ?= 0
SOAK_JOBS ?= 0
MONKEY_FRAMES ?= 36000
soak: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS) --target tallgrass
	@bash scripts/soak $(MATCHES) $(SOAK_SECONDS) $(SOAK_JOBS) $(MONKEY_FRAMES)

bench: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target benchmarks
	@for b in build/release/bench/bench_*; do echo "== $$b"; LP_NUM_THREADS=0 SDL_VIDEODRIVER=offscreen $$b $(BENCH_ARGS) || exit 1; done

# Each fuzz target for FUZZ_SECONDS under ASan+UBSan (clang), RSS capped at 256 MB; see scripts/fuzz.
FUZZ_SECONDS ?= 180
fuzz: setup
	@JOBS=$(JOBS) bash scripts/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	@rm -rf build
