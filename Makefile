# Two commands a new user needs:
#   make run   installs what is missing, builds in Release, starts the program
#   make test  installs what is missing, builds with the sanitizers, runs the tests
# and one for the endgame databases:
#   make egdb PIECES=N [VARIANT=giveaway]   computes them up to N pieces
# and one for the cluster generation (not part of make test):
#   make cluster-test [PIECES=5]   a one-node Slurm computes them, compared with one machine's run
# and one for the readers of outside input (not part of make test):
#   make fuzz [FUZZ_SECONDS=60]   builds the fuzzers with clang, runs each
# and two for an installed copy:
#   make install [PREFIX=/usr/local]   installs the Release build
#   make package   builds the Debian package and checks it (lintian, a clean root)
# CI also runs `make smoke`: the Release build started as `make run` starts it.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
PACKAGE_DIR := build/package
PREFIX ?= /usr/local
PROGRAM := $(RELEASE_DIR)/velmora
CLI := $(RELEASE_DIR)/velmora-cli
# The program folder: the executable's folder unless VELMORA_HOME names another.
PROGRAM_FOLDER = $(if $(VELMORA_HOME),$(VELMORA_HOME),$(RELEASE_DIR))
PIECES ?= 5
VARIANT ?= normal
# The small databases the program gets on its first run (a few seconds).
FIRST_RUN_PIECES := 4

.PHONY: run smoke test deps build build-test clean egdb first-run-databases fuzz cluster-test install package

deps:
	./scripts/install-deps.sh

build: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

first-run-databases: build
	@test -e "$(PROGRAM_FOLDER)/Velmo_e8f.vdb" || \
	  $(CLI) egdb generate --dir "$(PROGRAM_FOLDER)" --max-pieces $(FIRST_RUN_PIECES) --variant normal --threads $(JOBS)
	@test -e "$(PROGRAM_FOLDER)/Velmo_e8f_p.vdb" || \
	  $(CLI) egdb generate --dir "$(PROGRAM_FOLDER)" --max-pieces $(FIRST_RUN_PIECES) --variant giveaway --threads $(JOBS)

run: first-run-databases
	./$(PROGRAM)

# What `make run` does, unattended: the program must start offscreen, stay
# up and close in order when asked to.
smoke: first-run-databases
	./scripts/smoke-run.sh $(PROGRAM) "$(PROGRAM_FOLDER)"

egdb: build
	$(CLI) egdb generate --dir "$(PROGRAM_FOLDER)" --max-pieces $(PIECES) --variant $(VARIANT) --threads $(JOBS)

cluster-test: build
	./scripts/cluster-test.sh $(CLI) $(PIECES) $(VARIANT)

build-test: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=ON
	cmake --build $(TEST_DIR) -j $(JOBS)

test: build-test
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

install: build
	cmake --install $(RELEASE_DIR) --prefix $(PREFIX)

# The package installs into /usr; its own build tree knows that prefix, so
# the installed program finds itself installed and keeps its files in the
# user's data folder.
# Debian's hardening flags (stack protector, fortified functions, full RELRO).
package: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
package: deps
	cmake -S . -B $(PACKAGE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	rm -f $(PACKAGE_DIR)/velmora_*.deb
	cd $(PACKAGE_DIR) && cpack -G DEB
	./scripts/check-package.sh $(PACKAGE_DIR)/velmora_*.deb

fuzz:
	FUZZ_SECONDS=$(or $(FUZZ_SECONDS),60) JOBS=$(JOBS) ./scripts/fuzz.sh

clean:
	rm -rf build
