#!/usr/bin/env bash
# Kills the renderer at random moments while it writes (--save, --frames, --svg and --png
# over existing files) and checks what a crash may leave: every file under a final name is
# whole (byte for byte a complete run's, or the old file), a SIGTERM leaves no temporary
# file, no work folder and no part of a save's set, and runs that end normally leave neither
# either. A sweep's runs and ffmpeg never outlive a killed renderer, and the pictures its
# batches put in place are whole. Then 40 SIGKILLs during --save into one folder, after
# which the next --save leaves no temporary file there.
# Usage: fault-kill.sh [KILLS per mode, default 25] [SECONDS per mode, default 45] [RENDERER]
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-25}
budget=${2:-45}
render=$(realpath "${3:-build/quillora-render}")
[ -x "$render" ] || { echo "fault-kill: no renderer at $render (build it first)"; exit 1; }

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export TMPDIR="$root/tmp"
mkdir -p "$TMPDIR"
settings="$root/quillora.ini"
printf '; kept as it is\r\n[start]\r\nstyle=sine\r\n[sine]\r\nsteps=900\r\nAnimationNumberOfFrames=4\r\n[mine]\r\nx=1\r\n' >"$settings"
cp "$settings" "$root/settings.orig"
failures=0
fail() { echo "fault-kill: FAIL: $*"; failures=$((failures + 1)); }

args_for() {  # mode out-folder
  case $1 in
    save) echo --settings "$settings" --make-path circle --save --out "$2" ;;
    frames) echo --settings "$settings" --frames --out "$2" ;;
    svg) echo --settings "$settings" --svg "$2/picture.svg" ;;
    png) echo --settings "$settings" --png "$2/picture.png" ;;
  esac
}

# The files under final names in a folder, sorted (the stamps sort as the saves were made).
finals() { find "$1" -maxdepth 1 -type f ! -name '.*' -printf '%f\n' | LC_ALL=C sort; }
temps() { find "$1" -maxdepth 1 -name '.*.tmp' | wc -l; }

# A run that ends normally, as the reference: its files are what every complete file is.
reference() {  # mode
  local ref="$root/ref-$1"
  mkdir -p "$ref"
  local start end
  start=$(date +%s%N)
  # shellcheck disable=SC2046
  "$render" $(args_for "$1" "$ref") >/dev/null 2>&1 || { fail "$1: the reference run failed"; return; }
  end=$(date +%s%N)
  duration_ms=$(((end - start) / 1000000))
  [ "$(temps "$ref")" -eq 0 ] || fail "$1: a normal run left a temporary file"
  [ -z "$(ls -A "$TMPDIR")" ] || fail "$1: a normal run left its work folder"
  cmp -s "$settings" "$root/settings.orig" || fail "$1: the settings file changed"
}

# Every final file of a killed run is the reference's file of the same place, or the old file.
check_out() {  # mode out-folder
  local ref="$root/ref-$1" out=$2 f ext i
  for f in picture.svg picture.png; do
    [ -e "$out/$f" ] || continue
    cmp -s "$out/$f" "$ref/$f" || cmp -s "$out/$f" "$root/old" || fail "$1: $f is cut off"
  done
  # The i-th saved file of an extension is the reference's i-th (the stamps sort in order).
  for ext in svg curve ini; do
    mapfile -t got < <(finals "$out" | grep "\.$ext\$" | grep -v '^picture\.')
    mapfile -t want < <(finals "$ref" | grep "\.$ext\$" | grep -v '^picture\.')
    for i in "${!got[@]}"; do
      if [ "$i" -ge "${#want[@]}" ] || ! cmp -s "$out/${got[$i]}" "$ref/${want[$i]}"; then
        fail "$1: ${got[$i]} is not a complete file"
      fi
    done
  done
}

