#!/usr/bin/env bash
# Over a whole session of the real sujikko (start, a perfect game, an erase, End), the only file
# it changes is its record file: every call that changes the file system is seen (opens for
# writing, mkdir, rename, unlink, truncate, link), not only opens. The random source is seeded
# from the real-time clock, so that clock is frozen for the program, which makes its questions
# known to the test.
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
faketime=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
command -v strace >/dev/null || fail "strace is missing"
[ -f "$faketime" ] || fail "libfaketime is missing"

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
    program="$work/root$(sed -n 's/^Exec=//p' "$entry")"
    mkdir "$work/home"
    recordFile="$work/home/.local/share/sujikko/73582.rnk"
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
    mkdir "$work/game"
    cp "$binary" "$work/game/sujikko"
    program="$work/game/sujikko"
    recordFile="$work/game/73582.rnk"
    environment=()
fi
frozen="2026-01-01 00:00:00"
seed=$(( $(TZ=UTC date -d "$frozen" +%s) * 1000000000 ))
mapfile -t larger < <("$largerForSeed" "$seed" 10)

calls=open,openat,openat2,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,rmdir
calls+=,truncate,ftruncate,link,linkat,symlink,symlinkat
# One file per thread, so that no call is split across lines; -y names the file of a descriptor.
strace -ff -qq -y -o "$work/trace" -e trace="$calls" \
    -E TZ=UTC -E "FAKETIME=$frozen" -E FAKETIME_DONT_FAKE_MONOTONIC=1 -E "LD_PRELOAD=$faketime" \
    "${environment[@]}" -E ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 "$program" &
game=$!
window=$(findWindow '^ぴよぱる！ すうじっこ') || fail "no window appeared"
sleep 0.3
clickAt "$window" $START
for index in "${larger[@]}"; do
    sleep 0.3
    if [ "$index" = 1 ]; then clickAt "$window" $RIGHT; else clickAt "$window" $LEFT; fi
    sleep 1.15
done
sleep 0.5
record=$(od -An -tx1 "$recordFile" | tr -d ' \n')
[ "${#record}" = 24 ] || fail "no new best after a perfect game: '$record'"

clickAt "$window" $CHECK1
clickAt "$window" $ERASE
dialog=$(findWindow '^こたえて$') || fail "no erase question"
# Cancel has the focus; the key to the left moves it to OK.
xdotool windowfocus --sync "$dialog" key Left key space
sleep 0.3
record=$(od -An -tx1 "$recordFile" | tr -d ' \n')
[ "$record" = "202d202d202d202d2020b400" ] || fail "the erase did not write the erased record: $record"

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
unexpected=$(grep -v -E "$pattern" "$work/written" | grep -v -x "$recordFile" || true)
[ -z "$unexpected" ] || fail "changed besides the record file: $unexpected"
grep -q -x "$recordFile" "$work/written" || fail "the record file was not opened"
echo "PASS: a whole session changed no file but 73582.rnk"
