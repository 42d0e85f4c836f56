#!/usr/bin/env bash
# check-levels at 1, 2, 4, 8 and all cores (wall time and speed-up against one job), then the soak:
# peak memory after 10 levels and after N, and levels per second on one core.
# Usage: bench/check_levels.sh [soak levels, default 1000]   (builds release first)
set -euo pipefail
cd "$(dirname "$0")/.."
soak=${1:-1000}
cmake --preset release >/dev/null
cmake --build --preset release -j4 --target nutrun >/dev/null
nutrun=build/release/src/app/nutrun
cores=$(nproc)

wall() {  # seconds of the check with $1 jobs, from its summary line
    "$nutrun" check-levels --jobs "$1" | sed -n 's/^check-levels: .* runs won in \([0-9.]*\) s.*/\1/p'
}
one=$(wall 1)
echo "check-levels, 5 seeds, every level: 1 job ${one} s"
for jobs in 2 4 8 "$cores"; do
    t=$(wall "$jobs")
    awk -v j="$jobs" -v t="$t" -v one="$one" 'BEGIN {
        s = one / t; printf "  %d jobs %.1f s: speed-up %.2f (%.0f%% of linear)\n", j, t, s, 100 * s / j }'
done
# The soak is one process: pin it to one core for levels per second on one core.
taskset -c 0 "$nutrun" check-levels --soak "$soak"
