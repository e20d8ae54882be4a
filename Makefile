# The two commands of the README: `make run` plays, `make test` checks. Both set up first.
JOBS ?= $(shell nproc)
TALLGRASS := build/default/app/tallgrass

.PHONY: setup configure build run test asan soak bench fuzz balance deb deb-test web web-build web-test clean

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

# The Debian packages tallgrass and liborlemby-dev, into build/deb/, from a tree of their own
# (the package preset) built with Debian's flags: hardened, no debug info (the packages carry
# none), no compiler identification in the objects.
DEB_BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g \
  DEB_CXXFLAGS_MAINT_APPEND=-fno-ident dpkg-buildflags
deb: setup
	@cmake --preset package >/dev/null \
	  "-DCMAKE_CXX_FLAGS=$$($(DEB_BUILDFLAGS) --get CPPFLAGS) $$($(DEB_BUILDFLAGS) --get CXXFLAGS)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=$$($(DEB_BUILDFLAGS) --get LDFLAGS)"
	@cmake --build --preset package -j $(JOBS)
	@rm -rf build/deb
	@cd build/package && cpack -G DEB -D CPACK_OUTPUT_FILE_PREFIX=$(CURDIR)/build/deb >/dev/null
	@ls build/deb/*.deb

# The packages checked by lintian, desktop-file-validate and appstreamcli, extracted and used,
# then installed with apt-get, used, and purged; see scripts/deb-test.
deb-test: deb
	@bash scripts/deb-test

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
# The browser build: its libraries from Debian's sources (built once into a cache outside the
# build tree by scripts/web-deps), the game with emscripten, the static site in build/web/site.
# `make web` then serves it on 127.0.0.1 (WEB_PORT); `make web-test` plays it in headless
# chromium against the native release build.
WEB_PORT ?= 8080
WEB_SITE := build/web/site
web-build: configure
	@cmake --build --preset default -j $(JOBS) --target tallgrass_icons
	@prefix=$$(bash scripts/web-deps) && cmake --preset web -DTALLGRASS_WEB_PREFIX="$$prefix" >/dev/null
	@cmake --build --preset web -j $(JOBS)
	@TALLGRASS_ICONS=build/default/app/tallgrass_icons bash scripts/web-site build/web $(WEB_SITE)

web: web-build
	@bash scripts/web-serve $(WEB_SITE) $(WEB_PORT)

web-test: web-build
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target tallgrass
	@bash web/test/run $(WEB_SITE) build/release/app/tallgrass

clean:
	@rm -rf build
