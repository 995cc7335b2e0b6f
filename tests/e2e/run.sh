#!/usr/bin/env bash
# The real sujikko on a real X server, clicked with xdotool, its screen checked pixel by pixel.
# Usage: run.sh SUJIKKO CUE_FOLDER END_SECONDS
# Exits 77 (skipped) where Xvfb cannot start.
set -euo pipefail
binary=$1
cues=$2
endLimit=$3

for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

work=$(mktemp -d)
xvfb=
game=
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "SKIP: Xvfb did not start"; cat "$work/xvfb.log"; exit 77; }
export DISPLAY=":$(cat "$work/display")"

fail() { echo "FAIL: $*"; exit 1; }
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:; }
expectPixel() { # file x y r g b what
    local got
    got=$(pixel "$1" "$2" "$3")
    [ "$got" = "$4 $5 $6" ] || fail "$7 at $2,$3 is $got, not $4 $5 $6"
}
redNear() { # file x y: any strong red within two pixels
    local x y
    for x in $(seq $(($2 - 2)) $(($2 + 2))); do
        for y in $(seq $(($3 - 2)) $(($3 + 2))); do
            read -r r g b <<<"$(pixel "$1" "$x" "$y")"
            [ "$r" -gt 200 ] && [ "$g" -lt 90 ] && [ "$b" -lt 90 ] && return 0
        done
    done
    return 1
}

cd "$(dirname "$cues")"

# A record file that cannot be opened: an error that names it, then a non-zero exit.
mkdir -p "$work/broken/73582.rnk"
cp "$binary" "$work/broken/sujikko"
SDL_AUDIODRIVER=dummy "$work/broken/sujikko" &
game=$!
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^すうじっこ$' | head -n 1) ||
    fail "no error dialog for an unopenable record file"
xdotool windowfocus --sync "$dialog" key Return
wait "$game" && status=0 || status=$?
game=
[ "$status" != 0 ] || fail "exit status 0 after the record file failed to open"
[ "$(ls -A "$work/broken")" = "$(printf '73582.rnk\nsujikko')" ] || fail "start-up created files"
[ -z "$(ls -A "$work/broken/73582.rnk")" ] || fail "start-up wrote into the directory"

# The record file goes beside the program: a copy of it in a folder of our own.
mkdir "$work/game"
cp "$binary" "$work/game/sujikko"
SDL_AUDIODRIVER=dummy "$work/game/sujikko" &
game=$!

window=$(timeout 10 xdotool search --sync --onlyvisible --name 'すうじっこ' | head -n 1) ||
    fail "no window appeared"
title=$(xdotool getwindowname "$window")
case "$title" in "ぴよぱる！ すうじっこ　"*) ;; *) fail "caption is '$title'" ;; esac
size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$size" = "672x568" ] || fail "client size is $size"
[ -f "$work/game/73582.rnk" ] || fail "no record file beside the program"

sleep 0.5
import -window "$window" "$work/start.png"
expectPixel "$work/start.png" 20 300 0 128 0 "the form"
expectPixel "$work/start.png" 100 340 255 255 0 "the left answer button"
expectPixel "$work/start.png" 620 410 255 255 0 "the right answer button"
redNear "$work/start.png" 306 296 || fail "no red circle at its place"

xdotool mousemove --window "$window" 120 510 click 1
sleep 0.5
import -window "$window" "$work/game.png"
! redNear "$work/game.png" 306 296 || fail "the circle is still there after Start"

xdotool mousemove --window "$window" 478 168 click 1
sleep 0.5
size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$size" = "925x568" ] || fail "Check1 did not widen the window: $size"

start=$(date +%s%N)
xdotool mousemove --window "$window" 592 44 click 1
status=
while [ $(($(date +%s%N) - start)) -lt $((endLimit * 1000000000)) ]; do
    if ! kill -0 "$game" 2>/dev/null; then
        wait "$game" && status=0 || status=$?
        break
    fi
    sleep 0.05
done
[ -n "$status" ] || fail "still running ${endLimit} s after End"
game=
[ "$status" = 0 ] || fail "exit status $status after End"
echo "PASS: start-up error, window, caption, size, colours, circle, Start, record panel, End"
