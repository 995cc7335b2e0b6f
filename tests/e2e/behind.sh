#!/usr/bin/env bash
# The real sujikko with no window manager to keep its erase question above it: another program
# raises the window over the question and gives it the focus; a click on the window brings the
# question back on top with the focus, and the record stays.
# Usage: behind.sh SUJIKKO CUE_FOLDER
# Exits 77 (skipped) where Xvfb cannot start.
set -euo pipefail
binary=$1
cues=$2

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

cd "$(dirname "$cues")"
makeGame "$binary" '2026/11/03\x5f\x00'
record=$(recordBytes)
"$program" &
game=$!
window=$(findWindow '^ぴよぱる！ すうじっこ') || fail "no window appeared"
read -r x y < <(origin "$window")
waitFor 10 "the window drawn with its circle" markShows "$window" "$x" "$y" 1000
# Erase stands on the record panel, beyond the narrow window's 672 pixels.
clickAt "$window" $CHECK1
panelOpen() { [ "$(clientSize "$window" | cut -dx -f1)" -gt 672 ]; }
waitFor 5 "the record panel" panelOpen
clickAt "$window" $ERASE
dialog=$(findWindow '^こたえて$') || fail "no erase question"

# Which of the window and its question is on top, named in hexadecimal as xwininfo names them
# (it lists the windows topmost first).
topmost() {
    xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | grep -x -m 1 \
        -e "$(printf '0x%x' "$window")" -e "$(printf '0x%x' "$dialog")"
}
on() { [ "$(topmost)" = "$(printf '0x%x' "$1")" ]; }
focused() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
waitFor 5 "the question above the window" on "$dialog"
xdotool windowraise "$window"
xdotool windowfocus "$window"
waitFor 5 "the window raised over the question by another program" on "$window"
waitFor 5 "the window given the focus by another program" focused "$window"
# A bare spot of the form, away from every control.
clickAt "$window" 8 8
waitFor 5 "the question back on top after a click on the window" on "$dialog"
waitFor 5 "the focus back in the question" focused "$dialog"
recordIs "$record" || fail "the record changed"
kill "$game"
waitExit "$game" 5
game=

echo "PASS: a click on the window behind the erase question brings the question back on top with the focus"
