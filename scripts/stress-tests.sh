#!/usr/bin/env bash
# Runs the test programs of a test build N times with `ctest -j` while a CPU load runs beside
# them (stress-ng when it is installed, else busy loops), prints each failure with its test's
# name and fails when any run failed. A test that passes only on an idle machine shows here.
#     scripts/stress-tests.sh N [build folder [ctest arguments...]]
# The build folder is build-test by default (`make build-test` first); arguments after it go to
# ctest (-R app: only the application's tests).
# JOBS: ctest's -j (the number of cores); LOAD: the number of load workers (the number of cores).
# The logs of the runs stay in <build folder>/stress/.
set -uo pipefail
runs=${1:-10}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${2:-$root/build-test}" 2>/dev/null && pwd) || { echo "no build folder ${2:-build-test}" >&2; exit 2; }
shift $(( $# < 2 ? $# : 2 ))
if [ ! -f "$build/CTestTestfile.cmake" ]; then
  echo "$build has no tests: make build-test first" >&2
  exit 2
fi
cores=$(nproc)
jobs=${JOBS:-$cores}
workers=${LOAD:-$cores}
logs="$build/stress"
rm -rf "$logs"
mkdir -p "$logs"

loaders=()
stop_load() {
  for pid in "${loaders[@]}"; do
    kill "$pid" 2>/dev/null
  done
  wait 2>/dev/null
}
trap stop_load EXIT
trap 'exit 130' INT TERM
if command -v stress-ng >/dev/null; then
  stress-ng --cpu "$workers" --timeout 7d --quiet &
  loaders+=($!)
  load="stress-ng --cpu $workers"
else
  for _ in $(seq "$workers"); do
    bash -c 'while :; do :; done' &
    loaders+=($!)
  done
  load="$workers busy loops"
fi
echo "load: $load; ctest -j$jobs; $runs runs; logs in $logs"

failed_runs=0
for run in $(seq "$runs"); do
  log="$logs/run-$run.log"
  start=$(date +%s)
  (cd "$build" && ctest -j"$jobs" --output-on-failure "$@") >"$log" 2>&1
  status=$?
  seconds=$(( $(date +%s) - start ))
  if [ "$status" -eq 0 ]; then
    echo "run $run: passed in ${seconds}s (load $(cut -d' ' -f1-3 /proc/loadavg))"
    continue
  fi
  failed_runs=$((failed_runs + 1))
  echo "run $run: FAILED in ${seconds}s (load $(cut -d' ' -f1-3 /proc/loadavg)); see $log"
  # The programs CTest lists as failed, then the tests each program names: failed, hanging
  # (stopped by the per-test time limit) or timed out as a whole.
  sed -n '/The following tests FAILED:/,$p' "$log" | grep -E '^\s+[0-9]+ - ' | sed 's/^\s*/  program /'
  grep -hE '^\[  FAILED  \] [A-Za-z0-9_/]+\.[A-Za-z0-9_/]+' "$log" | sed 's/ (.*//; s/, where .*//' | sort -u \
    | sed 's/^\[  FAILED  \] /  test /'
  grep -hE '^\[  HANGING \] ' "$log" | sort -u | sed 's/^\[  HANGING \] /  hanging /'
done
echo "$failed_runs of $runs runs failed"
[ "$failed_runs" -eq 0 ]
