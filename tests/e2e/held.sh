#!/usr/bin/env bash
# The real sujikko on an X server, a key held as the focus leaves: Right, held down, answers a
# question; another program takes the focus and the key is let go there, so its release never
# reaches the game; back in the game, the first press of Right answers the next question.
# Usage: held.sh SUJIKKO CUE_FOLDER
# Exits 77 (skipped) where Xvfb cannot start.
set -euo pipefail
binary=$1
cues=$2

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"
command -v xmessage >/dev/null || fail "xmessage is missing"

cd "$(dirname "$cues")"
makeGame "$binary"
"$program" &
game=$!
window=$(findWindow '^ぴよぱる！ すうじっこ') || fail "no window appeared"
read -r x y < <(origin "$window")
waitFor 10 "the window drawn with its circle" markShows "$window" "$x" "$y" 1000
xdotool windowfocus --sync "$window"
xdotool key space
waitFor 5 "the first question" marksHidden "$window" "$x" "$y" 1000
xdotool keydown Right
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
xdotool keyup Right
xdotool windowfocus --sync "$window"

waitFor 5 "the next question" marksHidden "$window" "$x" "$y" 1000
xdotool key Right
# The question would end by itself, with the cross, only after its ten seconds.
waitFor 5 "the next question answered by a fresh press of Right" markShows "$window" "$x" "$y" 1000
kill "$game"
waitExit "$game" 5
game=

echo "PASS: a key held as another program took the focus answers again at its first press once the game has the focus back"
