#!/usr/bin/env bash
# Over a whole session of the real sujikko (start, a perfect game, a game of five right answers,
# an erase, End), the only files it changes are its record file and its history, which then holds
# the two games: every call that changes the file system is seen (opens for writing, mkdir,
# rename, unlink, truncate, link), not only opens. The random source is seeded from the real-time
# clock, so that clock is frozen for the program, which makes its questions known to the test.
# Usage: writes.sh SUJIKKO CUE_FOLDER LARGER_FOR_SEED
#        a copy in a folder of its own, which keeps its record beside itself
#    or: writes.sh --installed SUJIKKO_DEB LARGER_FOR_SEED
#        the package unpacked and started as its menu entry says, with a HOME of its own: the
#        record goes into the player's data folder, and the start cue is heard by a private
#        PulseAudio daemon (recorded from its null sink's monitor)
# Exits 77 (skipped) where Xvfb cannot start.
set -euo pipefail
installed=
if [ "$1" = --installed ]; then
    installed=$2
    shift 2
    largerForSeed=$1
else
    binary=$1
    cues=$2
    largerForSeed=$3
fi
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"
command -v strace >/dev/null || fail "strace is missing"

# Files the toolkit itself keeps outside the program's folder, and devices. Each is named:
allowed=(
    "^/dev/null$"                 # Qt opens it to discard output
    "^/dev/shm/"                  # shared memory and semaphores (libfaketime's among them)
    "^/memfd:"                    # anonymous memory, as the sound server's library sizes its pool
    # fontconfig's font caches, per user or for the system; as root it rewrites the system's
    "/(\\.cache|var/cache)/fontconfig/"
    # the toolkit's runtime folder, made when no login session provides one
    "^/tmp/runtime-[^/]*$"
)

environment=()
if [ -n "$installed" ]; then
    dpkg-deb -x "$installed" "$work/root"
    entry="$work/root/usr/share/applications/io.github.sujikko.Sujikko.desktop"
    program="$work/root$(sed -n '/^\[Desktop Entry\]/,/^\[Desktop Action/s/^Exec=//p' "$entry")"
    mkdir "$work/home"
    recordFile="$work/home/.local/share/sujikko/73582.rnk"
    historyFile="$work/home/.local/share/sujikko/sujikko-history.tsv"
    allowed+=("^$work/home/\\.local(/share(/sujikko)?)?$")
    environment=(-E HOME="$work/home" -E XDG_DATA_HOME)

    # Typed in a terminal in the home folder, which has no oto/, the start cue is still heard: a
    # PulseAudio daemon of the test's own, with a null sink, records what it played from the
    # sink's monitor. This run is not traced.
    # A relative XDG_DATA_HOME is ignored, as the base-directory rules say.
    command -v pulseaudio >/dev/null && command -v parec >/dev/null ||
        fail "pulseaudio and parec (pulseaudio-utils) are missing"
    mkdir -p "$work/pulse/runtime"
    HOME="$work/pulse" XDG_RUNTIME_DIR="$work/pulse/runtime" XDG_CONFIG_HOME="$work/pulse/config" \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
        --log-level=error -L "module-null-sink sink_name=heard rate=44100 channels=1 norewinds=1" \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native" \
        2>"$work/pulse/log" &
    pulse=$!
    others+=("$pulse")
    server="unix:$work/pulse/native"
    for _ in $(seq 100); do pactl --server="$server" info >/dev/null 2>&1 && break; sleep 0.05; done
    pactl --server="$server" info >/dev/null 2>&1 ||
        fail "the private PulseAudio daemon did not start: $(cat "$work/pulse/log")"
    parec --server="$server" --device=heard.monitor --raw --format=s16le --rate=44100 \
        --channels=1 >"$work/heard.raw" &
    recorder=$!
    others+=("$recorder")
    cd "$work/home"
    HOME="$work/home" XDG_DATA_HOME=rel/data PULSE_SERVER="$server" "$program" &
    game=$!
    window=$(findWindow '^ぴよぱる！ すうじっこ') || fail "no window appeared for the cue"
    # The speaker connects in the background after the first frame, and a cue asked for before
    # is dropped.
    sleep 1
    clickAt "$window" $START
    heard=
    for _ in $(seq 40); do
        loud=$(od -An -v -tx1 "$work/heard.raw" | grep -c '[1-9a-f]' || true)
        [ "$loud" -gt 0 ] && { heard=1; break; }
        sleep 0.05
    done
    kill "$recorder" 2>/dev/null || true
    [ -n "$heard" ] || fail "the server did not hear the start cue"
    clickAt "$window" $END
    waitExit "$game" 10
    game=
    [ "$status" = 0 ] || fail "exit status '$status' after End"
    [ -f "$recordFile" ] || fail "no record in the data folder with a relative XDG_DATA_HOME"
    [ ! -e "$work/home/rel" ] || fail "a relative XDG_DATA_HOME made $(find "$work/home/rel")"
    rm "$recordFile"
    kill "$pulse" 2>/dev/null || true
    wait "$pulse" 2>/dev/null || true
    # The rest as the menu entry starts it.
    cd "$work/root$(sed -n 's/^Path=//p' "$entry")"
