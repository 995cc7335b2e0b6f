#!/usr/bin/env bash
# The real sujikko-kiroku as assistive tools see it, on the desktop's real accessibility bus
# (AT-SPI): each of its tables is a table, with its headers and its cells, each chart a named
# part with a summary of what it draws, and the headline a label that says the week in words. Its
# history is the fixture of six weeks, beside a copy of the program.
# Usage: kiroku-reach.sh SUJIKKO_KIROKU FIXTURE_FOLDER
# Exits 77 (skipped) where Xvfb cannot start.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"
# shellcheck source=kiroku-view.sh
. "$here/kiroku-view.sh"
openViewOnAccessibilityBus "$1" "$2"
status=0
/usr/bin/python3 - <<'PY' || status=$?
import sys, time
import pyatspi

def find(node, test, found):
    if node is None:
        return found
    if test(node):
        found.append(node)
    for i in range(node.childCount):
        find(node.getChildAtIndex(i), test, found)
    return found

app = None
for _ in range(100):
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
    app = next((a for a in apps if a is not None and a.name == "sujikko-kiroku"), None)
    if app is not None and find(app, lambda n: n.getRole() == pyatspi.ROLE_TABLE, []):
        break
    time.sleep(0.1)
if app is None:
    sys.exit("FAIL: the view is not on the accessibility bus")
tables = {t.name: t for t in find(app, lambda n: n.getRole() == pyatspi.ROLE_TABLE, [])}
expected = {
    "Each range": (6, ["Range", "Games", "Perfect\ngames", "Right\nanswers", "Timeouts",
                       "Average time\nof a right answer", "Best\ntime"]),
    "The last twenty games": (20, ["Ended", "Range", "Score", "Time", "Perfect"]),
}
for name, (rows, headers) in expected.items():
    if name not in tables:
        sys.exit("FAIL: no table named %r among %r" % (name, list(tables)))
    table = tables[name].queryTable()
    if table.nRows != rows or table.nColumns != len(headers):
        sys.exit("FAIL: %r is %d x %d" % (name, table.nRows, table.nColumns))
    said = [table.getColumnDescription(c) for c in range(len(headers))]
    if said != headers:
        sys.exit("FAIL: the headers of %r read %r" % (name, said))
recent = tables["The last twenty games"].queryTable()
first = [recent.getAccessibleAt(0, c).name for c in range(5)]
if first[1:] != ["3 digits", "100", "55.1 s", "yes"]:
    sys.exit("FAIL: the newest game reads %r" % first)
ranges = tables["Each range"].queryTable()
total = [ranges.getAccessibleAt(5, c).name for c in range(3)]
if total != ["All games", "94", "28"]:
    sys.exit("FAIL: the range table's total reads %r" % total)
charts = find(app, lambda n: n.name.startswith(("Best time of a perfect game", "Games each day",
                                                "Right answers each day")), [])
descriptions = sorted(c.description for c in charts)
if len(charts) != 3 or not descriptions[0].startswith("Games from") or \
        not descriptions[1].startswith("Lower is faster.") or "up to 20: " not in descriptions[1] or \
        "up to 20: 89 % right" not in descriptions[2]:
    sys.exit("FAIL: the charts say %r" % descriptions)
labels = [n.name for n in find(app, lambda n: n.getRole() == pyatspi.ROLE_LABEL, [])]
if not any(l.startswith("The last 7 days: days played 5, games 13") for l in labels):
    sys.exit("FAIL: no headline among the labels %r" % labels)
print("newest game:", first)
print("charts:", descriptions)
PY
[ "$status" = 0 ] || fail "the view as assistive tools see it"
echo "PASS: the tables are tables with their headers and cells, and the charts say what they draw"
