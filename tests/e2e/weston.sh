# A real Wayland compositor for an end-to-end script: weston's headless backend with its desktop
# shell, whose panel takes the top of the output, and where it puts a window, read from its scene
# graph (its debug view). Expects work (a temporary folder), skip and fail; sets weston (the
# compositor's pid, for the script to end) and WAYLAND_DISPLAY.

# Skips where weston, its debug client, the tools in $@ or the toolkit's Wayland plugin are missing.
needWeston() {
    local tool
    for tool in weston weston-debug qtpaths6 "$@"; do
        command -v "$tool" >/dev/null || skip "$tool is missing"
    done
    [ -e "$(qtpaths6 --plugin-dir)/platforms/libqwayland-generic.so" ] ||
        skip "the toolkit's Wayland plugin is missing (Debian package qt6-wayland)"
}

# Starts weston on an output of WIDTHxHEIGHT, on a socket of that name, and waits for its panel;
# skips where weston cannot start here.
startWeston() { # WIDTHxHEIGHT
    local output=$1 socket="weston-$1-$$"
    weston --backend=headless-backend.so --width="${output%x*}" --height="${output#*x}" --use-pixman \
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
}

stopWeston() {
    kill "$weston"
    wait "$weston" 2>/dev/null || true
    weston=
}

# The scene graph's box of the view described by the line matching $1, as "X0 Y0 X1 Y1".
viewBox() {
    grep -A1 -F -- "$1" "$work/scene" | sed -n 's/.*position: (\(-\{0,1\}[0-9]*\), \(-\{0,1\}[0-9]*\)) -> (\(-\{0,1\}[0-9]*\), \(-\{0,1\}[0-9]*\)).*/\1 \2 \3 \4/p' | head -n 1
}

# Waits up to 10 s for the scene graph to show the top-level window whose title begins with
# $1 at one place twice running; prints "X0 Y0 X1 Y1" of the window's view, then the panel's
# bottom edge.
settledWindow() { # TITLE
    local deadline=$((SECONDS + 10)) last= now
    while [ "$SECONDS" -lt "$deadline" ]; do
        timeout 5 weston-debug scene-graph >"$work/scene" 2>/dev/null || true
        now=$(viewBox "top-level window '$1")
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
