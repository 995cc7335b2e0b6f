#!/usr/bin/env bash
# The real sujikko on a real X server, clicked with xdotool, its screen checked pixel by pixel.
# Usage: run.sh SUJIKKO CUE_FOLDER END_SECONDS
# Exits 77 (skipped) where Xvfb cannot start.
set -euo pipefail
binary=$1
cues=$2
endLimit=$3

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

cd "$(dirname "$cues")"

# No desktop at all: one plain sentence and status 1, not the toolkit's abort.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$binary" >/dev/null 2>"$work/no-desktop" ||
    status=$?
[ "$status" = 1 ] || fail "exit status $status without a desktop"
grep -q -x 'sujikko needs a graphical desktop (X11 or Wayland): .*' "$work/no-desktop" ||
    fail "without a desktop it said: $(cat "$work/no-desktop")"

# A desktop that is named but does not answer: which one and why, in one sentence, status 1.
unreachable() { # expected sentence, then the environment
    local expected=$1 status=0
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$binary" >/dev/null \
        2>"$work/unreachable" || status=$?
    [ "$status" = 1 ] || fail "exit status $status with $*"
    [ "$(tail -n 1 "$work/unreachable")" = "$expected" ] ||
        fail "with $* it said: $(cat "$work/unreachable")"
}
unreachable "sujikko cannot reach the X11 desktop named by DISPLAY (:9999): nothing answers at that address." \
    DISPLAY=:9999
if [ -e "$(qtpaths6 --plugin-dir)/platforms/libqwayland-generic.so" ]; then
    unreachable "sujikko cannot reach the Wayland desktop named by WAYLAND_DISPLAY (nowhere): nothing answers at that address." \
        WAYLAND_DISPLAY=nowhere XDG_RUNTIME_DIR="$work"
else
    unreachable "sujikko cannot use the Wayland desktop named by WAYLAND_DISPLAY (nowhere): the toolkit's Wayland plugin is not installed (Debian package qt6-wayland)." \
        WAYLAND_DISPLAY=nowhere XDG_RUNTIME_DIR="$work"
fi

# A record file that cannot be opened, or that is not a regular file of its own: an error dialog,
# a non-zero exit, and every file involved as it was, nothing created.
hostile=(directory link-to-file dangling-link link-to-directory fifo)
[ "$(id -u)" = 0 ] && hostile+=(device)
for kind in "${hostile[@]}"; do
    place="$work/$kind"
    mkdir "$place"
    cp "$binary" "$place/sujikko"
    printf 'root:x:0:0:root:/root:/bin/bash\n' >"$place/passwd"
    case "$kind" in
    directory) mkdir "$place/73582.rnk" ;;
    link-to-file) ln -s "$place/passwd" "$place/73582.rnk" ;;
    dangling-link) ln -s "$place/made-by-start" "$place/73582.rnk" ;;
    link-to-directory) mkdir "$place/dir" && ln -s "$place/dir" "$place/73582.rnk" ;;
    fifo) mkfifo "$place/73582.rnk" ;;
    device) mknod "$place/73582.rnk" c 1 3 ;;
    esac
    before=$(cd "$place" && ls -lA --time-style=+ . dir 2>/dev/null; md5sum passwd)
    "$place/sujikko" &
    game=$!
    dialog=$(findWindow '^すうじっこ$') || fail "no error dialog for a record file that is a $kind"
    xdotool windowfocus --sync "$dialog" key Return
    waitExit "$game" 10
    game=
    [ "$status" = 1 ] || fail "exit status '$status' for a record file that is a $kind"
    after=$(cd "$place" && ls -lA --time-style=+ . dir 2>/dev/null; md5sum passwd)
    [ "$after" = "$before" ] || fail "a $kind in place of the record file was touched:
$before
$after"
done

# The record file goes beside the program: a copy of it in a folder of our own, with a record.
makeGame "$binary" '2026/11/03\x5f\x00'
cp "$recordFile" "$work/record.before"
"$program" &
game=$!

window=$(findWindow '^ぴよぱる！ すうじっこ') || fail "no window appeared"
caption='"ぴよぱる！ すうじっこ　© すうじっこの なかまたち"'
[ "$(titles "$window")" = "_NET_WM_NAME = $caption
WM_NAME = $caption" ] || fail "the window's title reads $(titles "$window")"
[ "$(clientSize "$window")" = "672x568" ] || fail "client size is $(clientSize "$window")"

read -r originX originY < <(origin "$window")
waitFor 10 "the window drawn with its circle" markShows "$window" "$originX" "$originY" 1000
import -window "$window" "$work/start.png"
expectPixel "$work/start.png" 20 300 0 128 0 "the form"
expectPixel "$work/start.png" 100 340 255 255 0 "the left answer button"
expectPixel "$work/start.png" 620 410 255 255 0 "the right answer button"
redNear "$work/start.png" 306 296 || fail "no red circle at its place"

clickAt "$window" $START
waitFor 5 "the circle to go after Start" marksHidden "$window" "$originX" "$originY" 1000

clickAt "$window" $CHECK1
wide() { [ "$(clientSize "$window")" = "925x568" ]; }
waitFor 5 "Check1 to widen the window to 925x568" wide

start=$(date +%s%N)
clickAt "$window" $END
waitExit "$game" "$endLimit"
[ -n "$status" ] || fail "still running ${endLimit} s after End"
game=
[ "$status" = 0 ] || fail "exit status $status after End"
echo "End ended the program in $((($(date +%s%N) - start) / 1000000)) ms"

# SIGTERM in the middle of a game ends the program and leaves the record as it was.
"$program" &
game=$!
window=$(findWindow '^ぴよぱる！ すうじっこ') || fail "no window appeared the second time"
read -r originX originY < <(origin "$window")
waitFor 10 "the window drawn with its circle" markShows "$window" "$originX" "$originY" 1000
clickAt "$window" $START
waitFor 5 "a question" marksHidden "$window" "$originX" "$originY" 1000
clickAt "$window" $LEFT
kill -TERM "$game"
waitExit "$game" 5
[ -n "$status" ] || fail "still running 5 s after SIGTERM"
game=
[ "$status" = 143 ] || fail "exit status $status after SIGTERM"
cmp -s "$recordFile" "$work/record.before" || fail "the record changed after SIGTERM"

echo "PASS: no desktop, start-up errors (${hostile[*]}), window, caption, size, colours, circle, Start, record panel, End, SIGTERM"
