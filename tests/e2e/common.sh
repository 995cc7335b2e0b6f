# Shared by the end-to-end scripts: a private X server and session bus, and checks of the screen.
# Sets DISPLAY, DBUS_SESSION_BUS_ADDRESS, the sound outputs (PULSE_SERVER, ALSA_CONFIG_PATH) and
# work (a temporary folder); kills what it started on exit. SCREEN, if set, is the size of its screen (as WIDTHxHEIGHTxDEPTH).

for tool in Xvfb xdotool xprop xwininfo xdpyinfo import convert dbus-daemon; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

work=$(mktemp -d)
xvfb=
bus=
game=
# Further processes a script starts, ended with the rest.
others=()
cleanup() {
    [ -n "$game" ] && kill -9 "$game" 2>/dev/null || true
    [ ${#others[@]} -eq 0 ] || kill "${others[@]}" 2>/dev/null || true
    [ -n "$bus" ] && kill "$bus" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }
# shellcheck source=session.sh
. "$(dirname "${BASH_SOURCE[0]}")/session.sh"
noSound

# -noreset: without it the server resets whenever its last client leaves, and a program started
# in that moment, as the next of a series is, may find nothing to connect to.
Xvfb -displayfd 3 -screen 0 "${SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "SKIP: Xvfb did not start"; cat "$work/xvfb.log"; exit 77; }
export DISPLAY=":$(cat "$work/display")"
# The display number is written before the server takes connections on every transport.
answered=
for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && { answered=1; break; }
    sleep 0.1
done
[ -n "$answered" ] || { echo "SKIP: Xvfb does not answer on $DISPLAY"; cat "$work/xvfb.log"; exit 77; }

startSessionBus
# A window manager on the test's server, as on a desktop: it frames, focuses and closes windows.
wm=
startWindowManager() {
    for tool in openbox wmctrl; do
        command -v "$tool" >/dev/null || fail "$tool is missing"
    done
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    trap 'kill "$wm" 2>/dev/null || true; cleanup' EXIT
    for _ in $(seq 50); do
        wmctrl -m >/dev/null 2>&1 && break
        sleep 0.1
    done
    wmctrl -m >/dev/null 2>&1 || fail "the window manager did not start: $(cat "$work/openbox.log")"
}
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:; }
expectPixel() { # file x y r g b what
    local got
    got=$(pixel "$1" "$2" "$3")
    [ "$got" = "$4 $5 $6" ] || fail "$7 at $2,$3 is $got, not $4 $5 $6"
}
redNear() { # file x y: any strong red within two pixels
    local x y r g b
    for x in $(seq $(($2 - 2)) $(($2 + 2))); do
        for y in $(seq $(($3 - 2)) $(($3 + 2))); do
            read -r r g b <<<"$(pixel "$1" "$x" "$y")"
            [ "$r" -gt 200 ] && [ "$g" -lt 90 ] && [ "$b" -lt 90 ] && return 0
        done
    done
    return 1
}
# Our visible window whose title matches the extended pattern $1, within 10 s. Windows are found
# by their class and matched on the UTF-8 title, which xdotool reads first: the old-style title
# depends on the locale.
findWindow() {
    local deadline=$((SECONDS + 10)) window
    while [ "$SECONDS" -lt "$deadline" ]; do
        for window in $(xdotool search --onlyvisible --class '^sujikko$' 2>/dev/null); do
            if xdotool getwindowname "$window" | grep -q -E "$1"; then
                echo "$window"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}
# Both title properties of window $1, as a UTF-8 reader shows them.
titles() { LC_ALL=C.UTF-8 xprop -id "$1" -notype _NET_WM_NAME WM_NAME; }
clientSize() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: //p'; }
# The client area's upper-left corner on the screen, as "X Y".
origin() {
    xwininfo -id "$1" | sed -n 's/.*Absolute upper-left [XY]: *//p' | paste -sd ' '
}
clickAt() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
# Waits up to $2 seconds for our child $1 to end; sets status to its exit status, or to nothing.
waitExit() {
    local deadline=$(($(date +%s%N) + $2 * 1000000000))
    status=
    while [ "$(date +%s%N)" -lt "$deadline" ]; do
        if ! kill -0 "$1" 2>/dev/null; then
            wait "$1" && status=0 || status=$?
            return
        fi
        sleep 0.05
    done
}
# Polls until the command succeeds, for at most $1 seconds; fails naming $2 if it never does.
waitFor() { # seconds what command...
    local limit=$1 what=$2
    local deadline=$((SECONDS + limit))
    shift 2
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "waited $limit s for $what"
        sleep 0.05
    done
}
# The record file's bytes in hex.
recordBytes() { od -An -tx1 "$recordFile" 2>/dev/null | tr -d ' \n'; }
recordIs() { [ "$(recordBytes)" = "$1" ]; }
recordIsNew() { local r; r=$(recordBytes); [ "${#r}" = 24 ] && [ "$r" != "$1" ]; }
# A copy of the program in a folder of its own, $work/game, which keeps its record beside it:
# sets program and recordFile. With $2, the record file holds those bytes (printf's format).
makeGame() { # binary [record]
    mkdir "$work/game"
    cp "$1" "$work/game/sujikko"
    program="$work/game/sujikko"
    recordFile="$work/game/73582.rnk"
    if [ $# -gt 1 ]; then
        # shellcheck disable=SC2059
        printf "$2" >"$recordFile"
    fi
}
# The program's questions are seeded from the real-time clock, which the tests freeze: sets
# frozen and larger, the index of the larger number of each of ten questions (or $2), from the
# tool that knows the game's rules.
# Sets faketime, the library that freezes it, and seed too.
freezeClock() { # larger_for_seed [questions]
    faketime=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
    [ -f "$faketime" ] || fail "libfaketime is missing"
    frozen="2026-01-01 00:00:00"
    seed=$(($(TZ=UTC date -d "$frozen" +%s) * 1000000000))
    mapfile -t larger < <("$1" "$seed" "${2:-10}")
}
# Whether any strong red lies within two pixels of $1 $2 on the screen, judged in one pass over
# those pixels, so that a poll is quick even on a busy machine; 2 where the screen could not be
# read.
redAt() { # x y
    local shot="$work/screen.png" red
    # ImageMagick 7 grabs only black where import crops, so the whole screen is grabbed and
    # cropped after; its -fx also prints a word of its own before the value.
    import -window root "$shot" 2>/dev/null || return 2
    red=$(convert "$shot" -crop "5x5+$(($1 - 2))+$(($2 - 2))" +repage \
        -fx 'r > 200/255 && g < 90/255 && b < 90/255' -format '%[fx:maxima]' info: 2>/dev/null |
        tail -n 1) || return 2
    [ "$red" = 1 ]
}
# Whether a mark shows in window $1, whose client area lies at $2 $3 on the screen and is drawn
# at $4 per mille of its designed size: the red circle (its top, between the answers) or the red
# cross (where its strokes meet). 2 where the screen could not be read.
markShows() { # window x y scale
    local status=0
    redAt $(($2 + 364 * $4 / 1000)) $(($3 + 238 * $4 / 1000)) || status=$?
    [ "$status" = 1 ] || return "$status"
    redAt $(($2 + 362 * $4 / 1000)) $(($3 + 298 * $4 / 1000))
}
marksHidden() {
    local shown=0
    markShows "$@" || shown=$?
    [ "$shown" = 1 ]
}

# Places of the controls, in window pixels.
START="120 510"
LEFT="188 376"
RIGHT="532 376"
CHECK1="478 168"
ERASE="868 192"
END="592 44"
