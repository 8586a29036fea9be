# make run: install what is needed, build, start the local demo lobby server and vossmere
#   beside it (DEMO_PORT=<port> moves the demo server, its tracker (port + 1), its web source
#   (port + 2) and its port-test page (port + 3), and the build's defaults with them;
#   DEMO_UPDATE=1 makes the demo server offer a newer release to the self-updater).
# make run-kelvane: install, build and start kelvane, the engine settings editor, on the
#   stand-in engine built beside it (when no engine is installed).
# make test: install, build with sanitizers, run every test under Xvfb, then a short fuzz run.
# make fuzz: a long fuzz run of every target (FUZZ_RUNS runs each, or FUZZ_TIME seconds).
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test
FUZZ_BUILD ?= build-fuzz
FUZZ_TIME ?=
FUZZ_RUNS ?=
DEMO_PORT ?=
DEMO_UPDATE ?=

.PHONY: all deps build run run-kelvane test fuzz bench clean

all: build

deps:
	./scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_BUILD_TESTS=OFF $(if $(DEMO_PORT),-DVX_DEMO_LOBBY_PORT=$(DEMO_PORT))
	cmake --build $(BUILD) -j $(JOBS)

run:
	@./scripts/run-vossmere --check
	$(MAKE) build
	@DEMO_UPDATE=$(DEMO_UPDATE) exec ./scripts/run-vossmere $(BUILD)/src/ui/vossmere $(BUILD)/tests/support/demolobby/vossmere-demo-server

run-kelvane:
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		echo "kelvane is a graphical program and there is no display (DISPLAY is not set)." >&2; exit 1; \
	fi
	$(MAKE) build
	exec $(BUILD)/src/engine-settings-app/kelvane

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVX_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir $(TEST_BUILD) --output-on-failure -j $(JOBS) --timeout 120
	FUZZ_BUILD=$(FUZZ_BUILD) JOBS=$(JOBS) FUZZ_TIME=$(FUZZ_TIME) ./scripts/run-fuzz smoke

fuzz: deps
	FUZZ_BUILD=$(FUZZ_BUILD) JOBS=$(JOBS) FUZZ_TIME=$(FUZZ_TIME) FUZZ_RUNS=$(FUZZ_RUNS) ./scripts/run-fuzz long

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(FUZZ_BUILD)
