#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time: SECONDS per
# target (default 60). CI gives a short time; a nightly run gives a long one, such as 900.
# Each target starts from its seeds in fuzz/seeds, large generated seeds (hundreds of KB)
# and its dictionary, and any sanitizer report stops it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
CXX=clang++ CC=clang cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILL_FUZZ=ON \
  -DQUILL_BUILD_QT=OFF -DQUILL_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)"
large=build-fuzz/large-seeds
bash fuzz/make-large-seeds.sh "$large"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for target in build-fuzz/*_fuzz; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target")
  short=${name%_fuzz}
  corpus="build-fuzz/corpora/$name"
  mkdir -p "$corpus"
  dirs=("$corpus")
  for d in "fuzz/seeds/$short" "$large/$short"; do [ -d "$d" ] && dirs+=("$d"); done
  dict=""
  case $short in
    ini | studio_run) dict=fuzz/ini.dict ;;
    curve) dict=fuzz/curve.dict ;;
    recipe | history) dict=fuzz/recipe.dict ;;
    *) [ -f "fuzz/$short.dict" ] && dict="fuzz/$short.dict" ;;
  esac
  # A whole run starts the Studio, draws, saves (syncing each file) and draws frames: on
  # large inputs it makes only a few runs a second, so it gets small ones and explores.
  max_len=1048576
  [ "$short" = studio_run ] && max_len=4096
  echo "fuzz: $name for ${seconds}s"
  (cd build-fuzz && mkdir -p "artifacts/$name") 
  "$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=20 -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -artifact_prefix="build-fuzz/artifacts/$name/" -print_final_stats=1 \
    ${dict:+-dict="$dict"} "${dirs[@]}" 2>&1 | tail -n 5
done
echo "fuzz: all targets ran clean"
