# Vek: `make run` builds in Release and starts the program; `make test` builds the test
# configuration (AddressSanitizer, UndefinedBehaviorSanitizer) and runs every test.
JOBS ?= $(shell nproc)
export CCACHE_DIR ?= $(HOME)/.cache/vek-ccache
export CCACHE_BASEDIR := $(CURDIR)
# Checkouts side by side share the cache: the working folder is not part of the hash.
export CCACHE_NOHASHDIR := 1
CMAKE_COMMON = -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache

.PHONY: deps build run test build-test clean

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B build $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS)

run: build
	@if [ -x build/bin/vek ]; then \
	  cd build/bin && ./vekregsvr ./libplexa.so >/dev/null && ./vek ../../examples/tower.vek; \
	else \
	  echo "Built the libraries into build/bin; the Vek application itself is not part of this build yet."; \
	fi

build-test: deps
	cmake -S . -B build-test $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DVEK_TESTS=ON -DVEK_SANITIZE=ON
	cmake --build build-test -j $(JOBS)

test: build-test
	cd build-test && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf build build-test
