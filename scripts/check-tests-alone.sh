#!/usr/bin/env bash
# Compiles test files each on its own (syntax only), with the flags of the test program that holds
# them, so that a file that builds only because its unit puts it after another shows before a new
# neighbour breaks the unit.
#     scripts/check-tests-alone.sh [build folder] [--since REV | --all | files...]
# The build folder (build-test by default) must be configured (`make build-test`); it gives the
# compile commands. --since REV (the default, with REV HEAD~1: on a merge, what the merge brought)
# checks the test sources changed since REV and those that include a changed test header; --all
# checks every test source. JOBS files are compiled at a time (2 by default).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-test
if [ $# -gt 0 ] && [ -d "$1" ]; then
  build=$(cd "$1" && pwd)
  shift
fi
commands=$build/compile_commands.json
if [ ! -f "$commands" ]; then
  echo "$build has no compile_commands.json: make build-test first" >&2
  exit 2
fi
cd "$root" || exit 2

files=()
if [ "${1:-}" = "--all" ]; then
  mapfile -t files < <(git ls-files 'tests/*.cpp')
elif [ $# -eq 0 ] || [ "${1:-}" = "--since" ]; then
  since=${2:-HEAD~1}
  if ! git rev-parse -q --verify "$since^{commit}" >/dev/null; then
    echo "no revision $since: nothing to compare with, no test file checked"
    exit 0
  fi
  mapfile -t changed < <(git diff --name-only --diff-filter=d "$since" -- 'tests/*.cpp' 'tests/*.h')
  files=()
  for f in "${changed[@]}"; do
    case $f in
      *.cpp) files+=("$f") ;;
      *.h) mapfile -t -O "${#files[@]}" files < <(git grep -l -F "$(basename "$f")\"" -- 'tests/*.cpp') ;;
    esac
  done
  mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -u | sed '/^$/d')
else
  files=("$@")
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "no test file to check"
  exit 0
fi

# One command a file: the compile command of another source of the same test program, with the file
# put in its place and only its syntax checked. Files of programs this build does not make (the fuzz
# targets in a test build) are passed over.
list=$(mktemp)
trap 'rm -f "$list"' EXIT
python3 - "$commands" "$root" "${files[@]}" >"$list" <<'EOF'
import json, os, re, shlex, sys
commands, root, files = sys.argv[1], sys.argv[2], sys.argv[3:]
by_program = {}
for entry in json.load(open(commands)):
    found = re.search(r'CMakeFiles/(test_[^/]+)\.dir/', entry.get('output', '') + ' ' + entry['command'])
    if found and found.group(1) not in by_program:
        by_program[found.group(1)] = entry
def folder_of(path):
    d = os.path.dirname(path)
    while d not in ('tests', ''):
        if os.path.exists(os.path.join(root, d, 'CMakeLists.txt')):
            return d
        d = os.path.dirname(d)
    return None
for f in files:
    folder = folder_of(f)
    program = 'test_' + folder[len('tests/'):].replace('/', '_') if folder else None
    entry = by_program.get(program)
    if entry is None:
        print('SKIP\t' + f)
        continue
    args = shlex.split(entry['command'])
    out, i = [], 0
    while i < len(args):
        a = args[i]
        if a in ('-o', '-MF', '-MT', '-MQ'):
            i += 2
            continue
        if a in ('-c', '-MD', '-MMD') or os.path.basename(a) == os.path.basename(entry['file']):
            i += 1
            continue
        out.append(a)
        i += 1
    out += ['-fsyntax-only', os.path.join(root, f)]
    print('RUN\t' + f + '\t' + entry['directory'] + '\t' + shlex.join(out))
EOF

while IFS=$'\t' read -r kind file _; do
  [ "$kind" = SKIP ] && echo "passed over (not built here): $file"
done <"$list"
check_one() {
  local file=$1 dir=$2 command=$3 log
  # ccache does not keep a syntax-only compile: the compiler runs itself.
  command=${command#*ccache }
  if ! log=$(cd "$dir" && eval "$command" 2>&1); then
    printf 'does not compile alone: %s\n%s\n' "$file" "$log"
    return 1
  fi
}
export -f check_one
grep -P '^RUN\t' "$list" | cut -f2- |
  xargs -d '\n' -P "${JOBS:-2}" -I{} bash -c 'IFS=$'"'"'\t'"'"' read -r f d c <<<"$1"; check_one "$f" "$d" "$c"' _ {}
status=$?
checked=$(grep -c -P '^RUN\t' "$list")
if [ $status -ne 0 ]; then
  echo "some of $checked test files do not compile alone"
  exit 1
fi
echo "$checked test files compile alone"