else
    cd "$(dirname "$cues")"
    makeGame "$binary"
    historyFile="$work/game/sujikko-history.tsv"
    environment=()
fi
freezeClock "$largerForSeed" 20

calls=open,openat,openat2,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,rmdir
calls+=,truncate,ftruncate,link,linkat,symlink,symlinkat
# One file per thread, so that no call is split across lines; -y names the file of a descriptor.
strace -ff -qq -y -o "$work/trace" -e trace="$calls" \
    -E TZ=UTC -E "FAKETIME=$frozen" -E FAKETIME_DONT_FAKE_MONOTONIC=1 -E "LD_PRELOAD=$faketime" \
    "${environment[@]}" -E ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 "$program" &
game=$!
window=$(findWindow '^ぴよぱる！ すうじっこ') || fail "no window appeared"
read -r originX originY < <(origin "$window")
waitFor 10 "the window drawn with its circle" markShows "$window" "$originX" "$originY" 1000
# Plays ten questions, pressing the larger number where $1 has o and the smaller where it has x.
play() {
    local i index
    clickAt "$window" $START
    for i in $(seq 0 9); do
        waitFor 5 "a question" marksHidden "$window" "$originX" "$originY" 1000
        index=${larger[$((offset + i))]}
        [ "${1:$i:1}" = o ] || index=$((1 - index))
        if [ "$index" = 1 ]; then clickAt "$window" $RIGHT; else clickAt "$window" $LEFT; fi
        waitFor 5 "the mark after an answer" markShows "$window" "$originX" "$originY" 1000
    done
    offset=$((offset + 10))
}
offset=0
play oooooooooo
waitFor 5 "a new best after a perfect game" recordIsNew ""
record=$(recordBytes)
play oxoxoxoxox
historyLines() { [ "$(wc -l <"$historyFile" 2>/dev/null || echo 0)" -ge "$1" ]; }
waitFor 5 "the game of 50 in the history" historyLines 3
recordIs "$record" || fail "a game of 50 changed the record"

clickAt "$window" $CHECK1
clickAt "$window" $ERASE
dialog=$(findWindow '^こたえて$') || fail "no erase question"
# Cancel has the focus; Tab moves it to OK, the only way there from the keyboard.
xdotool windowfocus --sync "$dialog" key Tab key space
waitFor 5 "the erased record" recordIs "202d202d202d202d2020b400"

clickAt "$window" $END
waitExit "$game" 10
game=
[ "$status" = 0 ] || fail "exit status '$status' after End"

# Every path that a successful call changed: opens only with a flag that writes, creates or
# truncates; a name relative to a directory descriptor is joined to that directory.
cat "$work"/trace.* | perl -ne '
    next unless /^(\w+)\((.*)\) += (-?\d+)/;
    my ($call, $args, $result) = ($1, $2, $3);
    next if $result < 0;
    next if $call =~ /^open/ && $args !~ /O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND/;
    my $dir = "";
    while ($args =~ /<([^>]*)>|"((?:[^"\\]|\\.)*)"/g) {
        if (defined $1) {
            $dir = $1;
            print "$1\n" if $call eq "ftruncate";
        } else {
            my $path = $2;
            $path = "$dir/$path" if $path !~ m{^/} && $dir ne "";
            print "$path\n";
        }
    }' | sort -u >"$work/written"
