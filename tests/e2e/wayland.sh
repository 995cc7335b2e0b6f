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
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=weston.sh
. "$here/weston.sh"
needWeston dbus-daemon dbus-send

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

faults=()
for output in 1024x600 800x600; do
    width=${output%x*}
    height=${output#*x}
    startWeston "$output"

    ASAN_OPTIONS=detect_leaks=0 "$work/game/sujikko" >"$work/game-$output.log" 2>&1 &
    game=$!
    for panelOpen in no yes; do
        if [ "$panelOpen" = yes ]; then
            "$python" "$here/atspi.py" press 'きろくの　らんを　みる' Toggle ||
                fail "on $output the record box could not be toggled"
            sleep 1
        fi
        box=$(settledWindow "ぴよぱる！ すうじっこ") || fail "on $output no window showed in weston's scene graph"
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
    stopWeston
done
[ ${#faults[@]} -eq 0 ] || fail "not wholly on the screen: $(printf '%s; ' "${faults[@]}")"
echo "PASS: on 1024x600 and 800x600 under weston's panel the whole window shows, record panel closed and open"
