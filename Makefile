# Vek: `make run` builds in Release and starts the program; `make test` builds the test
# configuration (AddressSanitizer, UndefinedBehaviorSanitizer) and runs every test.
JOBS ?= $(shell nproc)
export CCACHE_DIR ?= $(HOME)/.cache/vek-ccache
export CCACHE_BASEDIR := $(CURDIR)
# Checkouts side by side share the cache: the working folder is not part of the hash.
export CCACHE_NOHASHDIR := 1
CMAKE_COMMON = -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache

.PHONY: deps deps-fuzz build run test build-test build-fuzz fuzz fuzz-seeds clean

# The model `make run` opens: `make run EXAMPLE=examples/tower-with-feet.vek` for the tower with its
# connections and feet.
EXAMPLE ?= examples/tower.vek

deps:
	@bash scripts/install-deps.sh

deps-fuzz:
	@bash scripts/install-deps.sh fuzz

build: deps
	cmake -S . -B build $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS)

run: build
	@if [ -x build/bin/vek ]; then \
	  cd build/bin && ./vekregsvr ./libplexa.so >/dev/null && ./vek "$(abspath $(EXAMPLE))"; \
	else \
	  echo "Built the libraries into build/bin; the Vek application itself is not part of this build yet."; \
	fi

build-test: deps
	cmake -S . -B build-test $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DVEK_TESTS=ON -DVEK_SANITIZE=ON
	cmake --build build-test -j $(JOBS)

test: build-test
	cd build-test && ctest --output-on-failure -j $(JOBS)

# The fuzz targets (tests/fuzz), built with clang and libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/; `make fuzz` runs each for FUZZ_SECONDS from its
# seed corpus, FUZZ_PARALLEL at a time, and reports executions, coverage and findings.
FUZZ_SECONDS ?= 60
FUZZ_PARALLEL ?= 3
FUZZ_TARGETS ?= model_file model_solids settings_archive library_files view_files face_view_files ini_files bmp dxf_files collab_wire \
  collab_image roxa_file pemra_files nc_driver part_no_files set_files plugin_model excel_template card_template point_list

# FUZZ_CHECK=1 builds them only to see that clang takes the code (CI): no optimisation and no
# debug information, a quicker compile of programs too slow for fuzzing.
FUZZ_CHECK ?= 0

build-fuzz: deps-fuzz
	cmake -S . -B build-fuzz $(CMAKE_COMMON) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=Debug -DVEK_FUZZ=ON -DVEK_REGISTER_PLEXA=OFF \
	  -DVEK_FUZZ_CHECK=$(if $(filter 1,$(FUZZ_CHECK)),ON,OFF)
	cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))

fuzz: build-fuzz
	@bash scripts/run-fuzz.sh build-fuzz $(FUZZ_SECONDS) $(FUZZ_PARALLEL) $(FUZZ_TARGETS)

# Writes the seed corpus tests/fuzz/corpus/ afresh with the program's own writers.
fuzz-seeds: build-fuzz
	cmake --build build-fuzz -j $(JOBS) --target fuzz_make_seeds
	ASAN_OPTIONS=detect_leaks=0 build-fuzz/bin/fuzz_make_seeds tests/fuzz/corpus examples/tower.vek

clean:
	rm -rf build build-test build-fuzz
