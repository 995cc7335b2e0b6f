#!/usr/bin/env bash
# The comparisons panel of the real sujikko-kiroku as a screen reader finds it on the desktop's
# accessibility bus (AT-SPI): its three tables, each with its name, headers and cells, and its
# summary as text. The history is the six weeks with every question's numbers, beside a copy of
# the program.
# Usage: kiroku-comparisons.sh SUJIKKO_KIROKU FIXTURE_FOLDER
# Exits 77 (skipped) where Xvfb cannot start.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"
# shellcheck source=kiroku-view.sh
. "$here/kiroku-view.sh"
openViewOnAccessibilityBus "$1" "$2"
/usr/bin/python3 - <<'PY' || fail "the comparisons as assistive tools see them"
import sys, time
import pyatspi

def every(node, test, found):
    if node is not None:
        if test(node):
            found.append(node)
        for i in range(node.childCount):
            every(node.getChildAtIndex(i), test, found)
    return found

names = {
    "How far apart the two numbers were":
        (16, ["Range", "The numbers differ by", "Questions", "Right answers"],
         ["up to 100", "1 to 5", "227", "73 %", "3.6 s"], 4),
    "Whether the later digits point the same way":
        (6, ["Range", "The later digits", "For example", "Questions", "Right answers"],
         ["up to 100", "point the other way", "47 and 62", "99", "70 %", "3.8 s"], 1),
    "Pairs missed most often":
        (10, ["The two numbers", "Times asked", "Times missed"], ["69 and 70", "10", "5"], 0),
}
tables = {}
for _ in range(100):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in (desktop.getChildAtIndex(i) for i in range(desktop.childCount)):
        if app is not None and app.name == "sujikko-kiroku":
            tables = {t.name: t for t in
                      every(app, lambda n: n.getRole() == pyatspi.ROLE_TABLE, [])}
            labels = [n.name for n in every(app, lambda n: n.getRole() == pyatspi.ROLE_LABEL, [])]
    if all(name in tables for name in names):
        break
    time.sleep(0.1)
for name, (rows, headers, cells, row) in names.items():
    if name not in tables:
        sys.exit("FAIL: no table named %r among %r" % (name, list(tables)))
    table = tables[name].queryTable()
    if table.nRows != rows:
        sys.exit("FAIL: %r has %d rows" % (name, table.nRows))
    said = [table.getColumnDescription(c) for c in range(len(headers))]
    if said != headers:
        sys.exit("FAIL: the headers of %r read %r" % (name, said))
    read = [table.getAccessibleAt(row, c).name for c in range(len(cells))]
    if read != cells:
        sys.exit("FAIL: row %d of %r reads %r" % (row, name, read))
summary = next((l for l in labels if l.startswith("up to 20: 83 % right")), None)
if summary is None or "Missed most often: 69 and 70, 5 times out of 10." not in summary:
    sys.exit("FAIL: no summary among the texts %r" % labels)
print("summary:", summary.splitlines()[0])
PY
echo "PASS: the comparisons are tables with their headers and cells, and the summary is text"