total_kills=0
half_sets=0
for mode in save frames svg png; do
  reference "$mode"
  window_ms=$((duration_ms + duration_ms / 5 + 20))
  deadline=$(($(date +%s) + budget))
  n=0
  while [ $n -lt "$kills" ] && [ "$(date +%s)" -lt "$deadline" ]; do
    out="$root/out"
    rm -rf "$out" && mkdir -p "$out"
    head -c 5000 /dev/urandom >"$root/old"
    cp "$root/old" "$out/picture.svg"
    cp "$root/old" "$out/picture.png"
    [ "$mode" = svg ] && rm "$out/picture.png"
    [ "$mode" = png ] && rm "$out/picture.svg"
    if [ $((n % 2)) -eq 0 ]; then sig=KILL; else sig=TERM; fi
    # shellcheck disable=SC2046
    "$render" $(args_for "$mode" "$out") >/dev/null 2>&1 &
    pid=$!
    sleep "$(awk -v w="$window_ms" -v r="$RANDOM" 'BEGIN { printf "%.3f", w * r / 32768 / 1000 }')"
    kill -s "$sig" "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    check_out "$mode" "$out"
    # A save's set is whole or absent: as many path files and snapshots as SVG files (after a
    # SIGKILL, except within the renames, which are counted rather than failed).
    if [ "$mode" = save ]; then
      sets=$(finals "$out" | { grep -v '^picture\.' || true; } | sed 's/\.[a-z]*$//' | sort | uniq -c | awk '$1 != 3' | wc -l)
      if [ "$sets" -ne 0 ]; then
        if [ "$sig" = TERM ]; then fail "save: SIGTERM left part of a set"; else half_sets=$((half_sets + 1)); fi
      fi
    fi
    if [ "$sig" = TERM ]; then
      [ "$(temps "$out")" -eq 0 ] || fail "$mode: SIGTERM left a temporary file"
      [ -z "$(ls -A "$TMPDIR")" ] || fail "$mode: SIGTERM left the work folder"
    fi
    # A SIGKILL cannot be caught: what it leaves is cleared before the next run.
    rm -rf "${TMPDIR:?}"/*
    cmp -s "$settings" "$root/settings.orig" || fail "$mode: the settings file changed"
    n=$((n + 1))
  done
  total_kills=$((total_kills + n))
  echo "fault-kill: $mode: $n kills (a run takes ${duration_ms} ms)"
  [ "$mode" = save ] && save_ms=$duration_ms
done

echo "fault-kill: save: $half_sets SIGKILLs left part of a set (only within the renames)"

# Processes the renderer starts end with it: a sweep's runs and ffmpeg, after a SIGKILL or a
# SIGTERM at any moment. ffmpeg is a stand-in that notes its process and waits.
mkdir -p "$root/bin"
printf '#!/bin/sh\necho $$ >>"%s/ffmpeg-pids"\nexec sleep 60\n' "$root" >"$root/bin/ffmpeg"
chmod +x "$root/bin/ffmpeg"
outlived() {  # what: the processes still there 3 s after the renderer ended
  local left=0 _
  for _ in $(seq 30); do
    left=0
    if [ "$1" = sweep ]; then
      left=$(pgrep -f -- "$root/sweep/" | wc -l || true)
    else
      while read -r p; do kill -0 "$p" 2>/dev/null && left=$((left + 1)); done <"$root/ffmpeg-pids"
    fi
    [ "$left" -eq 0 ] && break
    sleep 0.1
  done
  echo "$left"
}
for what in sweep video; do
  for n in $(seq 6); do
    if [ $((n % 2)) -eq 0 ]; then sig=KILL; else sig=TERM; fi
    rm -rf "$root/sweep" "$root/video" && mkdir -p "$root/video" && : >"$root/ffmpeg-pids"
    if [ "$what" = sweep ]; then
      "$render" --settings "$settings" --sweep tbSteps=200:900:100 --jobs 2 --out "$root/sweep" >/dev/null 2>&1 &
      pid=$!
      sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", 0.2 + 1.5 * r / 32768 }')"
    else
      PATH="$root/bin:$PATH" "$render" --settings "$settings" --frames --video "$root/video/v.mp4" \
        --out "$root/video" >/dev/null 2>&1 &
      pid=$!
      sleep "$(awk -v w="$save_ms" -v r="$RANDOM" 'BEGIN { printf "%.3f", (w * 1.5 + 500) * r / 32768 / 1000 }')"
    fi
    kill -s "$sig" "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    left=$(outlived "$what")
    [ "$left" -eq 0 ] || fail "$what: $left processes outlived a SIG$sig to the renderer"
    if [ "$sig" = TERM ]; then
      [ "$(find "$root/sweep" "$root/video" -name '.*.tmp' 2>/dev/null | wc -l)" -eq 0 ] ||
        fail "$what: SIGTERM left a temporary file"
    fi
    # A sweep's batches put each picture in place whole: every one there ends with its IEND.
    if [ "$what" = sweep ]; then
      for f in "$root"/sweep/*.png; do
        [ -e "$f" ] || continue
        [ "$(tail -c 8 "$f" | od -An -tx1 | tr -d ' \n')" = 49454e44ae426082 ] ||
          fail "sweep: $(basename "$f") is cut off after a SIG$sig"
      done
    fi
    rm -rf "${TMPDIR:?}"/*
  done
  echo "fault-kill: $what: 6 kills, no process outlived the renderer"
done

# SIGKILLs during --save into one output folder leave temporary files there; the next save
# removes every one of them (and nothing else).
out="$root/piled"
rm -rf "$out" && mkdir -p "$out"
echo "not ours" >"$out/.holiday.jpg.AbCdEf12.tmp"
leaving=0
for _ in $(seq 40); do
  # shellcheck disable=SC2046
  "$render" $(args_for save "$out") >/dev/null 2>&1 &
  pid=$!
  # Late in the run, where the files are written.
  sleep "$(awk -v w="$save_ms" -v r="$RANDOM" 'BEGIN { printf "%.3f", w * (0.5 + 0.7 * r / 32768) / 1000 }')"
  kill -s KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "${TMPDIR:?}"/*
  # Each save also takes what the kills before it left, so count the kills that left one.
  [ "$(temps "$out")" -gt 1 ] && leaving=$((leaving + 1))
done
left=$(($(temps "$out") - 1))
# shellcheck disable=SC2046
"$render" $(args_for save "$out") >/dev/null 2>&1 || fail "save: the save after the kills failed"
stayed=$(($(temps "$out") - 1))
[ -f "$out/.holiday.jpg.AbCdEf12.tmp" ] || { fail "save: a file of another name was removed"; stayed=$((stayed + 1)); }
if [ "$stayed" -eq 0 ]; then
  echo "fault-kill: save: $leaving of 40 kills left temporary files, $left at the end; the next save removed them"
else
  fail "save: $leaving of 40 kills left temporary files, $left at the end; $stayed stayed after the next save"
fi

[ "$failures" -eq 0 ] || { echo "fault-kill: $failures failures"; exit 1; }
echo "fault-kill: $total_kills kills, no file cut off, no temporary file or work folder left"
