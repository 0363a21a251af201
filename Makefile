# The two commands a newcomer needs:
#   make run    builds the program and starts it in the demo league (make demo
#               builds that afresh)
#   make test   builds everything and runs every test
# Other targets: make build, make install PREFIX=DIR (default /usr/local), make asan (tests under AddressSanitizer and
# UndefinedBehaviorSanitizer), make fuzz FUZZ_SECONDS=60, make bench,
# make crash-test TRIALS=200 (updates and bookings killed at random moments).

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 60
DEMO       ?= $(BUILD)/demo-league
PREFIX     ?= /usr/local

.PHONY: all deps build run demo install test asan fuzz fuzz-brief bench crash-test clean

all: build

deps:
	@scripts/deps.sh

$(BUILD)/build.ninja:
	@scripts/deps.sh
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD)/build.ninja
	@ninja -C $(BUILD) --quiet

# make run opens the demo league as it stands (built the first time);
# make demo builds it afresh.
run: build
	@[ -d $(DEMO) ] || $(MAKE) --no-print-directory demo
	cd $(DEMO) && exec $(abspath $(BUILD))/quillor

demo: build
	rm -rf $(DEMO)
	$(BUILD)/demo/quillor_demo data/demo $(BUILD)/data $(DEMO)

# The program, its shipped files and its manual page under PREFIX.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

test: build fuzz-brief
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/build.ninja:
	@scripts/deps.sh
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLOR_SANITIZE=ON -DQUILLOR_BENCH=OFF

asan: $(ASAN_BUILD)/build.ninja
	@ninja -C $(ASAN_BUILD) --quiet
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

$(FUZZ_BUILD)/build.ninja:
	@scripts/deps.sh
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUILLOR_FUZZ=ON -DQUILLOR_TESTS=OFF -DQUILLOR_BENCH=OFF

# Each fuzz target for FUZZ_SECONDS seconds.
fuzz: $(FUZZ_BUILD)/build.ninja
	@ninja -C $(FUZZ_BUILD) --quiet fuzz_targets
	@scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Each fuzz target for a few seconds, as part of the tests.
fuzz-brief: $(FUZZ_BUILD)/build.ninja
	@ninja -C $(FUZZ_BUILD) --quiet fuzz_targets
	@scripts/fuzz.sh $(FUZZ_BUILD) 5

# Kill -9 trials against uninterrupted runs, TRIALS of each kind: the real
# program's update and booked trades (scripts/crash-test.sh), and the
# automatic update killed inside one process's child. A few of each run
# with the tests.
TRIALS     ?= 20
crash-test: build
	@scripts/crash-test.sh $(BUILD) $(TRIALS)
	QUILLOR_CRASH_TRIALS=$(TRIALS) $(BUILD)/tests/update/test_crash_update

bench: build
	@scripts/bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
