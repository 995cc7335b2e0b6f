#!/usr/bin/env bash
# The real sujikko-kiroku on an X server of SCREEN's size with a window manager: the window and
# its frame lie within the screen, whatever the screen's size.
# Usage: SCREEN=800x600x24 kiroku-fits.sh SUJIKKO_KIROKU FIXTURE_FOLDER
# Exits 77 (skipped) where Xvfb cannot start.
set -euo pipefail
binary=$1
fixture=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"
startWindowManager
mkdir "$work/view"
cp "$binary" "$fixture/sujikko-history.tsv" "$work/view/"
LANG=C.UTF-8 "$work/view/sujikko-kiroku" &
game=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --class '^sujikko-kiroku$' | head -n 1) ||
    fail "no window appeared"
read -r screenWidth screenHeight < <(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x\([0-9]*\) .*/\1 \2/p')
inside=
for _ in $(seq 50); do
    info=$(xwininfo -id "$window")
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    width=$(sed -n 's/.*Width: *//p' <<<"$info")
    height=$(sed -n 's/.*Height: *//p' <<<"$info")
    # left, right, top, bottom
    read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
        sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\)/\1 \2 \3 \4/p')
    if [ -n "${bottom:-}" ] && [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] &&
        [ $((x + width + right)) -le "$screenWidth" ] &&
        [ $((y + height + bottom)) -le "$screenHeight" ]; then
        inside=1
        break
    fi
    sleep 0.1
done
[ -n "$inside" ] || fail "the window ${width}x${height}+${x}+${y} (frame $left $right $top $bottom) leaves the ${screenWidth}x${screenHeight} screen"
echo "PASS: on ${screenWidth}x${screenHeight} the window is ${width}x${height}+${x}+${y}, its frame within the screen"
