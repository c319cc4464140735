#!/usr/bin/env bash
# Start-up at a large size: two builds of quillora-render draw one step on a 3000 x 3000
# picture and write it as PNG, alternately, RUNS times each. Prints each run's user + system
# CPU and wall time, the medians, and the ratio new / old of both medians.
#
#   bench/startup-compare.sh OLD_RENDER NEW_RENDER [RUNS]
#
# OLD_RENDER is a build of the code to compare against (for example a detached worktree of
# an older commit, built with: cmake --build build --target quillora-render). The settings
# file is made by NEW_RENDER; both read the same one.
set -euo pipefail

if [[ $# -lt 2 ]]; then
    echo "usage: $0 OLD_RENDER NEW_RENDER [RUNS]" >&2
    exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
runs=${3:-5}
source "$(dirname "$0")/old-render.sh"  # median

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$new" --size 3000x3000 --set steps=1 --dump-settings >big.ini

# One run: "CPU WALL" in seconds (bash's own clock of the child, no extra program needed).
measure() {
    local bin=$1 png=$2 t
    TIMEFORMAT='%U %S %R'
    # Progress is shown only on a terminal, so none is drawn here.
    t=$( { time "$bin" --settings big.ini --png "$png" >/dev/null 2>"$png.err"; } 2>&1 ) ||
        { echo "$bin failed:" >&2; cat "$png.err" >&2; exit 1; }
    awk '{ printf "%.3f %.3f\n", $1 + $2, $3 }' <<<"$t"
}


: >old.txt
: >new.txt
echo "run  old cpu  old wall  new cpu  new wall  (seconds)"
for ((i = 1; i <= runs; i++)); do
    o=$(measure "$old" old.png)
    n=$(measure "$new" new.png)
    echo "$o" >>old.txt
    echo "$n" >>new.txt
    printf '%3d  %7s  %8s  %7s  %8s\n' "$i" $o $n
done

oc=$(cut -d' ' -f1 old.txt | median)
ow=$(cut -d' ' -f2 old.txt | median)
nc=$(cut -d' ' -f1 new.txt | median)
nw=$(cut -d' ' -f2 new.txt | median)
echo "median   old cpu $oc s, wall $ow s;  new cpu $nc s, wall $nw s"
awk -v oc="$oc" -v nc="$nc" -v ow="$ow" -v nw="$nw" \
    'BEGIN { printf "ratio new/old   cpu %.2f   wall %.2f\n", nc / oc, nw / ow }'

# The pixels must be the same (the recipe chunk may differ between versions).
if command -v identify >/dev/null; then
    if [[ $(identify -format '%#' old.png) == $(identify -format '%#' new.png) ]]; then
        echo "pixels: identical"
    else
        echo "pixels: DIFFERENT" >&2
        exit 1
    fi
fi
echo "load: $(uptime)"
