# Shared by the scripts that read the real parent's view through the accessibility bus. Expects
# common.sh sourced.

# Starts the accessibility bus, ended with the rest through `others`.
startAccessibilityBusForTheView() {
    local launcher=/usr/libexec/at-spi-bus-launcher
    [ -x "$launcher" ] || fail "at-spi-bus-launcher is missing (Debian package at-spi2-core)"
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "pyatspi is missing (python3-pyatspi)"
    "$launcher" --launch-immediately >"$work/at-spi.log" 2>&1 &
    others+=($!)
}

# Starts the bus and a copy of the view beside a history, in English, on the evening after the
# fixtures' last game (so that their last week is the view's), and waits for its window.
# Usage: openViewOnAccessibilityBus SUJIKKO_KIROKU FIXTURE_FOLDER
openViewOnAccessibilityBus() {
    startAccessibilityBusForTheView
    local faketime=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
    [ -f "$faketime" ] || fail "libfaketime is missing"
    mkdir "$work/view"
    cp "$1" "$2/sujikko-history.tsv" "$work/view/"
    # A sanitized build takes the clock's library before its own runtime, which it then allows.
    LANG=C.UTF-8 TZ=Asia/Tokyo FAKETIME="2026-12-20 18:00:00" LD_PRELOAD="$faketime" \
        ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 \
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$work/view/sujikko-kiroku" &
    game=$!
    timeout 10 xdotool search --sync --onlyvisible --class '^sujikko-kiroku$' >/dev/null ||
        fail "no window appeared"
}
