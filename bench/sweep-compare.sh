#!/usr/bin/env bash
# Many small pictures: a sweep of COUNT default pictures (600 x 600, the default settings with
# startMaxGreen stepped from 0 to COUNT - 1) by two builds of quillora-render, each on one job
# and on two, run in turn RUNS times (the order turns every round). Prints each sweep's wall
# time, the medians as pictures per second, the new build's rate over the old one's on one
# and on two jobs, whether every picture is the same bytes in all four sweeps, and the load.
#
#   bench/sweep-compare.sh OLD NEW [RUNS] [COUNT]
#
# OLD and NEW are quillora-render programs, or a commit of this repository (OLD only), which
# is then built in a temporary folder first (Release, the renderer alone). The sweeps write
# into a temporary folder on the disk of TMPDIR, each file synced as the renderer always does.
set -euo pipefail

if [[ $# -lt 2 ]]; then
    echo "usage: $0 OLD_RENDER|COMMIT NEW_RENDER [RUNS] [COUNT]" >&2
    exit 2
fi
runs=${3:-5}
count=${4:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/old-render.sh"
old_render "$1"
new=$(realpath "$2")
cd "$work"
# Both builds draw from the same settings file and path, whatever files lie beside them.
"$new" --dump-settings >default.ini
path_file=$("$new" --where | sed -n 's/^path file *//p')
path_args=()
if [[ -f $path_file ]]; then
    cp "$path_file" default.curve
    path_args=(--path default.curve)
fi

# One sweep into a fresh folder: its wall time in seconds.
measure() {
    local bin=$1 jobs=$2 dir=$3 start end
    rm -rf "$dir"
    start=$(date +%s.%N)
    "$bin" --settings default.ini "${path_args[@]}" --sweep "startMaxGreen=0:$((count - 1)):$count" \
        --jobs "$jobs" --quiet --out "$dir" >/dev/null 2>"$dir.err" ||
        { echo "$bin failed:" >&2; cat "$dir.err" >&2; exit 1; }
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", e - s }'
}


names=(old1 new1 old2 new2)
for n in "${names[@]}"; do : >"$n.txt"; done
echo "load before: $(uptime)"
echo "run  old 1 job   new 1 job   old 2 jobs  new 2 jobs   (wall, seconds, $count pictures)"
for ((i = 0; i < runs; i++)); do
    line=""
    for ((k = 0; k < 4; k++)); do
        n=${names[(k + i) % 4]}
        bin=$old
        [[ $n == new* ]] && bin=$new
        measure "$bin" "${n: -1}" "$n" >>"$n.txt"
    done
    for n in "${names[@]}"; do line+=$(printf '  %10s' "$(tail -n 1 "$n.txt")"); done
    printf '%3d%s\n' $((i + 1)) "$line"
done
declare -A rate
for n in "${names[@]}"; do
    rate[$n]=$(median <"$n.txt" | awk -v c="$count" '{ printf "%.1f", c / $1 }')
    echo "median $n: ${rate[$n]} pictures per second"
done
awk -v o1="${rate[old1]}" -v n1="${rate[new1]}" -v o2="${rate[old2]}" -v n2="${rate[new2]}" \
    'BEGIN { printf "new / old pictures per second:   one job %.2f   two jobs %.2f\n", n1 / o1, n2 / o2 }'
for n in new1 old2 new2; do
    for f in old1/*.png; do
        cmp -s "$f" "$n/${f#old1/}" || { echo "$n/${f#old1/}: DIFFERENT from $f" >&2; exit 1; }
    done
    echo "$n: every picture the bytes of old1's ($(ls old1/*.png | wc -l) pictures)"
done
echo "load after: $(uptime)"
