#!/usr/bin/env bash
# The real sujikko-kiroku on a real Wayland compositor: weston's headless backend with its desktop
# shell, whose panel takes the top of the output, at 800x600, 1024x600 and 1920x1080. Where weston
# puts the window is read from its scene graph (its debug view); all of it must lie on the output
# and off the panel.
# Usage: kiroku-wayland.sh SUJIKKO_KIROKU FIXTURE_FOLDER
# Exits 77 (skipped) where weston, its headless backend, its debug client or the toolkit's Wayland
# plugin is missing, or weston cannot start.
set -euo pipefail
binary=$1
fixture=$2

skip() { echo "SKIP: $*"; exit 77; }
for tool in weston weston-debug dbus-daemon qtpaths6; do
    command -v "$tool" >/dev/null || skip "$tool is missing"
done
[ -e "$(qtpaths6 --plugin-dir)/platforms/libqwayland-generic.so" ] ||
    skip "the toolkit's Wayland plugin is missing (Debian package qt6-wayland)"

work=$(mktemp -d)
weston=
bus=
view=
cleanup() {
    [ -n "$view" ] && kill -9 "$view" 2>/dev/null || true
    [ -n "$weston" ] && kill "$weston" 2>/dev/null || true
    [ -n "$bus" ] && kill "$bus" 2>/dev/null || true
    [ -n "$weston" ] && wait "$weston" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

unset DISPLAY
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=session.sh
. "$here/session.sh"
startSessionBus
# A home and runtime folder of the test's own: the compositor keeps its socket there.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" && mkdir -m 700 -p "$XDG_RUNTIME_DIR"
mkdir "$work/view"
cp "$binary" "$fixture/sujikko-history.tsv" "$work/view/"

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
        now=$(viewBox "top-level window 'Sujikko: for parents'")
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
for output in 800x600 1024x600 1920x1080; do
    width=${output%x*}
    height=${output#*x}
    socket="weston-kiroku-$output"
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

    LANG=C.UTF-8 QT_QPA_PLATFORM=wayland ASAN_OPTIONS=detect_leaks=0 "$work/view/sujikko-kiroku" \
        >"$work/view-$output.log" 2>&1 &
    view=$!
    box=$(settledWindow) || fail "on $output no window showed in weston's scene graph: $(tail -n 5 "$work/view-$output.log")"
    read -r x0 y0 x1 y1 panel <<<"$box"
    echo "$output: the window's view is at ($x0, $y0) -> ($x1, $y1); the panel ends at $panel"
    if [ "$x0" -lt 0 ] || [ "$y0" -lt "$panel" ] || [ "$x1" -gt "$width" ] || [ "$y1" -gt "$height" ]; then
        faults+=("$output: ($x0, $y0) -> ($x1, $y1) is not inside (0, $panel) -> ($width, $height)")
    fi
    kill -9 "$view"
    wait "$view" 2>/dev/null || true
    view=
    kill "$weston"
    wait "$weston" 2>/dev/null || true
    weston=
done
[ ${#faults[@]} -eq 0 ] || fail "not wholly on the screen: $(printf '%s; ' "${faults[@]}")"
echo "PASS: on 800x600, 1024x600 and 1920x1080 under weston's panel the whole window shows"
