#!/usr/bin/env bash
# The whole renderer's heavy run (3000 x 3000, 200 steps, grain 200, limit 10, written as
# PNG): two builds of quillora-render, each on one thread and on two, run in turn RUNS times
# (the order turns every round). Prints each run's user + system CPU and wall time, the
# medians, the new build's one-thread times over the old one's, each build's one-thread wall
# time over its two-thread wall time, whether the PNG files are the same bytes, and the load.
#
#   bench/render-compare.sh OLD NEW [RUNS]
#
# OLD and NEW are quillora-render programs, or a commit of this repository (OLD only), which
# is then built in a temporary folder first (Release, the renderer alone).
set -euo pipefail

if [[ $# -lt 2 ]]; then
    echo "usage: $0 OLD_RENDER|COMMIT NEW_RENDER [RUNS]" >&2
    exit 2
fi
runs=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/old-render.sh"
old_render "$1"
new=$(realpath "$2")
cd "$work"
"$new" --size 3000x3000 --set steps=200 --set grainStart=200 --set grainEnd=200 --set limitStart=10 \
    --set limitEnd=10 --dump-settings >heavy.ini

# One run: "CPU WALL" in seconds (bash's own clock of the child).
measure() {
    local bin=$1 threads=$2 png=$3 t
    TIMEFORMAT='%U %S %R'
    t=$( { time "$bin" --settings heavy.ini --threads "$threads" --png "$png" >/dev/null 2>"$png.err"; } 2>&1 ) ||
        { echo "$bin failed:" >&2; cat "$png.err" >&2; exit 1; }
    awk '{ printf "%.3f %.3f\n", $1 + $2, $3 }' <<<"$t"
}


names=(old1 new1 old2 new2)
for n in "${names[@]}"; do : >"$n.txt"; done
echo "load before: $(uptime)"
echo "run  old 1 thread   new 1 thread   old 2 threads  new 2 threads   (cpu wall, seconds)"
for ((i = 0; i < runs; i++)); do
    line=""
    for ((k = 0; k < 4; k++)); do
        n=${names[(k + i) % 4]}
        bin=$old
        [[ $n == new* ]] && bin=$new
        measure "$bin" "${n: -1}" "$n.png" >>"$n.txt"
    done
    for n in "${names[@]}"; do line+=$(printf '  %13s' "$(tail -n 1 "$n.txt" | tr ' ' '/')"); done
    printf '%3d%s\n' $((i + 1)) "$line"
done
declare -A cpu wall
for n in "${names[@]}"; do
    cpu[$n]=$(cut -d' ' -f1 "$n.txt" | median)
    wall[$n]=$(cut -d' ' -f2 "$n.txt" | median)
    echo "median $n: cpu ${cpu[$n]} s, wall ${wall[$n]} s"
done
awk -v oc="${cpu[old1]}" -v nc="${cpu[new1]}" -v ow="${wall[old1]}" -v nw="${wall[new1]}" \
    'BEGIN { printf "one thread, new / old:   cpu %.2f   wall %.2f\n", nc / oc, nw / ow }'
awk -v o1="${wall[old1]}" -v o2="${wall[old2]}" -v n1="${wall[new1]}" -v n2="${wall[new2]}" \
    'BEGIN { printf "one thread over two (wall):   old %.2f   new %.2f\n", o1 / o2, n1 / n2 }'
for n in new1 old2 new2; do
    if cmp -s old1.png "$n.png"; then echo "$n.png: the bytes of old1.png"; else
        echo "$n.png: DIFFERENT from old1.png" >&2
        exit 1
    fi
done
echo "load after: $(uptime)"
