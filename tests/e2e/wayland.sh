#!/usr/bin/env bash
# The real sujikko on a real Wayland compositor: weston's headless backend with its desktop shell,
# whose panel takes the top of the output, at 1024x600 and at 800x600. Where weston puts the
# window is read from its scene graph (its debug view). Every part of the window must lie on the
# output and off the panel, as it opens and with the record panel open (opened as an assistive
# tool does, through the accessibility bus: a headless compositor has no pointer or keyboard).
# Usage: wayland.sh SUJIKKO CUE_FOLDER
# SHOTS, if set, is a folder that keeps the scene graphs and screenshots. Exits 77 (skipped) where weston, its
# headless backend, its debug client or the toolkit's Wayland plugin is missing, or weston
# cannot start.
set -euo pipefail
binary=$1
cues=$2

skip() { echo "SKIP: $*"; exit 77; }
for tool in weston weston-debug dbus-daemon dbus-send qtpaths6; do
    command -v "$tool" >/dev/null || skip "$tool is missing"
done
[ -e "$(qtpaths6 --plugin-dir)/platforms/libqwayland-generic.so" ] ||
    skip "the toolkit's Wayland plugin is missing (Debian package qt6-wayland)"

work=$(mktemp -d)
weston=
bus=
game=
cleanup() {
    [ -n "$game" ] && kill -9 "$game" 2>/dev/null || true
    [ -n "$weston" ] && kill "$weston" 2>/dev/null || true
    [ -n "$bus" ] && kill "$bus" 2>/dev/null || true
    [ -n "$weston" ] && wait "$weston" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# No X server: the program must find the compositor alone.
unset DISPLAY
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=session.sh
. "$here/session.sh"
noSound
startSessionBus
# shellcheck source=access.sh
. "$here/access.sh"
startAccessibilityBus

cd "$(dirname "$cues")"
mkdir "$work/game"
cp "$binary" "$work/game/sujikko"

# The scene graph's box of the view described by the line matching $1, as "X0 Y0 X1 Y1".
viewBox() {
    grep -A1 -F -- "$1" "$work/scene" | sed -n 's/.*position: (\(-\{0,1\}[0-9]*\), \(-\{0,1\}[0-9]*\)) -> (\(-\{0,1\}[0-9]*\), \(-\{0,1\}[0-9]*\)).*/\1 \2 \3 \4/p' | head -n 1
}
# Waits up to 10 s for the scene graph to show the window at one place twice running; prints
# "X0 Y0 X1 Y1" of the window's view, then the panel's bottom edge.
settledWindow() {
    local deadline=$((SECONDS + 10)) last= now
    while [ "$SECONDS" -lt "$deadline" ]; do
        timeout 5 weston-debug scene-graph >"$work/scene" 2>/dev/null || true
        now=$(viewBox "top-level window 'ぴよぱる！ すうじっこ")
        if [ -n "$now" ] && [ "$now" = "$last" ]; then
            read -r _ _ _ panel < <(viewBox "panel for output")
            echo "$now $panel"
            return 0
        fi
        last=$now
        sleep 0.3
    done
    return 1
}

faults=()
for output in 1024x600 800x600; do
    width=${output%x*}
    height=${output#*x}
    socket="weston-$output"
    weston --backend=headless-backend.so --width="$width" --height="$height" --use-pixman \
        --shell=desktop-shell.so --debug --idle-time=0 --socket="$socket" \
        --log="$work/weston-$output.log" >/dev/null 2>&1 &
    weston=$!
    for _ in $(seq 100); do
        WAYLAND_DISPLAY=$socket timeout 5 weston-debug scene-graph 2>/dev/null |
            grep -q 'panel for output' && break
        kill -0 "$weston" 2>/dev/null || skip "weston cannot start here: $(tail -n 5 "$work/weston-$output.log")"
        sleep 0.1
    done
    export WAYLAND_DISPLAY=$socket
    weston-debug scene-graph 2>/dev/null | grep -q 'panel for output' ||
        skip "weston started but shows no desktop-shell panel: $(tail -n 5 "$work/weston-$output.log")"

    ASAN_OPTIONS=detect_leaks=0 "$work/game/sujikko" >"$work/game-$output.log" 2>&1 &
    game=$!
    for panelOpen in no yes; do
        if [ "$panelOpen" = yes ]; then
            "$python" "$here/atspi.py" press 'きろくの　らんを　みる' Toggle ||
                fail "on $output the record box could not be toggled"
            sleep 1
        fi
        box=$(settledWindow) || fail "on $output no window showed in weston's scene graph"
        read -r x0 y0 x1 y1 panel <<<"$box"
        if [ -n "${SHOTS:-}" ]; then
            cp "$work/scene" "$SHOTS/scene-$output-panel-$panelOpen.txt"
            (cd "$work" && rm -f wayland-screenshot*.png && timeout 5 weston-screenshooter &&
                mv wayland-screenshot*.png "$SHOTS/wayland-$output-panel-$panelOpen.png") \
                >/dev/null 2>&1 || true
        fi
        echo "$output, record panel $panelOpen: the window's view is at ($x0, $y0) -> ($x1, $y1); the panel ends at $panel"
        # The panel's Erase shows exactly while the panel is open.
        status=0
        "$python" "$here/atspi.py" showing 'けす' || status=$?
        if [ "$status" = 1 ]; then
            fail "on $output Erase is not in the accessible tree"
        elif [ "$status" = 0 ] && [ "$panelOpen" = no ]; then
            faults+=("$output: the record panel shows before it was opened")
        elif [ "$status" = 2 ] && [ "$panelOpen" = yes ]; then
            faults+=("$output: the record panel did not open")
        fi
        if [ "$x0" -lt 0 ] || [ "$y0" -lt "$panel" ] || [ "$x1" -gt "$width" ] || [ "$y1" -gt "$height" ]; then
            faults+=("$output, record panel $panelOpen: ($x0, $y0) -> ($x1, $y1) is not inside (0, $panel) -> ($width, $height)")
        fi
    done
    kill -9 "$game"
    wait "$game" 2>/dev/null || true
    game=
    kill "$weston"
    wait "$weston" 2>/dev/null || true
    weston=
done
[ ${#faults[@]} -eq 0 ] || fail "not wholly on the screen: $(printf '%s; ' "${faults[@]}")"
echo "PASS: on 1024x600 and 800x600 under weston's panel the whole window shows, record panel closed and open"
