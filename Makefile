# The two commands of the README: `make run` plays, `make test` checks. Both set up first.
JOBS ?= $(shell nproc)
TALLGRASS := build/default/app/tallgrass

.PHONY: setup configure build run test asan soak bench fuzz balance clean

setup:
	@bash scripts/setup

configure: setup
	@cmake --preset default >/dev/null

build: configure
	@cmake --build --preset default -j $(JOBS)

# With a display it opens the window; without one it plays a headless match and says what happened.
run: build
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
soak: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS) --target tallgrass
	@bash scripts/soak $(MATCHES) $(SOAK_SECONDS) $(SOAK_JOBS)

bench: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target benchmarks
	@for b in build/release/bench/bench_*; do echo "== $$b"; LP_NUM_THREADS=0 SDL_VIDEODRIVER=offscreen $$b $(BENCH_ARGS) || exit 1; done

# Each fuzz target for FUZZ_SECONDS under ASan+UBSan (clang), RSS capped at 256 MB; see scripts/fuzz.
FUZZ_SECONDS ?= 180
fuzz: setup
	@JOBS=$(JOBS) bash scripts/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Every map a contest in both roles: the built-in player's win rate per map and role over 300
# matches of each role at seeds 1, 2 and 3, on every core, must lie in 30-80 %. Prints the table
# with the cells outside marked, writes the chart to docs/balance.svg, fails on a cell outside.
BALANCE_DIR := build/balance
balance: build
	@rm -rf $(BALANCE_DIR) && mkdir -p $(BALANCE_DIR)
	@for role in seeker hider; do for seed in 1 2 3; do \
	  echo "balance: $$role, seed $$seed"; \
	  $(TALLGRASS) --headless --autoplay --role $$role --matches 300 --seed $$seed --jobs $(JOBS) \
	    --data-dir $(BALANCE_DIR)/data --report $(BALANCE_DIR)/$$role-$$seed.json > $(BALANCE_DIR)/$$role-$$seed.txt \
	    || exit 1; \
	done; done
	@build/default/app/tallgrass_balance --band 30 80 --svg docs/balance.svg $(BALANCE_DIR)/*.json

clean:
	@rm -rf build
