# `make`: sets up, builds both builds, puts the .gau modules into dist/Gauges and prints their gauges,
# and draws the sample panel's windows (dist/panel-<ident>.png) and a contact sheet of every gauge (dist/sheet.png).
# `make test`: sets up, builds, and runs every test natively, under the sanitizers, under Wine, and each
# fuzz target for a few seconds; the builds and test runs that do not wait for one another run side by
# side, and the time each stage took is printed at the end.
# `make fuzz`: runs every fuzz target for FUZZ_SECONDS (60) each, growing its corpus in build/fuzz/fuzz-corpus,
# and prints each target's executions a second.
# `make bench`: the benchmarks, with their goals.
# `make readme-pictures`: README's pictures in docs/, drawn by the commands README prints beside them.
# `make release`: dist/VeskarZ3V-<version>.zip, what a panel developer on Windows downloads, and its SHA-256
# beside it (dist/VeskarZ3V-<version>.zip.sha256).
SHELL := /bin/sh
NATIVE := build/native
PRESETS := native sanitize win32 fuzz
FUZZ_SECONDS := 60
FUZZ_TARGETS := scenario_fuzz panel_config_fuzz bitmap_fuzz pe_image_fuzz gauges_fuzz linkage_fuzz bench_requests_fuzz

STAGE_TIMES := build/stage-times

.PHONY: all setup native sanitize win32 fuzz-build fuzz bench test test-stages test-native test-sanitize test-win32 \
        test-fuzz gauges drawings readme-pictures release clean

# $(call timed,<stage>,<command>): runs the command and notes how long it took in $(STAGE_TIMES).
timed = start=$$(date +%s); $(2); status=$$?; mkdir -p build; \
        echo "$$(( $$(date +%s) - start )) s  $(1)$$([ $$status -eq 0 ] || echo ', FAILED')" >> $(STAGE_TIMES); exit $$status

all: win32 gauges drawings

setup:
	@tools/setup-debian.sh win32

native: setup
	@$(call timed,native build,cmake --preset native >/dev/null && cmake --build --preset native)

sanitize: setup
	@$(call timed,sanitize build,cmake --preset sanitize >/dev/null && cmake --build --preset sanitize)

# The Windows build draws its pictures with the native build's picture generators, one a module.
win32: native
	@$(call timed,win32 build,cmake --preset win32 >/dev/null && cmake --build --preset win32)

# The fuzz targets seed their PE reader with the shipped modules, so the Windows build comes first.
fuzz-build: setup win32
	@$(call timed,fuzz build,cmake --preset fuzz >/dev/null && cmake --build --preset fuzz)

fuzz: fuzz-build
	@for target in $(FUZZ_TARGETS); do \
	  echo "== $$target, $(FUZZ_SECONDS) s"; \
	  build/fuzz/tests/fuzz/$$target -max_total_time=$(FUZZ_SECONDS) -max_len=16384 -timeout=10 -rss_limit_mb=4096 \
	    $$(cat build/fuzz/tests/fuzz/$$target.options 2>/dev/null) \
	    -print_final_stats=1 -artifact_prefix=build/fuzz/ build/fuzz/fuzz-corpus/$$target > build/fuzz/$$target.log 2>&1; \
	  status=$$?; \
	  grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb|Done)|ERROR|SUMMARY' build/fuzz/$$target.log; \
	  rate=$$(sed -n 's/^stat::average_exec_per_sec: *//p' build/fuzz/$$target.log); \
	  echo "$$target: $${rate:-?} executions a second (goal: at least 10000)"; \
	  [ $$status -eq 0 ] || exit 1; \
	done

bench: native
	cmake --build --preset native --target bench

gauges: native
	@$(NATIVE)/host/gaugehost --module-dir $(NATIVE)/gauges gauges
	@echo "Shipped modules:" && ls -l dist/Gauges/*.gau

# Drawn by the native bench host from the modules at their parked-aircraft host values.
drawings: native
	@$(NATIVE)/host/gaugehost --module-dir $(NATIVE)/gauges panel modules/panel.cfg --out-dir dist
	@$(NATIVE)/host/gaugehost --module-dir $(NATIVE)/gauges sheet -o dist/sheet.png

# README's pictures, each drawn by the command README prints beside it (tools/readme_pictures.cmake).
readme-pictures: native
	cmake -DSOURCE_DIR=$(CURDIR) -DMODE=draw -P tools/readme_pictures.cmake

release: win32
	cmake -DSOURCE_DIR=$(CURDIR) -DNATIVE_DIR=$(CURDIR)/$(NATIVE) -DWIN32_DIR=$(CURDIR)/build/win32 \
	  -DGAUGES_DIR=$(CURDIR)/dist/Gauges -DOUTPUT_DIR=$(CURDIR)/dist -P cmake/release.cmake

# The Windows and fuzz builds wait for the native one (its picture generators); the rest runs side by
# side, each stage's output kept together.
# A failed run ends with each failed test and what its output says of the failure (tools/failed-tests.sh).
test:
	@mkdir -p build && rm -f $(STAGE_TIMES) && touch build/test-started
	@start=$$(date +%s); $(MAKE) --no-print-directory -j4 --output-sync=recurse test-stages; status=$$?; \
	  [ $$status -eq 0 ] || tools/failed-tests.sh build/test-started $(addprefix build/,$(PRESETS)); \
	  echo "== make test: time each stage took"; cat $(STAGE_TIMES); \
	  echo "$$(( $$(date +%s) - start )) s  in all ($$(nproc) cores, load average at the end: $$(cut -d' ' -f1-3 /proc/loadavg))"; \
	  exit $$status

test-stages: test-native test-sanitize test-win32 test-fuzz

test-native: native
	@$(call timed,native tests,ctest --preset native)

test-sanitize: sanitize
	@$(call timed,sanitize tests,ctest --preset sanitize)

test-win32: win32
	@$(call timed,win32 tests,ctest --preset win32)

test-fuzz: fuzz-build
	@$(call timed,fuzz tests,ctest --preset fuzz)

clean:
	rm -rf build dist
