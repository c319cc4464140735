#!/usr/bin/env bash
# Remakes docs/screenshot.png: the window after a default run, with its File menu open, on a
# virtual screen (Xvfb). Keys are sent through the XTest extension (python3 + libXtst);
# xwininfo finds the window.
#   scripts/screenshot.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
program="$PWD/$build/quillora"
[ -x "$program" ] || { echo "screenshot: build the window first ($program)" >&2; exit 1; }

# A program folder of its own, so the window starts from the defaults.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/quillora"
out="$PWD/docs/screenshot.png"

xvfb-run -a -s "-screen 0 830x720x24" bash -c '
  set -e
  "$1/quillora" &
  pid=$!
  keys() {
    python3 - "$@" <<"PY"
import ctypes, sys, time
x = ctypes.cdll.LoadLibrary("libX11.so.6")
t = ctypes.cdll.LoadLibrary("libXtst.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
d = ctypes.c_void_p(x.XOpenDisplay(None))
def code(name):
    return x.XKeysymToKeycode(d, x.XStringToKeysym(name.encode()))
# Without a window manager the keyboard follows the pointer: put it over the picture.
t.XTestFakeMotionEvent(d, -1, 300, 300, 0)
for chord in sys.argv[1:]:
    if chord == "click":  # the left button: a click on the picture draws, and activates the window
        for pressed in (True, False):
            t.XTestFakeButtonEvent(d, 1, pressed, 0)
            x.XFlush(d)
            time.sleep(0.1)
        time.sleep(0.5)
        continue
    names = chord.split("+")
    for n in names:
        t.XTestFakeKeyEvent(d, code(n), True, 0)
    for n in reversed(names):
        t.XTestFakeKeyEvent(d, code(n), False, 0)
    x.XFlush(d)
    time.sleep(0.5)
PY
  }
  sleep 3
  keys click       # Draw: the default run
  sleep 6
  keys Alt_L+f     # open the File menu
  sleep 1
  # The window and its open menu (a window of its own), cut from the screen.
  geometry=$(xwininfo -name QuIlLora | awk "/Absolute upper-left X/{x=\$4} /Absolute upper-left Y/{y=\$4}
    /Width:/{w=\$2} /Height:/{h=\$2} END{print w \"x\" h \"+\" x \"+\" y}")
  import -window root -crop "$geometry" +repage "$2"
  kill $pid
' _ "$work" "$out"
echo "screenshot: wrote $out"
