#!/usr/bin/env bash
# A full disk: the renderer writes onto a small tmpfs filled to the brim and must say "No
# space left on device", keep the old files, leave no temporary file and no part of a save
# set. Mounting needs root or a user namespace; where neither is allowed the test is skipped.
# Usage: fault-diskfull.sh [RENDERER]
set -euo pipefail
cd "$(dirname "$0")/.."
render=$(realpath "${1:-build/quillora-render}")
[ -x "$render" ] || { echo "fault-diskfull: no renderer at $render (build it first)"; exit 1; }

if [ "${QUILL_IN_TMPFS:-}" != 1 ]; then
  root=$(mktemp -d)
  trap 'umount "$root" 2>/dev/null || true; rm -rf "$root"' EXIT
  runner=()
  if [ "$(id -u)" -ne 0 ] || ! mount -t tmpfs -o size=2m tmpfs "$root" 2>/dev/null; then
    # Without root, a user namespace of its own may mount a tmpfs.
    if unshare --user --map-root-user --mount true 2>/dev/null; then
      runner=(unshare --user --map-root-user --mount)
    else
      echo "fault-diskfull: SKIPPED: this machine allows no tmpfs mount (neither root nor user namespaces)"
      exit 0
    fi
  fi
  if [ ${#runner[@]} -gt 0 ]; then
    QUILL_IN_TMPFS=1 "${runner[@]}" bash -c 'mount -t tmpfs -o size=2m tmpfs "$1" || exit 77; exec bash "$2" "$3" "$1"' \
      _ "$root" "$0" "$render" && exit 0
    code=$?
    [ $code -eq 77 ] && { echo "fault-diskfull: SKIPPED: the user namespace may not mount a tmpfs"; exit 0; }
    exit $code
  fi
  QUILL_IN_TMPFS=1 bash "$0" "$render" "$root"
  exit
fi

# Inside: $2 is the mounted tmpfs.
fs=$2
failures=0
fail() { echo "fault-diskfull: FAIL: $*"; failures=$((failures + 1)); }
settings=$(mktemp)
printf '[start]\r\nstyle=sine\r\n[sine]\r\nsteps=400\r\n' >"$settings"
mkdir -p "$fs/out" "$fs/tmp"
head -c 3000 /dev/urandom >"$fs/old"
cp "$fs/old" "$fs/out/picture.svg"
cp "$fs/old" "$fs/out/picture.png"
# Fill the disk to the last block.
dd if=/dev/zero of="$fs/filler" bs=4k 2>/dev/null || true

expect_full() {  # what; then the renderer's arguments
  local what=$1
  shift
  local err code=0
  err=$("$render" "$@" 2>&1 >/dev/null) || code=$?
  [ "$code" -eq 1 ] || fail "$what: exit $code, not 1"
  grep -q "No space left on device" <<<"$err" || fail "$what: the message does not say the disk is full: $err"
  [ -z "$(find "$fs" -name '.*.tmp')" ] || fail "$what: a temporary file was left"
  echo "fault-diskfull: $what: $err"
}

expect_full "--svg over a file" --settings "$settings" --svg "$fs/out/picture.svg"
cmp -s "$fs/out/picture.svg" "$fs/old" || fail "--svg: the old file was not kept"
expect_full "--png over a file" --settings "$settings" --png "$fs/out/picture.png"
cmp -s "$fs/out/picture.png" "$fs/old" || fail "--png: the old file was not kept"
expect_full "--save" --settings "$settings" --make-path circle --save --out "$fs/out"
[ "$(find "$fs/out" -type f | wc -l)" -eq 2 ] || fail "--save: part of the set was left: $(ls -A "$fs/out")"

# Room for the set's SVG document only: the path file fails after the document was written,
# and the save takes the document away again.
ref=$(mktemp -d)
"$render" --settings "$settings" --svg "$ref/a.svg" 2>/dev/null
pages=$((($(stat -c %s "$ref/a.svg") + 4095) / 4096))
rm -rf "$ref" "$fs/filler"
free=$(($(df --output=avail -B4096 "$fs" | tail -n 1)))
dd if=/dev/zero of="$fs/filler" bs=4k count=$((free - pages)) 2>/dev/null
expect_full "--save after its document" --settings "$settings" --make-path circle --save --out "$fs/out"
grep -q "\.curve" <<<"$(find "$fs/out" -type f)" && fail "--save: a path file was left"
[ "$(find "$fs/out" -type f | wc -l)" -eq 2 ] || fail "--save: part of the set was left: $(ls -A "$fs/out")"
dd if=/dev/zero of="$fs/filler2" bs=4k 2>/dev/null || true
TMPDIR="$fs/tmp" expect_full "the work folder's copy" --settings "$settings" --png "$(mktemp -u)"
[ -z "$(ls -A "$fs/tmp")" ] || fail "the work folder was left on the full disk"

rm -f "$settings"
[ "$failures" -eq 0 ] || { echo "fault-diskfull: $failures failures"; exit 1; }
echo "fault-diskfull: a full disk is reported, old files kept, nothing half-written"
