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
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=weston.sh
. "$here/weston.sh"
needWeston dbus-daemon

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
# shellcheck source=session.sh
. "$here/session.sh"
startSessionBus
# A home and runtime folder of the test's own: the compositor keeps its socket there.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" && mkdir -m 700 -p "$XDG_RUNTIME_DIR"
mkdir "$work/view"
cp "$binary" "$fixture/sujikko-history.tsv" "$work/view/"

faults=()
for output in 800x600 1024x600 1920x1080; do
    width=${output%x*}
    height=${output#*x}
    startWeston "$output"

    LANG=C.UTF-8 QT_QPA_PLATFORM=wayland ASAN_OPTIONS=detect_leaks=0 "$work/view/sujikko-kiroku" \
        >"$work/view-$output.log" 2>&1 &
    view=$!
    box=$(settledWindow "Sujikko: for parents") || fail "on $output no window showed in weston's scene graph: $(tail -n 5 "$work/view-$output.log")"
    read -r x0 y0 x1 y1 panel <<<"$box"
    echo "$output: the window's view is at ($x0, $y0) -> ($x1, $y1); the panel ends at $panel"
    if [ "$x0" -lt 0 ] || [ "$y0" -lt "$panel" ] || [ "$x1" -gt "$width" ] || [ "$y1" -gt "$height" ]; then
        faults+=("$output: ($x0, $y0) -> ($x1, $y1) is not inside (0, $panel) -> ($width, $height)")
    fi
    kill -9 "$view"
    wait "$view" 2>/dev/null || true
    view=
    stopWeston
done
[ ${#faults[@]} -eq 0 ] || fail "not wholly on the screen: $(printf '%s; ' "${faults[@]}")"
echo "PASS: on 800x600, 1024x600 and 1920x1080 under weston's panel the whole window shows"
