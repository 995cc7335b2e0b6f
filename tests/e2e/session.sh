# What every end-to-end script gives the real program besides a display: a session bus of the
# test's own, and no sound but ALSA's null device. Expects work (a temporary folder) and fail;
# sets bus (the bus's pid, for the script to end), DBUS_SESSION_BUS_ADDRESS, PULSE_SERVER and
# ALSA_CONFIG_PATH.

# No sound server and ALSA's null device, in place of whatever the machine has: the speaker opens
# ALSA and its cues go nowhere.
noSound() {
    printf 'pcm.!default { type null }\n' >"$work/alsa.conf"
    export PULSE_SERVER="unix:$work/no-server" ALSA_CONFIG_PATH="$work/alsa.conf"
}

# A session bus of the test's own, as a desktop gives its programs. Without one the toolkit
# starts a bus through dbus-launch where dbus-x11 is installed, which outlives the program.
startSessionBus() {
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" \
        >"$work/bus.log" 2>&1 &
    bus=$!
    for _ in $(seq 50); do
        [ -S "$work/bus" ] && break
        sleep 0.1
    done
    [ -S "$work/bus" ] || fail "the session bus did not start: $(cat "$work/bus.log")"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
}
