#!/usr/bin/env bash
# The real sujikko under a window manager, as on a desktop: an erase question taken off the
# screen by another program counts as cancelled and leaves the window usable; closed by its frame while the
# erase question is open during a game, it ends at once with its record as it was.
# Usage: desktop.sh SUJIKKO CUE_FOLDER
# Exits 77 (skipped) where Xvfb cannot start.
set -euo pipefail
binary=$1
cues=$2

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"
startWindowManager

cd "$(dirname "$cues")"
makeGame "$binary" '2026/11/03\x5f\x00'
cp "$recordFile" "$work/record.before"

"$program" &
game=$!
window=$(findWindow '^ぴよぱる！ すうじっこ') || fail "no window appeared"
read -r width _ < <(clientSize "$window" | tr x ' ')
read -r originX originY < <(origin "$window")
waitFor 10 "the window drawn with its circle" markShows "$window" "$originX" "$originY" 1000
clickAt "$window" $CHECK1
wide() { read -r w _ < <(clientSize "$window" | tr x ' '); [ "$w" -gt "$width" ]; }
waitFor 5 "the record panel" wide
# A question whose window another program takes off the screen counts as cancelled: the window
# behind it takes clicks again and the record stays.
clickAt "$window" $ERASE
dialog=$(findWindow '^こたえて$') || fail "no erase question"
xdotool windowunmap "$dialog"
questionGone() { ! xdotool search --onlyvisible --name '^こたえて$' >/dev/null 2>&1; }
waitFor 5 "the question taken off the screen" questionGone
clickAt "$window" $START
waitFor 5 "a game started behind the cancelled question" marksHidden "$window" "$originX" "$originY" 1000
cmp -s "$recordFile" "$work/record.before" || fail "the record changed"

clickAt "$window" $ERASE
findWindow '^こたえて$' >/dev/null || fail "no erase question"
# The window manager's close, as the frame's close button sends it.
wmctrl -i -c "$window"
waitExit "$game" 5
[ -n "$status" ] || fail "still running 5 s after the window was closed during the erase question"
game=
[ "$status" = 0 ] || fail "exit status $status after closing the window"
cmp -s "$recordFile" "$work/record.before" || fail "the record changed"

echo "PASS: closed by the window manager during the erase question, record intact"
