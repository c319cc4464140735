#!/usr/bin/env bash
# Re-renders the golden pictures of tests/data/golden from cases.txt. Run it only after a
# change that is meant to alter the pictures, and look at every picture before committing.
set -euo pipefail
cd "$(dirname "$0")/.."
render=${RENDER:-build/quillora-render}
dir=tests/data/golden
while IFS=$'\t' read -r name args; do
  case "$name" in ''|'#'*) continue ;; esac
  # shellcheck disable=SC2086
  set -- ${args//@/$dir/}
  "$render" "$@" --png "$dir/$name.png"
  echo "rendered $dir/$name.png"
done < "$dir/cases.txt"
