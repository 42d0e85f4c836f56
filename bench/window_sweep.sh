#!/usr/bin/env bash
# The window sweep (check-levels --windows) at 1, 2, 4, 8 and all cores: wall time of the sweep
# and speed-up against one job.
# Usage: bench/window_sweep.sh [LEVELS, default every level]   (builds release first)
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-}
cmake --preset release >/dev/null
cmake --build --preset release -j4 --target nutrun >/dev/null
nutrun=build/release/src/app/nutrun
cores=$(nproc)

sweep() {  # seconds of the sweep with $1 jobs, from its summary line
    # A dead end or a level out of its band exits 1: the time is what is wanted here.
    { "$nutrun" check-levels --seeds 1 --windows --jobs "$1" ${levels:+--levels "$levels"} || true; } |
        sed -n 's/^check-levels: swept .* in \([0-9.]*\) s;.*/\1/p'
}
one=$(sweep 1)
echo "window sweep, ${levels:-every level}: 1 job ${one} s"
for jobs in 2 4 8 "$cores"; do
    t=$(sweep "$jobs")
    awk -v j="$jobs" -v t="$t" -v one="$one" 'BEGIN {
        s = one / t; printf "  %d jobs %.1f s: speed-up %.2f (%.0f%% of linear)\n", j, t, s, 100 * s / j }'
done
