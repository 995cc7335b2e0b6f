# Shared by the end-to-end scripts that use the desktop's accessibility bus: the bus itself (as a
# desktop session starts it), its registry, and the real screen reader. Needs work and
# DBUS_SESSION_BUS_ADDRESS (common.sh, or a script's own bus); kills what it started on exit,
# after calling the script's cleanup.

for tool in /usr/libexec/at-spi-bus-launcher /usr/libexec/at-spi2-registryd; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
# The system's Python, which has the accessibility bindings, whatever else comes first in PATH.
python=/usr/bin/python3
# Found, not imported: importing it would already start an accessibility bus of its own.
"$python" -c 'import importlib.util, sys; sys.exit(importlib.util.find_spec("pyatspi") is None)' ||
    { echo "SKIP: python3-pyatspi is missing"; exit 77; }

accessPids=()
# The program first, then the screen reader, then the bus: each says goodbye to the one after it.
stopAccess() {
    local i pid
    [ -n "$game" ] && kill -9 "$game" 2>/dev/null || true
    for ((i = ${#accessPids[@]} - 1; i >= 0; i--)); do
        pid=${accessPids[i]}
        kill "$pid" 2>/dev/null || continue
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null || true
    done
}
# TRANSCRIPT, if set, is a file that receives what Orca heard and said, however the test ends.
trap '[ -z "${TRANSCRIPT:-}" ] || [ ! -f "$work/orca.log" ] || transcript >"$TRANSCRIPT"; stopAccess; cleanup' EXIT

# A home and runtime folder of the test's own: the screen reader keeps its settings there, and
# the accessibility bus its socket.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$HOME" && mkdir -m 700 -p "$XDG_RUNTIME_DIR"

# The accessibility bus, found by every client through the session bus.
startAccessibilityBus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/a11y-launcher.log" 2>&1 &
    accessPids+=($!)
    local address=
    for _ in $(seq 50); do
        address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ') && [ -n "$address" ] && break
        sleep 0.1
    done
    [ -n "$address" ] || fail "the accessibility bus did not start: $(cat "$work/a11y-launcher.log")"
    # On, as on a desktop whose assistive tools are in use: the toolkit then joins the bus.
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
        variant:boolean:true >/dev/null || fail "accessibility could not be turned on"
    # The registry, started by the bus when first asked for, as on a desktop; known by its pid.
    local pid=
    for _ in $(seq 50); do
        pid=$(dbus-send --bus="$address" --print-reply=literal --dest=org.freedesktop.DBus \
            /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID \
            string:org.a11y.atspi.Registry 2>/dev/null | awk '{print $2}') && [ -n "$pid" ] && break
        dbus-send --bus="$address" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.StartServiceByName string:org.a11y.atspi.Registry uint32:0 \
            >/dev/null 2>&1 || true
        sleep 0.1
    done
    if [ -n "$pid" ]; then
        accessPids+=("$pid")
        return 0
    fi
    fail "the accessibility registry did not start"
}

# Orca, with its debug log in $work/orca.log, which holds every line it speaks. No speech
# server: the lines are logged as they are handed to speech, and none is started or reached.
startOrca() {
    command -v orca >/dev/null || { echo "SKIP: orca is missing"; exit 77; }
    # Orca's own place for a user's additions to it: here, only that its log is written line by
    # line, so that the test reads each line as it is spoken.
    mkdir -p "$work/orca-prefs"
    printf 'import orca.debug\norca.debug.debugFile.reconfigure(line_buffering=True)\n' \
        >"$work/orca-prefs/orca-customizations.py"
    # Orca refuses to start beside another Orca of the same user anywhere on the machine (a
    # desktop's own, another test's); where it can, it runs with processes of its own to look at.
    local alone=()
    if unshare --pid --fork --mount-proc true 2>/dev/null; then
        alone=(unshare --pid --fork --mount-proc --kill-child)
    fi
    LANG=C.UTF-8 LC_ALL=C.UTF-8 SPEECHD_CMD=/bin/false SPEECHD_ADDRESS="unix_socket:$work/no-speech" \
        "${alone[@]}" orca --user-prefs="$work/orca-prefs" --debug-file="$work/orca.log" \
        >"$work/orca.out" 2>&1 &
    accessPids+=($!)
    for _ in $(seq 150); do
        # Orca 43 logs the first; later ones only say so.
        grep -q -a -E "ORCA: Startup complete|SPEECH OUTPUT: 'Screen reader on" "$work/orca.log" \
            2>/dev/null && return 0
        sleep 0.1
    done
    if grep -q 'Another screen reader process is already running' "$work/orca.out"; then
        echo "SKIP: another Orca of this user runs, and Orca refuses to start beside it"
        exit 77
    fi
    fail "Orca did not start: $(tail -n 20 "$work/orca.out" "$work/orca.log")"
}

# Each SPEECH OUTPUT entry of the log: the text, any voice, then the voice's settings (a list of
# them for a line of several parts).
speech="s/^[0-9:.]* - SPEECH OUTPUT: '\(.*\)'\( voice=[a-z]*\)\{0,1\} *\[\{0,1\}{'.*$"
# What Orca has spoken so far, one line each.
spoken() { sed -n "$speech/\1/p" "$work/orca.log"; }
# Waits up to $2 seconds for Orca to have spoken $1 (a fixed text) more than $3 times (default 0).
waitSpoken() {
    local deadline=$((SECONDS + $2)) count
    while [ "$SECONDS" -le "$deadline" ]; do
        count=$(spoken | grep -c -F -- "$1" || true)
        [ "$count" -gt "${3:-0}" ] && return 0
        sleep 0.05
    done
    return 1
}
# The keys Orca saw and the lines it spoke, in order: "key NAME" and "said TEXT" lines.
transcript() {
    sed -n -e "s/^vvvvv PROCESS ATSPI_KEY_PRESSED_EVENT: '\([^']*\)'.*/key \1/p" \
        -e "$speech/said \1/p" "$work/orca.log"
}
