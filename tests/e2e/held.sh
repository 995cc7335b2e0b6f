#!/usr/bin/env bash
# The real sujikko on an X server, a key held as the focus leaves: an arrow, held down, answers
# a question; another program takes the focus for a moment and the key is let go there, so its
# release never reaches the game; back in the game, the first press of that arrow answers the next
# question, rightly, where the questions are known from the frozen real-time clock that seeds them.
# Usage: held.sh SUJIKKO CUE_FOLDER LARGER_FOR_SEED
# Exits 77 (skipped) where Xvfb cannot start.
set -euo pipefail
binary=$1
cues=$2
largerForSeed=$3

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"
command -v xmessage >/dev/null || fail "xmessage is missing"

cd "$(dirname "$cues")"
makeGame "$binary"
freezeClock "$largerForSeed" 2
# The arrow that answers the second question rightly.
if [ "${larger[1]}" = 1 ]; then arrow=Right; else arrow=Left; fi
TZ=UTC FAKETIME="$frozen" FAKETIME_DONT_FAKE_MONOTONIC=1 LD_PRELOAD="$faketime" \
    ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 "$program" &
game=$!
window=$(findWindow '^ぴよぱる！ すうじっこ') || fail "no window appeared"
read -r x y < <(origin "$window")
waitFor 10 "the window drawn with its circle" markShows "$window" "$x" "$y" 1000
xdotool windowfocus --sync "$window"
xdotool key space
waitFor 5 "the first question" marksHidden "$window" "$x" "$y" 1000
xdotool keydown "$arrow"
waitFor 5 "the first question answered by the held key" markShows "$window" "$x" "$y" 1000

LC_ALL=C xmessage -geometry +700+100 -name other "another program" &
others+=($!)
other=
for _ in $(seq 50); do
    other=$(xdotool search --onlyvisible --classname '^other$' 2>/dev/null | head -n 1) && [ -n "$other" ] && break
    sleep 0.1
done
[ -n "$other" ] || fail "the other program showed no window"
xdotool windowfocus --sync "$other"
xdotool keyup "$arrow"
xdotool windowfocus --sync "$window"

waitFor 5 "the next question" marksHidden "$window" "$x" "$y" 1000
xdotool key "$arrow"
# The circle, not the cross that the question's end after ten seconds would show.
circleShows() { redAt $((x + 364)) $((y + 238)); }
waitFor 5 "the next question answered rightly by a fresh press of $arrow" circleShows
kill "$game"
waitExit "$game" 5
game=

echo "PASS: a key held as another program took the focus for a moment answers again at its first press once the game has the focus back"
