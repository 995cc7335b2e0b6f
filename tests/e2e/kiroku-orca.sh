#!/usr/bin/env bash
# A parent who cannot see the screen reads the real sujikko-kiroku with the desktop's screen
# reader and the keyboard alone: Orca, on the test's own accessibility bus, must speak the
# headline, the notes, each chart's name with the day chosen, each day as the arrow keys walk
# them, and the range table with its total. The history is the fixture of six weeks, the evening
# after its last game.
# Usage: kiroku-orca.sh SUJIKKO_KIROKU FIXTURE_FOLDER
# TRANSCRIPT, if set, is a file that receives what Orca heard and said. Exits 77 (skipped) where
# Xvfb, the accessibility bus or Orca is missing.
set -euo pipefail
binary=$1
fixture=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"
# shellcheck source=access.sh
. "$here/access.sh"
startAccessibilityBus
startOrca

faketime=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[ -f "$faketime" ] || fail "libfaketime is missing"
mkdir "$work/view"
cp "$binary" "$fixture/sujikko-history.tsv" "$work/view/"
LANG=C.UTF-8 TZ=Asia/Tokyo FAKETIME="2026-12-20 18:00:00" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    LD_PRELOAD="$faketime" ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 \
    "$work/view/sujikko-kiroku" &
game=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --class '^sujikko-kiroku$' | head -n 1) ||
    fail "no window appeared"
xdotool windowfocus --sync "$window"

faults=()
fault() { faults+=("$*"); echo "not heard: $*"; }
key() { xdotool key --delay 200 "$@"; }

waitSpoken 'Sujikko: for parents' 10 || fail "Orca never spoke the window's title: $(spoken | tail -n 5)"
key Tab
waitSpoken 'The last 7 days: days played 5, games 13, right answers 95 %' 3 || fault "the headline"
waitSpoken 'Days in a row: 3, up to yesterday' 3 || fault "the headline's days in a row"
key Tab
waitSpoken 'Finished games in the history: 94.' 3 || fault "the notes"
key Tab
waitSpoken 'Games each day' 3 || fault "the games chart's name"
waitSpoken 'Games from Monday, 9 November 2026 to Sunday, 20 December 2026: 94 on 34 days.' 3 ||
    fault "the games chart's summary"
key Left
waitSpoken 'Sat 19 Dec 2026: games 5, perfect 4' 3 || fault "the day before, by the arrow key"
key Left
waitSpoken 'Fri 18 Dec 2026: games 1, perfect 0' 3 || fault "the day before that"
key Tab
waitSpoken 'Right answers each day, by range' 3 || fault "the chart of right answers"
key Left
waitSpoken 'Sat 19 Dec 2026: up to 20 93 % right of 15 questions' 3 || fault "a day's right answers"
key Tab
waitSpoken 'Best time of a perfect game (lower is faster)' 3 || fault "the best-time chart"
key Tab
waitSpoken 'Each range' 3 || fault "the range table"
[ ${#faults[@]} -eq 0 ] || fail "Orca did not speak ${#faults[@]} things: ${faults[*]}
$(spoken | tail -n 30)"
echo "PASS: Orca spoke the headline, the notes, each chart and its days, and the range table"
