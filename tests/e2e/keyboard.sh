#!/usr/bin/env bash
# A child who cannot use a mouse plays the real sujikko with the keyboard alone, under a window
# manager on a small 800x600 screen: the focus ring shows once a key is pressed, Tab reaches the
# ranges and Start, the arrows answer ten questions for a perfect game, the record panel opens
# at a scale that keeps the whole window on the screen, Escape ends and erases nothing, and End
# ends the program. The questions are known from the frozen real-time clock that seeds them.
# Usage: keyboard.sh SUJIKKO CUE_FOLDER LARGER_FOR_SEED
# SHOTS, if set, is a folder that keeps the screenshots. Exits 77 (skipped) where Xvfb cannot
# start.
set -euo pipefail
binary=$1
cues=$2
largerForSeed=$3

SCREEN=800x600x24
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"
startWindowManager

cd "$(dirname "$cues")"
makeGame "$binary"
freezeClock "$largerForSeed"

TZ=UTC FAKETIME="$frozen" FAKETIME_DONT_FAKE_MONOTONIC=1 LD_PRELOAD="$faketime" \
    ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 \
    "$program" &
game=$!
window=$(findWindow '^ぴよぱる！ すうじっこ') || fail "no window appeared"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"

shot() { # name: the whole screen
    import -window root "$work/$1.png"
    [ -z "${SHOTS:-}" ] || cp "$work/$1.png" "$SHOTS/$1.png"
}
pixelIs() { # x y r g b
    import -window root "$work/poll.png" 2>/dev/null && [ "$(pixel "$work/poll.png" "$1" "$2")" = "$3 $4 $5" ]
}
# Where the window's client area lies on the screen, and its scale to the designed 672 wide.
read -r originX originY < <(origin "$window")
read -r width _ < <(clientSize "$window" | tr x ' ')
scale=$((width * 1000 / 672))
# Start's left edge, halfway down: just inside its raised edge the ring lies 3 to 4 pixels in.
ringX=$((originX + 16 + 3))
ringY=$((originY + 488 + 28))
press() { xdotool key --delay 60 "$@"; }

waitFor 10 "the window drawn" pixelIs "$ringX" "$ringY" 255 192 128
shot before-any-key
# Round the whole chain back to Start: the record box, the title row, the range, the answers.
press Tab Tab Tab Tab Tab Tab Tab
waitFor 5 "the ring on Start" pixelIs "$ringX" "$ringY" 0 0 0
shot focus-ring

# To the ranges: the arrows choose among them, and the first is chosen again.
press Tab Tab Tab Tab Down Up
press Tab Tab Tab
press Escape
press space
# Each question shows with the circle hidden; a right answer shows it until the next question.
for index in "${larger[@]}"; do
    waitFor 5 "a question" marksHidden "$window" "$originX" "$originY" "$scale"
    if [ "$index" = 1 ]; then press Right; else press Left; fi
    waitFor 5 "the mark after an answer" markShows "$window" "$originX" "$originY" "$scale"
done
waitFor 5 "a new best after a perfect game from the keyboard" recordIsNew ""
record=$(recordBytes)

# Start has the focus: Tab to the record box, Space opens the panel; the wide window is drawn
# smaller so that it stays on the 800x600 screen with its frame.
press Tab space
wideAndOnScreen() {
    local w h fl fr ft fb x y
    read -r w h < <(clientSize "$window" | tr x ' ')
    read -r fl fr ft fb < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ',')
    read -r x y < <(origin "$window")
    [ "$w" -gt "$width" ] && [ $((x - fl)) -ge 0 ] && [ $((x + w + fr)) -le 800 ] &&
        [ $((y - ft)) -ge 0 ] && [ $((y + h + fb)) -le 600 ]
}
waitFor 5 "the record panel open, the whole window with its frame on the 800x600 screen" \
    wideAndOnScreen
shot record-panel

# Erase asks first; Escape in the question keeps the record.
press Tab space
dialog=$(findWindow '^こたえて$') || fail "no erase question from the keyboard"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
# The arrows a child presses all game do nothing in the question; Escape keeps the record.
press Right Left Down
press Escape
questionGone() { ! xdotool search --onlyvisible --name '^こたえて$' >/dev/null 2>&1; }
waitFor 5 "the question to close" questionGone
recordIs "$record" || fail "the record changed"
kill -0 "$game" || fail "the program ended during the erase question"

# Erase, then round to End: the title row follows the record panel.
xdotool windowactivate --sync "$window" 2>/dev/null || true
press Tab Tab space
waitExit "$game" 10
[ -n "$status" ] || fail "still running 10 s after End was pressed from the keyboard"
game=
[ "$status" = 0 ] || fail "exit status $status after End"
recordIs "$record" || fail "the record changed"

echo "PASS: a perfect game, the record panel and End from the keyboard alone on 800x600"
