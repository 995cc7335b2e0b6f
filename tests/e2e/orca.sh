#!/usr/bin/env bash
# A blind child plays the real sujikko with the desktop's screen reader and the keyboard alone:
# Orca runs on the test's own accessibility bus, and its debug log says what it spoke. Two games
# (one with a wrong answer and a question left to time out, then a perfect one), the record
# panel and Hint. Orca must speak each question's two numbers, left first, once, before the
# child answers; まる or ばつ after each answer; the score; the new best; the panel's best time
# and date as it opens, and its texts in flat review; Hint's state.
# Usage: orca.sh SUJIKKO CUE_FOLDER LARGER_FOR_SEED
# TRANSCRIPT, if set, is a file that receives what Orca heard and said. Exits 77 (skipped) where
# Xvfb, the accessibility bus or Orca is missing.
set -euo pipefail
binary=$1
cues=$2
largerForSeed=$3

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"
# shellcheck source=access.sh
. "$here/access.sh"
startAccessibilityBus
startOrca

cd "$(dirname "$cues")"
makeGame "$binary" '2026/11/03\x5f\x00'
freezeClock "$largerForSeed"
mapfile -t questions < <("$largerForSeed" "$seed" 20 --pairs)

TZ=UTC FAKETIME="$frozen" FAKETIME_DONT_FAKE_MONOTONIC=1 LD_PRELOAD="$faketime" \
    ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 "$program" &
game=$!
window=$(findWindow '^ぴよぱる！ すうじっこ') || fail "no window appeared"
xdotool windowfocus --sync "$window"

faults=()
fault() { faults+=("$*"); echo "not heard: $*"; }
key() { xdotool key --delay 60 "$@"; }
# Full-width digits; sed's y needs a UTF-8 locale for them, whatever the test was given.
wide() { LC_ALL=C.UTF-8 sed 'y/0123456789/０１２３４５６７８９/' <<<"$1"; }
count() { spoken | grep -c -F -- "$1" || true; }

waitSpoken 'スタート' 10 || fail "Orca never spoke Start's name: $(spoken | tail -n 5)"

# One game; $1 names it, then one word per question: right, wrong or none (left to time out).
play() {
    local name=$1 i=0 answer larger left right said mark marks
    shift
    key space
    for answer in "$@"; do
        read -r larger left right <<<"${questions[$asked]}"
        asked=$((asked + 1))
        i=$((i + 1))
        said="ひだり　$(wide "$left")、みぎ　$(wide "$right")"
        waitSpoken "$said" 3 "$before" || fault "$name, question $i: '$said'"
        if [ "$answer" = right ]; then mark=まる; else mark=ばつ; fi
        marks=$(count "$mark")
        case "$answer" in
        right) if [ "$larger" = 1 ]; then key Right; else key Left; fi ;;
        wrong) if [ "$larger" = 1 ]; then key Left; else key Right; fi ;;
        none) ;;
        esac
        waitSpoken "$mark" 12 "$marks" || fault "$name, question $i: $mark after a $answer answer"
        [ "$(count "$said")" -le $((before + 1)) ] || fault "$name, question $i: spoken more than once"
        # The next question, a second after the judgement (or the next game's first), is looked
        # for from here on.
        if [ "$asked" -lt "${#questions[@]}" ]; then
            read -r larger left right <<<"${questions[$asked]}"
            before=$(count "ひだり　$(wide "$left")、みぎ　$(wide "$right")")
        fi
    done
}
asked=0
before=0
play "first game" right right wrong right none right right right right right
waitSpoken 'ざんねん  80てん がんばろう！' 3 || fault "the score of 80"
play "perfect game" right right right right right right right right right right
waitSpoken '１００てん　おめでとう！' 3 || fault "the score of 100"
record=$(recordBytes)
[ "${#record}" = 24 ] || fail "no record after the perfect game: '$record'"
best=$((16#${record:22:2}${record:20:2}))
bestText="$((best / 60)):$(printf '%02d' $((best % 60)))"
[ "$best" -lt 95 ] || fail "the perfect game's $best s did not beat 95 s"
waitSpoken "$bestText" 3 || fault "the new best $bestText at the game's end"

# Start has the focus: Tab reaches the record box, Space opens the panel.
key Tab
waitSpoken 'きろくの　らんを　みる' 3 || fault "the record box's name"
opened=$(count "$bestText")
key space
waitSpoken "$bestText" 3 "$opened" || fault "the best time $bestText as the panel opens"
waitSpoken '2026/01/01' 3 || fault "the best record's date as the panel opens"
# The panel's texts, read with Orca's flat review (the keypad of its desktop layout): up from the
# record box to the best time and its date, then down to today's five.
review() { # key, text, most presses
    local before i
    before=$(count "$2")
    for i in $(seq "$3"); do
        key "$1"
        waitSpoken "$2" 1 "$before" && return 0
    done
    return 1
}
review KP_Home '2026/01/01' 8 || fault "the best record's date in flat review"
review KP_Page_Up 'きょうのきろく' 12 || fault "today's heading in flat review"
review KP_Page_Up '3:00' 12 || fault "today's five in flat review"

# Hint, the first stop of the title row after the record panel's Erase, says where it has put
# the numbers, both ways.
key Tab Tab
waitSpoken 'ヒント' 3 || fault "Hint's name"
key space
waitSpoken 'ひだりの　かずが　うえ' 3 || fault "Hint's state after the first Space"
key space
waitSpoken 'ひだりと　みぎ' 3 || fault "Hint's state after the second Space"

[ ${#faults[@]} -eq 0 ] || fail "Orca did not speak ${#faults[@]} things: ${faults[*]}"
echo "PASS: Orca spoke both games, the score, the new best, the record panel and Hint"
