#!/usr/bin/env bash
# Installs what is missing, builds QuIlLora and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUILL_BUILD_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target quillora quillora-render
exec ./build/quillora "$@"
