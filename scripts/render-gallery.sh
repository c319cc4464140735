#!/usr/bin/env bash
# Renders the README's gallery (docs/gallery/NAME.png) from the recipes of examples/:
# NAME.ini, with NAME.curve as the path when there is one. The pictures are remade byte for
# byte; the examples test checks that each file matches a fresh render. Each carries its
# recipe, which names the program's version: run this after changing the version.
set -euo pipefail
cd "$(dirname "$0")/.."
render=${RENDER:-build/quillora-render}
mkdir -p docs/gallery
for ini in examples/*.ini; do
  name=$(basename "$ini" .ini)
  args=(--settings "$ini")
  if [ -f "examples/$name.curve" ]; then args+=(--path "examples/$name.curve"); fi
  "$render" "${args[@]}" --png "docs/gallery/$name.png"
  echo "rendered docs/gallery/$name.png"
done
