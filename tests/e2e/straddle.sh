#!/usr/bin/env bash
# The real sujikko under a desktop scale (Qt's own factor of 1.25, 1.5 or 2, or per screen as a
# 150 % desktop writes it, or two screens of two scales) on one X screen split into a 1920x1200 and a 1024x600 monitor, the big
# one at the left or at the right: moved in one jump to straddle the two, and then wholly onto
# the big one, with a window manager's frame and without one, it settles at one size each time
# and is not resized again.
# Usage: straddle.sh SUJIKKO CUE_FOLDER
# Exits 77 (skipped) where Xvfb, xrandr or xev is missing.
set -euo pipefail
binary=$1
cues=$2

for tool in xrandr xev; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
SCREEN=2944x1200x24
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

cd "$(dirname "$cues")"
mkdir "$work/game"
cp "$binary" "$work/game/sujikko"

# The two monitors, the big one at the left or at the right of the small one.
monitors() { # left|right
    local big=0 small=1920
    [ "$1" = right ] && { big=1024; small=0; }
    xrandr --delmonitor small >/dev/null 2>&1 || true
    xrandr --delmonitor big >/dev/null 2>&1 || true
    xrandr --setmonitor big "1920/300x1200/200+$big+0" screen >/dev/null
    xrandr --setmonitor small "1024/150x600/100+$small+0" none >/dev/null
}
# Waits until the window's size has stayed the same for half a second, and prints it; a window
# resized without end never does, and is given up on after 10 s.
settledSize() {
    local deadline=$((SECONDS + 10)) last= now same=0
    while [ "$SECONDS" -lt "$deadline" ]; do
        now=$(clientSize "$window")
        if [ "$now" = "$last" ]; then
            same=$((same + 1))
            [ "$same" -ge 5 ] && { echo "$now"; return 0; }
        else
            same=0
        fi
        last=$now
        sleep 0.1
    done
    echo "$now, still changing"
    return 1
}
# The window's configure events over 2 s, each a resize or a move the window made of itself.
resizesOver2s() {
    xev -id "$window" -event structure >"$work/xev.log" 2>&1 &
    local watcher=$!
    sleep 2
    kill "$watcher" 2>/dev/null || true
    wait "$watcher" 2>/dev/null || true
    grep -c '^ConfigureNotify' "$work/xev.log" || true
}
cpuTicks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
faults=()
# After a jump: one size, and then not one resize while the window is left alone.
expectSettled() { # what
    local size start resizes
    size=$(settledSize) || faults+=("$1: the size never settles ($size)")
    start=$(cpuTicks)
    resizes=$(resizesOver2s)
    echo "$1: $size, $resizes configure events and $((($(cpuTicks) - start) * 1000 / $(getconf CLK_TCK))) ms of CPU in the 2 s after"
    [ "$resizes" -eq 0 ] || faults+=("$1: $resizes configure events in the 2 s after it settled")
}

for manager in none openbox; do
    [ "$manager" = openbox ] && startWindowManager
    # The last two are a laptop's screen at 150 % beside a monitor at 100 %, and the other way.
    for scale in QT_SCALE_FACTOR=1.25 QT_SCALE_FACTOR=1.5 QT_SCALE_FACTOR=2 \
        'QT_SCREEN_SCALE_FACTORS=big=1.5;small=1.5' 'QT_SCREEN_SCALE_FACTORS=big=1.5;small=1' \
        'QT_SCREEN_SCALE_FACTORS=big=1;small=1.5'; do
        for side in left right; do
            # The window manager's frame is the same on either side.
            [ "$manager" = openbox ] && [ "$side" = right ] && continue
            monitors "$side"
            env "$scale" "$work/game/sujikko" &
            game=$!
            window=$(findWindow '^ぴよぱる！ すうじっこ') || fail "no window appeared"
            what="$manager, $scale, big monitor at the $side"
            expectSettled "$what, at start"
            # The client area's corner 420 device pixels from the edge on the big monitor, where
            # the small one holds the centre of the window at its designed size; or, the big one
            # at the right, 600 from it on the small one.
            if [ "$side" = left ]; then
                xdotool windowmove "$window" 1500 40
            else
                xdotool windowmove "$window" 424 40
            fi
            expectSettled "$what, straddling the two"
            if [ "$side" = left ]; then
                xdotool windowmove "$window" 100 100
            else
                xdotool windowmove "$window" 1124 100
            fi
            expectSettled "$what, wholly on the big monitor"
            kill -9 "$game"
            wait "$game" 2>/dev/null || true
            game=
        done
    done
done
[ ${#faults[@]} -eq 0 ] || fail "$(printf '%s; ' "${faults[@]}")"
echo "PASS: under every desktop scale, moved to straddle two monitors and back onto one, the window settles at one size and is not resized again"
