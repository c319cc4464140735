#!/usr/bin/env bash
# Format and static analysis, as CI holds them: every C++ file as clang-format gives it
# (.clang-format), and src/ free of clang-tidy findings (.clang-tidy) and cppcheck findings
# (.cppcheck-suppressions lists the ones that are not faults, each with why).
# Usage: scripts/check-analysis.sh BUILD_DIR   (a configured build with compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
status=0

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run -Werror "${files[@]}" 2>"$build/format.log"; then
  grep -E '^[^ ]+:[0-9]+:[0-9]+: error' "$build/format.log" | cut -d: -f1 | sort -u |
    sed 's/^/check-analysis: not formatted: /' >&2
  echo "check-analysis: run clang-format -i on the files above" >&2
  status=1
fi

[ -f "$build/compile_commands.json" ] || { echo "check-analysis: $build/compile_commands.json is missing" >&2; exit 1; }
mapfile -t sources < <(git ls-files 'src/*.cpp')
# GCC-only warning options in the compile commands are not clang-tidy's business; shadowed names are.
if ! run-clang-tidy -quiet -p "$build" -j"$(nproc)" -extra-arg=-Wno-unknown-warning-option -extra-arg=-Wshadow \
  "${sources[@]/#/$PWD/}" >"$build/tidy.log" 2>&1; then
  sed 's/\x1b\[[0-9;]*m//g' "$build/tidy.log" | grep -E ': (warning|error): ' | sort -u |
    sed 's/^/check-analysis: clang-tidy: /' >&2
  status=1
fi

if ! cppcheck -q -j"$(nproc)" --enable=warning,performance,portability --std=c++20 --inline-suppr \
  -I src --suppressions-list=.cppcheck-suppressions --error-exitcode=1 \
  --template='{file}:{line}: {id}: {message}' src 2>"$build/cppcheck.log"; then
  sed 's/^/check-analysis: cppcheck: /' "$build/cppcheck.log" >&2
  status=1
fi

[ "$status" -eq 0 ] && echo "check-analysis: format, clang-tidy and cppcheck clean"
exit "$status"
