#!/usr/bin/env bash
# Installs a built tree into a fresh prefix and uses it as a user would: the installed
# programs keep their settings and saves in an empty home (as an unprivileged user when run
# as root) and write nothing into the prefix; the installed window offers every example; a
# portable copy keeps its files beside itself; the desktop entry, the metainfo and the manual
# pages validate.
# Usage: scripts/check-install.sh [BUILD_DIR]   (default: build, already built)
set -euo pipefail
[ -n "${CHECK_INSTALL_TRACE:-}" ] && set -x
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
prefix=$work/prefix
home=$work/home
mkdir -p "$home"

fail() { echo "check-install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
app=io.github.quillora.quillora
for f in bin/quillora bin/quillora-render share/quillora/quillora-icon.ini \
         share/applications/$app.desktop share/metainfo/$app.metainfo.xml share/mime/packages/$app.xml \
         share/icons/hicolor/scalable/apps/$app.svg share/man/man1/quillora.1.gz share/man/man1/quillora-render.1.gz \
         share/bash-completion/completions/quillora-render share/doc/quillora/changelog.gz; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
for size in 16 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png
  [[ "$(file -b "$png")" == "PNG image data, $size x $size,"* ]] || fail "icon $size: $(file -b "$png")"
done

# An unprivileged user with an empty home, when we can be one.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$home"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
user_env=(env -i "PATH=/usr/bin:/bin" "HOME=$home" "LANG=C.UTF-8" "QT_QPA_PLATFORM=offscreen")
run() { "${as_user[@]}" "${user_env[@]}" "$@"; }
snapshot() { (cd "$prefix" && find . -printf '%p %s %T@ %m\n' | sort); }
before=$(snapshot)

where=$(run "$prefix/bin/quillora-render" --where)
grep -q "^why            installed" <<<"$where" || fail "the installed renderer is not in installed mode: $where"
grep -qxF "settings file  $home/.config/QuIlLora/quillora.ini" <<<"$where" || fail "settings file: $where"
grep -qxF "save folder    $home/Pictures/QuIlLora/" <<<"$where" || fail "save folder: $where"
grep -qxF "history folder $home/.local/share/QuIlLora/history/" <<<"$where" || fail "history folder: $where"

# The renderer reads the user's settings file and saves into the pictures folder.
run mkdir -p "$home/.config/QuIlLora"
printf '[start]\nstyle=tan\n[tan]\nsteps=2\ngrainStart=5\n' | run tee "$home/.config/QuIlLora/quillora.ini" >/dev/null
dumped=$(run "$prefix/bin/quillora-render" --dump-settings)
tr -d '\r' <<<"$dumped" | grep -qx 'style=tan' || fail "the user's settings were not read"
run "$prefix/bin/quillora-render" --make-path circle --save 2>/dev/null
for ext in svg curve ini; do
  ls "$home/Pictures/QuIlLora/"quillora*."$ext" >/dev/null 2>&1 || fail "no .$ext saved in the pictures folder"
done

# The window starts (and keeps running) in installed mode, offered a path file as the
# desktop would; it writes nothing at start-up.
printf -- '-1\n0\n1\n0.5\n' | run tee "$home/shape.curve" >/dev/null
status=0
run timeout 3 "$prefix/bin/quillora" "$home/shape.curve" >/dev/null 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "the installed window did not keep running (exit $status)"

# The installed window offers every shipped example, each with its gallery picture, in the
# browser of File > Open example... (its entries as the program builds them, printed by a hook
# for this check), and the menu command is enabled.
offered=$(run "$prefix/bin/quillora" --print-examples | sort)
shipped=$(for f in examples/*.ini; do basename "$f" .ini; done | sort)
[ -n "$shipped" ] && [ "$offered" = "$shipped" ] ||
  fail "File > Open example offers $(wc -l <<<"$offered") entries with pictures, not the $(wc -l <<<"$shipped") shipped: $offered"
run "$prefix/bin/quillora" --print-menus | grep -qx 'File > Open example...' ||
  fail "File > Open example... is not offered, or disabled"

# Under Xvfb, a click on the picture draws; the run stores the settings in the user's folder.
run rm -f "$home/.config/QuIlLora/quillora.ini"
cat >"$work/click.sh" <<'CLICK'
#!/usr/bin/env bash
# Runs inside xvfb-run: start the window, click the middle of its picture, photograph it.
set -eu
"$1" >/dev/null 2>&1 &
window=$!
for _ in $(seq 50); do
  geometry=$(xwininfo -root -tree | sed -n 's/.*"QuIlLora": ("quillora".* \([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\) .*/\3 \4/p')
  [ -n "$geometry" ] && break
  sleep 0.1
done
set -- $geometry
sleep 1
python3 - "$(($1 + 300))" "$(($2 + 330))" <<'PY'
import ctypes, sys, time
x11, xtst = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
display = ctypes.c_void_p(x11.XOpenDisplay(None))
xtst.XTestFakeMotionEvent(display, -1, int(sys.argv[1]), int(sys.argv[2]), 0)
x11.XFlush(display); time.sleep(0.2)
for pressed in (1, 0):
    xtst.XTestFakeButtonEvent(display, 1, pressed, 0); x11.XFlush(display); time.sleep(0.1)
x11.XCloseDisplay(display)
PY
sleep 3
import -window root -crop "600x500+$1+$(($2 + 50))" "$HOME/picture.png"
kill $window
CLICK
chmod 755 "$work/click.sh"
run env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x1024x24" "$work/click.sh" "$prefix/bin/quillora"
[ -f "$home/.config/QuIlLora/quillora.ini" ] || fail "a click on the installed window's picture stored no settings"
mean=$(convert "$home/picture.png" -format '%[fx:mean]' info:)
awk -v m="$mean" 'BEGIN { exit !(m < 0.999) }' || fail "a click on the installed window's picture drew nothing"
# The run is kept in the history, in the user's data folder.
ls "$home/.local/share/QuIlLora/history/"0*_*.png >/dev/null 2>&1 ||
  fail "the installed window's run is not in ~/.local/share/QuIlLora/history/"

# Root running the installed program writes nothing into the prefix either.
mkdir -p "$work/roothome"
env -i "PATH=/usr/bin:/bin" "HOME=$work/roothome" "$prefix/bin/quillora-render" --save 2>/dev/null
ls "$work/roothome/Pictures/QuIlLora/"quillora*.svg >/dev/null 2>&1 || fail "root's save is not in root's pictures folder"
[ "$(snapshot)" = "$before" ] || fail "something was written into the prefix: $(diff <(echo "$before") <(snapshot) || true)"

# A portable copy keeps its files beside itself.
mkdir -p "$work/portable"
cp "$prefix/bin/quillora-render" "$work/portable/"
grep -q "^why            portable" <<<"$("$work/portable/quillora-render" --where)" || fail "a copy of its own is not portable"
env -i "PATH=/usr/bin:/bin" "HOME=$work/roothome" "$work/portable/quillora-render" --save 2>/dev/null
ls "$work/portable/"quillora*.svg >/dev/null 2>&1 || fail "the portable copy did not save beside itself"

desktop-file-validate "$prefix/share/applications/$app.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app.metainfo.xml"
for page in "$prefix"/share/man/man1/*.1.gz; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
echo "check-install: installed, portable and root runs behave; desktop entry, metainfo and manual pages are clean"
