#!/usr/bin/env bash
# Where the real sujikko keeps its record and where its window goes, on its first run:
# - an installed copy (cmake --install into a prefix of the test's own), started with a home
#   folder that has nothing in it yet, makes its data folder, opens its record there and writes
#   a new best into it;
# - a portable copy in a folder whose name is Shift_JIS bytes, started from another folder,
#   keeps its record beside itself;
# - with no window manager to move it, opening the record panel on a screen that holds the
#   narrow window as designed but not the wide one fits the whole window on the screen again.
# Usage: places.sh BUILD_FOLDER SUJIKKO LARGER_FOR_SEED
# Exits 77 (skipped) where Xvfb cannot start.
set -euo pipefail
build=$1
binary=$2
largerForSeed=$3

SCREEN=900x700x24
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"
freezeClock "$largerForSeed"

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" ||
    fail "cmake --install failed: $(cat "$work/install.log")"
mkdir "$work/home" "$work/elsewhere"
cd "$work/elsewhere"
recordFile="$work/home/.local/share/sujikko/73582.rnk"
env -u XDG_DATA_HOME HOME="$work/home" TZ=UTC FAKETIME="$frozen" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    LD_PRELOAD="$faketime" \
    ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 "$work/prefix/bin/sujikko" &
game=$!
window=$(findWindow '^ぴよぱる！ すうじっこ') || fail "the installed copy showed no window on its first run"
[ -f "$recordFile" ] || fail "the installed copy made no record in its data folder"
read -r originX originY < <(origin "$window")
waitFor 10 "the window drawn with its circle" markShows "$window" "$originX" "$originY" 1000
clickAt "$window" $START
for index in "${larger[@]}"; do
    waitFor 5 "a question" marksHidden "$window" "$originX" "$originY" 1000
    if [ "$index" = 1 ]; then clickAt "$window" $RIGHT; else clickAt "$window" $LEFT; fi
    waitFor 5 "the mark after an answer" markShows "$window" "$originX" "$originY" 1000
done
waitFor 5 "the installed copy's new best in its data folder" recordIsNew ""

# The record panel needs 925 pixels: the wide window is drawn smaller to fit the 900 of the screen.
clickAt "$window" $CHECK1
onScreen() {
    local w h x y
    read -r w h < <(clientSize "$window" | tr x ' ')
    read -r x y < <(origin "$window")
    [ "$w" -gt 672 ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 900 ] &&
        [ $((y + h)) -le 700 ]
}
waitFor 5 "the wide window wholly on the 900x700 screen" onScreen
clickAt "$window" $END
waitExit "$game" 10
game=
[ "$status" = 0 ] || fail "exit status '$status' after End"

# A folder named in Shift_JIS, as an archive made on a Japanese system unpacks without name
# conversion: すうじっこ.
shiftJis=$(printf '\x82\xb7\x82\xa4\x82\xb6\x82\xc1\x82\xb1')
mkdir "$work/$shiftJis"
cp "$binary" "$work/$shiftJis/sujikko"
ASAN_OPTIONS=detect_leaks=0 "$work/$shiftJis/sujikko" &
game=$!
window=$(findWindow '^ぴよぱる！ すうじっこ') || fail "no window from the Shift_JIS folder"
[ -f "$work/$shiftJis/73582.rnk" ] || fail "no record beside the program in the Shift_JIS folder"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "written where it was started: $(ls -A "$work/elsewhere")"
kill "$game"
waitExit "$game" 5
game=

echo "PASS: the installed copy's first run keeps its record in its new data folder; a Shift_JIS folder keeps the record beside the program; the record panel fits the screen without a window manager"
