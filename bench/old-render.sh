# Sourced by the compare scripts. `median` prints the median of the numbers on its input, one
# a line. `old_render` sets `old` to the renderer to compare against, given as a
# quillora-render program or a commit of this repository, which is then built (Release, the
# renderer alone) in "$work", the caller's temporary folder.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

old_render() {
    if [[ -x $1 && ! -d $1 ]]; then
        old=$(realpath "$1")
        return
    fi
    local repo
    repo=$(git -C "$(dirname "${BASH_SOURCE[0]}")" rev-parse --show-toplevel)
    echo "building $1 in $work/old-src ..."
    mkdir -p "$work/old-src"
    git -C "$repo" archive "$1" | tar -x -C "$work/old-src"
    cmake -S "$work/old-src" -B "$work/old-build" -DCMAKE_BUILD_TYPE=Release -DQUILL_BUILD_QT=OFF \
        -DQUILL_BUILD_BENCH=OFF -DBUILD_TESTING=OFF >"$work/old-build.log" 2>&1
    cmake --build "$work/old-build" -j"$(nproc)" --target quillora-render >>"$work/old-build.log" 2>&1 ||
        { tail -20 "$work/old-build.log" >&2; exit 1; }
    old="$work/old-build/quillora-render"
}
