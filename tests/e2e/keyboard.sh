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
faketime=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[ -f "$faketime" ] || fail "libfaketime is missing"
startWindowManager

cd "$(dirname "$cues")"
mkdir "$work/game"
cp "$binary" "$work/game/sujikko"
frozen="2026-01-01 00:00:00"
seed=$(($(TZ=UTC date -d "$frozen" +%s) * 1000000000))
mapfile -t larger < <("$largerForSeed" "$seed" 10)

TZ=UTC FAKETIME="$frozen" FAKETIME_DONT_FAKE_MONOTONIC=1 LD_PRELOAD="$faketime" \
    ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 \
    "$work/game/sujikko" &
game=$!
window=$(findWindow '^ぴよぱる！ すうじっこ') || fail "no window appeared"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.5

shot() { # name: the whole screen
    import -window root "$work/$1.png"
    [ -z "${SHOTS:-}" ] || cp "$work/$1.png" "$SHOTS/$1.png"
}
# Where the window's client area lies on the screen, and its scale to the designed 672 wide.
read -r originX originY < <(origin "$window")
# Start's left edge, halfway down: just inside its raised edge the ring lies 3 to 4 pixels in.
ringX=$((originX + 16 + 3))
ringY=$((originY + 488 + 28))
press() { xdotool key --delay 60 "$@"; sleep 0.15; }

shot before-any-key
expectPixel "$work/before-any-key.png" "$ringX" "$ringY" 255 192 128 "Start before any key"
# Round the whole chain back to Start: the record box, the title row, the range, the answers.
press Tab Tab Tab Tab Tab Tab Tab
shot focus-ring
expectPixel "$work/focus-ring.png" "$ringX" "$ringY" 0 0 0 "the ring on Start"

# To the ranges: the arrows choose among them, and the first is chosen again.
press Tab Tab Tab Tab Down Up
press Tab Tab Tab
press Escape
press space
sleep 0.3
for index in "${larger[@]}"; do
    if [ "$index" = 1 ]; then press Right; else press Left; fi
    sleep 1.1
done
sleep 0.5
record=$(od -An -tx1 "$work/game/73582.rnk" | tr -d ' \n')
[ "${#record}" = 24 ] || fail "no new best after a perfect game from the keyboard: '$record'"

# Start has the focus: Tab to the record box, Space opens the panel; the wide window is drawn
# smaller so that it stays on the 800x600 screen with its frame.
press Tab space
sleep 0.5
shot record-panel
read -r width height < <(clientSize "$window" | tr x ' ')
[ "$width" -gt 672 ] || fail "the record panel did not open: the window is ${width}x$height"
read -r frameLeft frameRight frameTop frameBottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
    sed -n 's/.*= //p' | tr -d ',')
read -r x y < <(origin "$window")
[ $((width + frameLeft + frameRight)) -le 800 ] && [ $((height + frameTop + frameBottom)) -le 600 ] ||
    fail "the window ${width}x$height with its frame does not fit 800x600"
[ $((x - frameLeft)) -ge 0 ] && [ $((x + width + frameRight)) -le 800 ] &&
    [ $((y - frameTop)) -ge 0 ] && [ $((y + height + frameBottom)) -le 600 ] ||
    fail "the window at $x,$y (${width}x$height) is not wholly on the screen"

# Erase asks first; Escape in the question keeps the record.
press Tab space
dialog=$(findWindow '^こたえて$') || fail "no erase question from the keyboard"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
press Escape
sleep 0.3
[ "$(od -An -tx1 "$work/game/73582.rnk" | tr -d ' \n')" = "$record" ] || fail "the record changed"
kill -0 "$game" || fail "the program ended during the erase question"

# Erase, then round to End: the title row follows the record panel.
xdotool windowactivate --sync "$window" 2>/dev/null || true
press Tab Tab space
waitExit "$game" 10
[ -n "$status" ] || fail "still running 10 s after End was pressed from the keyboard"
game=
[ "$status" = 0 ] || fail "exit status $status after End"
[ "$(od -An -tx1 "$work/game/73582.rnk" | tr -d ' \n')" = "$record" ] || fail "the record changed"

echo "PASS: a perfect game, the record panel and End from the keyboard alone on 800x600"
