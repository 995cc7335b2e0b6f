"""What an assistive tool does with the real sujikko over the accessibility bus.

Usage: atspi.py press NAME ACTION   does the action (Press, Toggle, ...) of the control named NAME
       atspi.py showing NAME        exits 0 when the control named NAME is showing, else 2
       atspi.py tree                prints the program's accessible tree, one control a line
Exits 1 when the program or the control is not found within five seconds.
"""

import sys
import time

import pyatspi


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "sujikko":
            return app
    return None


def find(node, name):
    if node.name == name:
        return node
    for child in node:
        if child is not None:
            found = find(child, name)
            if found is not None:
                return found
    return None


STATES = [("showing", pyatspi.STATE_SHOWING), ("visible", pyatspi.STATE_VISIBLE),
          ("focused", pyatspi.STATE_FOCUSED), ("focusable", pyatspi.STATE_FOCUSABLE)]


def lines(node, depth=0):
    states = node.getState()
    words = [word for word, state in STATES if states.contains(state)]
    try:
        actions = node.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
    except NotImplementedError:
        names = []
    if names:
        words.append("actions=%s" % names)
    # The application's description is its path, which differs from run to run.
    if node.description and node.getRole() != pyatspi.ROLE_APPLICATION:
        words.append('description="%s"' % node.description)
    yield '%s[%s] "%s" %s' % ("  " * depth, node.getRoleName(), node.name, " ".join(words))
    for child in node:
        if child is not None:
            yield from lines(child, depth + 1)


def main(argv):
    deadline = time.monotonic() + 5
    while True:
        app = program()
        target = app if app is None or argv[1] == "tree" else find(app, argv[2])
        if target is not None or time.monotonic() > deadline:
            break
        time.sleep(0.1)
    if target is None:
        print("not found: %s" % (argv[2] if len(argv) > 2 else "sujikko"), file=sys.stderr)
        return 1
    if argv[1] == "tree":
        print("\n".join(lines(target)))
        return 0
    if argv[1] == "showing":
        return 0 if target.getState().contains(pyatspi.STATE_SHOWING) else 2
    actions = target.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i).lower() == argv[3].lower():
            actions.doAction(i)
            return 0
    print("%r has no action %s" % (argv[2], argv[3]), file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
