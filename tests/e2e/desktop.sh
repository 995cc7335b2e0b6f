#!/usr/bin/env bash
# The real sujikko under a window manager, as on a desktop: closed by its frame while the erase
# question is open, it ends at once with its record as it was.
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
mkdir "$work/game"
cp "$binary" "$work/game/sujikko"
printf '2026/11/03\x5f\x00' >"$work/game/73582.rnk"
cp "$work/game/73582.rnk" "$work/record.before"

"$work/game/sujikko" &
game=$!
window=$(findWindow '^ぴよぱる！ すうじっこ') || fail "no window appeared"
sleep 0.3
clickAt "$window" $CHECK1
sleep 0.3
clickAt "$window" $ERASE
findWindow '^こたえて$' >/dev/null || fail "no erase question"
# The window manager's close, as the frame's close button sends it.
wmctrl -i -c "$window"
waitExit "$game" 5
[ -n "$status" ] || fail "still running 5 s after the window was closed during the erase question"
game=
[ "$status" = 0 ] || fail "exit status $status after closing the window"
cmp -s "$work/game/73582.rnk" "$work/record.before" || fail "the record changed"

echo "PASS: closed by the window manager during the erase question, record intact"
