#!/usr/bin/env bash
# The per-user install the README gives, into a temporary prefix: both programs, the menu entry
# with its action for parents, the icon and the cues; then the action's own command, run as the
# desktop runs it, opens the view on the history the installed game keeps in the player's data
# folder, as assistive tools read it.
# Usage: kiroku-install.sh BUILD_DIR FIXTURE_FOLDER
# Exits 77 (skipped) where Xvfb cannot start.
set -euo pipefail
build=$1
fixture=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"
# shellcheck source=kiroku-view.sh
. "$here/kiroku-view.sh"

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "the install failed: $(tail -n 5 "$work/install.log")"
entry="$prefix/share/applications/io.github.sujikko.Sujikko.desktop"
for file in bin/sujikko bin/sujikko-kiroku share/icons/hicolor/scalable/apps/sujikko.svg \
    share/icons/hicolor/48x48/apps/sujikko.png share/sujikko/oto/ata_a03.wav \
    share/applications/io.github.sujikko.Sujikko.desktop; do
    [ -e "$prefix/$file" ] || fail "$file is not installed"
done
grep -qx "Actions=kiroku;" "$entry" || fail "the menu entry has no action for parents"
action=$(sed -n '/^\[Desktop Action kiroku\]/,/^\[/s/^Exec=//p' "$entry")
[ "$action" = "$prefix/bin/sujikko-kiroku" ] || fail "the action runs '$action'"
grep -qx "Exec=$prefix/bin/sujikko" "$entry" || fail "the entry does not run the installed game"

# The player's data folder, as the installed game makes it on its first start.
export HOME="$work/home"
unset XDG_DATA_HOME
mkdir -p "$HOME/.local/share/sujikko"
cp "$fixture/sujikko-history.tsv" "$HOME/.local/share/sujikko/"
startAccessibilityBusForTheView
(cd / && LANG=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 exec $action) &
game=$!
timeout 10 xdotool search --sync --onlyvisible --class '^sujikko-kiroku$' >/dev/null ||
    fail "the installed view did not open"
/usr/bin/python3 - "$HOME/.local/share/sujikko/sujikko-history.tsv" <<'PY' || fail "the installed view does not show the game's history"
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

for _ in range(100):
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
    app = next((a for a in apps if a is not None and a.name == "sujikko-kiroku"), None)
    if app is not None:
        said = [n.name for n in find(app, lambda n: n.getRole() == pyatspi.ROLE_LABEL, [])]
        if any(s.startswith("Finished games in the history: 94.") for s in said) and \
                any(s.endswith(sys.argv[1]) for s in said):
            print("the installed view reads:", next(s for s in said if s.startswith("Finished")))
            sys.exit(0)
    time.sleep(0.1)
sys.exit("FAIL: the view reads %r" % said)
PY
echo "PASS: both programs, the entry with its action, the icon and the cues installed; the action opens the view on the game's history"
