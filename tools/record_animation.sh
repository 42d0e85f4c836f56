#!/bin/sh
# Makes the README's moving picture (docs/tutorial.gif): the program plays the tutorial by
# itself from a new save, headless with the renderer offscreen, and each frame of the picture is
# the program's own screenshot at that moment of the same seeded run (runs are deterministic,
# so run k stops at frame k). ImageMagick joins them into a GIF.
#
#   tools/record_animation.sh [NUTRUN] [OUT]     (defaults: build/release/src/app/nutrun,
#                                                 docs/tutorial.gif)
# Needs ImageMagick (convert) and a display or EGL for the offscreen renderer, like --render.
set -eu
cd "$(dirname "$0")/.."
nutrun=${1:-build/release/src/app/nutrun}
out=${2:-docs/tutorial.gif}
fps=8            # pictures per second of play
seconds=13       # the start window to the win window
size=270x480     # small: the GIF stays well under 2 MB
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

frames=$((fps * seconds))
i=1
while [ "$i" -le "$frames" ]; do
    echo "$i"
    i=$((i + 1))
done | xargs -P "${JOBS:-4}" -I{} sh -c '
    t=$(awk "BEGIN { printf \"%.4f\", {} / $0 }")
    "$1" --headless --render --window "$2" --seconds "$t" --autoplay \
         --data-dir "$3/data{}" --screenshot "$(printf "%s/frame%04d.png" "$3" {})" >/dev/null
    rm -rf "$3/data{}"' "$fps" "$nutrun" "$size" "$work"

# 100 / fps hundredths of a second per picture; a pause on the last one before it loops.
convert -delay $((100 / fps)) "$work"/frame*.png -delay 150 "$(ls "$work"/frame*.png | tail -1)" \
        -layers Optimize -colors 96 -loop 0 "$out"
ls -l "$out"
