#!/usr/bin/env bash
# The real sujikko on one X screen split into two monitors of different sizes (RandR monitors, as
# two screens side by side give): dragged across the edge between them and back, with a window
# manager's title bar and without one, it settles at one size and is idle again; a monitor that
# shrinks under it brings the whole window back onto it.
# Usage: monitors.sh SUJIKKO CUE_FOLDER
# Exits 77 (skipped) where Xvfb or xrandr is missing.
set -euo pipefail
binary=$1
cues=$2

command -v xrandr >/dev/null || { echo "SKIP: xrandr is missing"; exit 77; }
SCREEN=2944x1080x24
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

cd "$(dirname "$cues")"
mkdir "$work/game"
cp "$binary" "$work/game/sujikko"
ticks=$(getconf CLK_TCK)

# Two monitors side by side: WIDTHxHEIGHT of the big one at the left, of the small one beside it.
monitors() {
    local big=$1 small=$2
    xrandr --delmonitor small >/dev/null 2>&1 || true
    bigMonitor "$big"
    xrandr --setmonitor small "${small%x*}/150x${small#*x}/100+${big%x*}+0" none >/dev/null
}
# The monitor at the left, WIDTHxHEIGHT, made again: one that exists is not resized in place.
bigMonitor() {
    xrandr --delmonitor big >/dev/null 2>&1 || true
    xrandr --setmonitor big "${1%x*}/300x${1#*x}/200+0+0" screen >/dev/null
}
cpuTicks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
# Waits up to 5 s until the window's size has stayed the same for half a second, and prints it.
settledSize() {
    local deadline=$((SECONDS + 5)) last= now same=0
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
faults=()
# After a drop: one size within a moment, and then no more than a tenth of a core over 2 s.
expectSettled() { # what
    local size start used
    size=$(settledSize) || faults+=("$1: the size never settles ($size)")
    start=$(cpuTicks)
    sleep 2
    used=$(($(cpuTicks) - start))
    echo "$1: ${size}, $((used * 1000 / ticks)) ms of CPU in the 2 s after"
    [ $((used * 10)) -le $((2 * ticks)) ] || faults+=("$1: $((used * 1000 / ticks)) ms of CPU in 2 s")
}
# Moves the window's client area to X Y in steps of 40 pixels, 50 a second: with a window manager
# by dragging its title bar with the pointer, else by moving the window itself.
drag() { # to X, to Y
    local x y steps i
    read -r x y < <(origin "$window")
    steps=$(((${1} - x) / 40))
    steps=${steps#-}
    [ "$steps" -gt 0 ] || steps=1
    if [ -n "$wm" ]; then
        xdotool mousemove $((x + 100)) $((y - 10)) mousedown 1
        for i in $(seq "$steps"); do
            xdotool mousemove $((x + 100 + (${1} - x) * i / steps)) $((y - 10 + (${2} - y) * i / steps))
            sleep 0.02
        done
        xdotool mouseup 1
    else
        for i in $(seq "$steps"); do
            xdotool windowmove "$window" $((x + (${1} - x) * i / steps)) $((y + (${2} - y) * i / steps))
            sleep 0.02
        done
    fi
}

for manager in none openbox; do
    [ "$manager" = openbox ] && startWindowManager
    for pair in 1280x1024,640x480 1920x1080,1024x600; do
        big=${pair%,*}
        small=${pair#*,}
        monitors "$big" "$small"
        "$work/game/sujikko" &
        game=$!
        window=$(findWindow '^ぴよぱる！ すうじっこ') || fail "no window appeared"
        what="$manager, $big beside $small"
        expectSettled "$what, at start"
        drag 100 100
        expectSettled "$what, on the big monitor"
        # Dropped across the edge, where the designed size has its centre on the small monitor
        # and the small monitor's size would have it on the big one; then wholly onto the small
        # one, back across the edge and home.
        drag $((${big%x*} - 300)) 40
        expectSettled "$what, dropped across the edge"
        drag $((${big%x*} + 20)) 40
        expectSettled "$what, dragged onto the small monitor"
        drag $((${big%x*} - 300)) 40
        expectSettled "$what, dragged back across the edge"
        drag 100 100
        expectSettled "$what, dragged back onto the big monitor"
        # The big monitor shrinks to the small one's size under the window.
        drag $((${small%x*} - 100)) $((${small#*x} - 100))
        bigMonitor "$small"
        expectSettled "$what, the monitor under it shrunk to $small"
        read -r x y < <(origin "$window")
        read -r w h < <(clientSize "$window" | tr x ' ')
        echo "$what: after the shrink the client area is at $x,$y (${w}x$h)"
        [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "${small%x*}" ] &&
            [ $((y + h)) -le "${small#*x}" ] ||
            faults+=("$what: after the shrink the window at $x,$y (${w}x$h) is off the $small monitor")
        kill -9 "$game"
        wait "$game" 2>/dev/null || true
        game=
    done
done
[ ${#faults[@]} -eq 0 ] || fail "$(printf '%s; ' "${faults[@]}")"
echo "PASS: dragged across two monitors of different sizes and back, with and without a window manager, the window settles and is idle; a shrinking monitor keeps it whole"
