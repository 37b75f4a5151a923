#!/usr/bin/env bash
# Runs the fuzz targets built into <build folder>: each for <seconds>, at most <parallel> at a
# time, from a working corpus that starts as a copy of the seed corpus (tests/fuzz/corpus/<name>)
# and the test fixtures, and grows in <build folder>/fuzz/<name>/corpus. Inputs that break a
# target land in <build folder>/fuzz/<name>/findings. Prints executions, coverage and findings
# per target; fails when any target found something.
#     scripts/run-fuzz.sh build-fuzz 60 3 model_file settings_archive ...
set -euo pipefail
build=$1 seconds=$2 parallel=$3
shift 3
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)

fixtures() {
  case $1 in
    model_file) ls "$root"/tests/model/data/*.vek 2>/dev/null || true ;;
    settings_archive) ls "$root"/tests/model/data/*.cfg 2>/dev/null || true ;;
    library_files) ls "$root"/tests/model/data/library-files-*.in 2>/dev/null || true ;;
    bmp) ls "$root"/tests/display/data/*.bmp 2>/dev/null || true ;;
    dxf_files) ls "$root"/tests/cadhost/data/*.dxf 2>/dev/null || true ;;
    roxa_file) ls "$root"/tests/import/data/*.roxa 2>/dev/null || true ;;
  esac
}

run_one() {
  local name=$1 work="$build/fuzz/$1"
  mkdir -p "$work/corpus" "$work/findings"
  cp -n "$root/tests/fuzz/corpus/$name"/* "$work/corpus/" 2>/dev/null || true
  for f in $(fixtures "$name"); do cp -n "$f" "$work/corpus/"; done
  (cd "$work" && ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
     UBSAN_OPTIONS=print_stacktrace=1 \
     "$build/bin/fuzz_$name" corpus -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 \
       -max_len=65536 -print_final_stats=1 -artifact_prefix=findings/ >"$work/log.txt" 2>&1) || true
}
export -f run_one fixtures
export build seconds root
# Targets that read through files write each input to their temporary folder: in memory, where
# the flush of an atomic write costs nothing, when there is such a folder.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

printf '%s\n' "$@" | xargs -P "$parallel" -I{} bash -c 'run_one {}'

# Crashes, leaks, timeouts and out-of-memory inputs are findings; inputs that merely took long
# (slow-unit-*, usually a stall of a busy machine) are counted apart.
status=0
printf '%-18s %12s %10s %10s %8s %6s\n' target executions coverage features findings slow
for name in "$@"; do
  log="$build/fuzz/$name/log.txt"
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo '?')
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo '?')
  found=$(find "$build/fuzz/$name/findings" -type f ! -name 'slow-unit-*' | wc -l)
  slow=$(find "$build/fuzz/$name/findings" -type f -name 'slow-unit-*' | wc -l)
  printf '%-18s %12s %10s %10s %8s %6s\n' "$name" "$execs" "$cov" "$ft" "$found" "$slow"
  if [ "$found" -ne 0 ] || ! grep -q '^Done [0-9]* runs' "$log"; then
    status=1
    echo "  see $log and $build/fuzz/$name/findings/"
  fi
done
exit $status
