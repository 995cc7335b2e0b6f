# Shared by the scripts that read the real parent's view through the accessibility bus: starts
# the bus (ended with the rest through `others`) and a copy of the view beside a history, in
# English, and waits for its window. Expects common.sh sourced.
# Usage: openViewOnAccessibilityBus SUJIKKO_KIROKU FIXTURE_FOLDER
openViewOnAccessibilityBus() {
    local launcher=/usr/libexec/at-spi-bus-launcher
    [ -x "$launcher" ] || fail "at-spi-bus-launcher is missing (Debian package at-spi2-core)"
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "pyatspi is missing (python3-pyatspi)"
    "$launcher" --launch-immediately >"$work/at-spi.log" 2>&1 &
    others+=($!)
    mkdir "$work/view"
    cp "$1" "$2/sujikko-history.tsv" "$work/view/"
    LANG=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$work/view/sujikko-kiroku" &
    game=$!
    timeout 10 xdotool search --sync --onlyvisible --class '^sujikko-kiroku$' >/dev/null ||
        fail "no window appeared"
}
