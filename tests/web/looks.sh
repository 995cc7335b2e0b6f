#!/usr/bin/env bash
# The same scene from both front ends at scale 1: the desktop's real window on the test's own X
# server, its record panel open, against the page in chromium; every control's box and colours
# agree within 2 px (looks-compare.mjs).
# Usage: looks.sh SUJIKKO   Exits 77 (skipped) where Xvfb is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../e2e/common.sh
. "$here/../e2e/common.sh"
makeGame "$1"
(cd "$work" && "$program") &
game=$!
window=$(findWindow '^ぴよぱる！ すうじっこ') || fail "no window appeared"
# The record box, as the table places it at scale 1.
check=$(node -e 'const f = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    const c = f.controls.find((x) => x.name === "Check1");
    console.log(Math.round((c.left + 300) / 15), Math.round((c.top + c.height / 2) / 15));' \
    "$SUJIKKO_WEB_BUILD/objects/form.json")
# shellcheck disable=SC2086
clickAt "$window" $check
for _ in $(seq 50); do
    [ "$(clientSize "$window")" = "925x568" ] && break
    sleep 0.1
done
[ "$(clientSize "$window")" = "925x568" ] || fail "the record panel did not open: $(clientSize "$window")"
sleep 0.5
import -window "$window" "$work/desktop.png"
node "$here/looks-compare.mjs" "$work/desktop.png"