echo "changed:"
sed 's/^/  /' "$work/written"
pattern=$(IFS='|'; echo "${allowed[*]}")
unexpected=$(grep -v -E "$pattern" "$work/written" | grep -v -x -e "$recordFile" -e "$historyFile" ||
    true)
[ -z "$unexpected" ] || fail "changed besides the record file and the history: $unexpected"
grep -q -x "$recordFile" "$work/written" || fail "the record file was not opened"

# The history: its header, then the two games as they were played, ended at the frozen time.
ended='2026-01-01T00:00:00\+00:00'
tab=$'\t'
time='[0-9]+\.[0-9]{2}'
times="$time(,$time){9}"
# The numbers of ten questions of 0 to 20, left ones then right ones.
number='(1?[0-9]|20)'
numbers="$number(,$number){9}$tab$number(,$number){9}"
{
    IFS= read -r header
    IFS= read -r perfect
    IFS= read -r fifty
    extra=$(cat)
} <"$historyFile"
[ "$header" = "ended${tab}ranges${tab}right${tab}wrong${tab}timeouts${tab}score${tab}seconds${tab}perfect${tab}answers${tab}answer_seconds${tab}left_numbers${tab}right_numbers" ] ||
    fail "the history's header reads '$header'"
[[ "$perfect" =~ ^${ended}${tab}upto20${tab}10${tab}0${tab}0${tab}100${tab}(${time})${tab}yes${tab}oooooooooo${tab}${times}${tab}${numbers}$ ]] ||
    fail "the perfect game's line reads '$perfect'"
seconds=${BASH_REMATCH[1]}
# Ten pauses of a second at the least, and each answer as soon as its question shows.
awk -v s="$seconds" 'BEGIN { exit !(s >= 10 && s < 25) }' || fail "the perfect game took $seconds s"
[[ "$fifty" =~ ^${ended}${tab}upto20${tab}5${tab}5${tab}0${tab}50${tab}${time}${tab}no${tab}oxoxoxoxox${tab}${times}${tab}${numbers}$ ]] ||
    fail "the game of 50's line reads '$fifty'"
[ -z "$extra" ] || fail "the history holds more than two games: $extra"

if [ -n "$installed" ]; then
    # The menu entry's action opens the parent's view on the same history, in the desktop's
    # language, on the day the games were played (the charts end on today): the perfect game is
    # the one point of the line of 0 to 20, in its red.
    kiroku="$work/root$(sed -n '/^\[Desktop Action kiroku\]/,/^\[/s/^Exec=//p' "$entry")"
    env -u XDG_DATA_HOME HOME="$work/home" LANG=ja_JP.UTF-8 TZ=UTC FAKETIME="$frozen" \
        FAKETIME_DONT_FAKE_MONOTONIC=1 LD_PRELOAD="$faketime" "$kiroku" &
    game=$!
    view=
    for _ in $(seq 100); do
        view=$(xdotool search --onlyvisible --class '^sujikko-kiroku$' 2>/dev/null | head -n 1) &&
            [ -n "$view" ] && break
        sleep 0.1
    done
    [ -n "$view" ] || fail "the menu entry's action opened no window"
    [ "$(xdotool getwindowname "$view")" = "すうじっこ　おうちの　かたへ" ] ||
        fail "the parent's view is titled '$(xdotool getwindowname "$view")'"
    sleep 0.5
    import -window "$view" "$work/kiroku.png"
    red=$(convert "$work/kiroku.png" -fill black -fuzz 4% +opaque '#d62728' -fill white \
        -opaque '#d62728' -format '%[fx:round(mean*w*h)]' info:)
    [ "$red" -ge 20 ] || fail "the parent's view shows no point of the perfect game ($red pixels)"
    kill "$game"
    wait "$game" 2>/dev/null || true
    game=
fi
echo "PASS: a whole session changed no file but 73582.rnk and its history, which holds both games${installed:+, and the parent view opened from the menu entry shows them}"
