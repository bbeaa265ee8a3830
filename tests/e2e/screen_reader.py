#!/usr/bin/python3
"""Kiwa's window as a screen reader reads it, through AT-SPI.

Usage: screen_reader.py list     prints every accessible of Kiwa's window, one a line
       screen_reader.py check    prints them too, and fails unless each control reads as it should
       screen_reader.py press ROLE NAME
                                 presses the accessible of that role and name through its action
       screen_reader.py where WINDOW ROLE NAME
                                 prints the middle of that accessible of Kiwa's window named
                                 WINDOW as "x y" on the screen, for a real click there
Run with Debian's python3, which has python3-pyatspi, on the session bus of the running Kiwa.
"""
import sys
import time

import pyatspi

PRESS = "Press"
# Every label of the window: its caption, and whether it has a click handler, which makes it a
# button a screen reader can press. The drive pad acts on the press and release of the mouse.
LABELS = [
    ("NOT-Aus", True),
    ("VOR", False),
    ("ZURÜCK", False),
    ("LINKS", False),
    ("RECHTS", False),
    ("Oder Cursor-Tasten", True),
    ("BATTERIE", True),
    ("POWER", True),
    ("SOUND", True),
    ("MELODIE", True),
    ("2 x VOR", True),
    ("QUADRAT", True),
    ("BIS HINDERNIS FAHREN (5 x)", True),
    ("AUF BLATT FAHREN", True),
    ("AUF SPUR FAHREN  (rechts herum)", True),
    ("AUF SPUR FAHREN     (egal wie rum)", True),
    ("AUF SPUR FAHREN (2 Lichtsensoren)", True),
    ("Stopp beim 4. grünen Balken", True),
    ("START", True),
    ("STOP", True),
]
# Spin boxes by the caption beside them: minimum, maximum and value at the start.
SPIN_BOXES = {"BATTERIE": (0, 5, 0), "POWER": (0, 7, 3), "SOUND": (0, 5, 0)}
# The remaining controls a screen reader must find by role and name, with their actions.
OTHERS = [
    ("push button", "Verbindung?", True),
    ("panel", "Programme:", False),
    ("push button", "Virtueller Baustein", True),
]


def kiwa_window(title="Kiwa", timeout=20.0):
    """A window of Kiwa, its main window unless told, once the application has registered with
    the accessibility bus."""
    deadline = time.monotonic() + timeout
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None or app.name != "kiwa":
                continue
            for window in app:
                if window is not None and window.name == title:
                    return window
        if time.monotonic() > deadline:
            sys.exit("FAIL: no application kiwa with a window %s on the accessibility bus" % title)
        time.sleep(0.2)


def action_names(accessible):
    try:
        action = accessible.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def value_of(accessible):
    """(minimum, maximum, value) of an accessible with a value, else None."""
    try:
        value = accessible.queryValue()
    except NotImplementedError:
        return None
    return value.minimumValue, value.maximumValue, value.currentValue


def descendants(accessible):
    for child in accessible:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def describe(accessible):
    return {
        "role": accessible.getRoleName(),
        "name": accessible.name,
        "actions": action_names(accessible),
        "value": value_of(accessible),
        "enabled": accessible.getState().contains(pyatspi.STATE_ENABLED),
    }


def listing(window):
    entries = [describe(accessible) for accessible in descendants(window)]
    for entry in entries:
        line = "%s | %r | actions: %s" % (
            entry["role"],
            entry["name"],
            ", ".join(entry["actions"]) or "none",
        )
        if entry["value"] is not None:
            line += " | range %g..%g, value %g" % entry["value"]
        if not entry["enabled"]:
            line += " | disabled"
        print(line)
    return entries


def find(entries, role, name):
    return [entry for entry in entries if entry["role"] == role and entry["name"] == name]


def check(entries):
    problems = []

    def expect_one(role, name, pressable, value=None):
        found = find(entries, role, name)
        if len(found) != 1:
            problems.append("%d accessibles %s %r, expected one" % (len(found), role, name))
            return
        if (PRESS in found[0]["actions"]) != pressable:
            problems.append("%s %r has the actions %s" % (role, name, found[0]["actions"]))
        if value is not None and found[0]["value"] != value:
            problems.append("%s %r reads %s, expected %s" % (role, name, found[0]["value"], value))

    for caption, button in LABELS:
        expect_one("push button" if button else "label", caption, button)
    for name, value in SPIN_BOXES.items():
        expect_one("spin button", name, False, tuple(float(v) for v in value))
    for role, name, pressable in OTHERS:
        expect_one(role, name, pressable)
    # Any label or button without a name is one a screen reader cannot tell from the others.
    unnamed = [e["role"] for e in entries if not e["name"] and e["role"] in ("label", "push button")]
    if unnamed:
        problems.append("unnamed: %s" % ", ".join(unnamed))
    for problem in problems:
        print("FAIL: " + problem, file=sys.stderr)
    return not problems


def accessible_named(window, role, name):
    for accessible in descendants(window):
        if accessible.getRoleName() == role and accessible.name == name:
            return accessible
    sys.exit("FAIL: no %s %r in the window %s" % (role, name, window.name))


def press(window, role, name):
    accessible = accessible_named(window, role, name)
    names = action_names(accessible)
    if PRESS not in names:
        sys.exit("FAIL: %s %r has no press action" % (role, name))
    accessible.queryAction().doAction(names.index(PRESS))


def where(window, role, name):
    component = accessible_named(window, role, name).queryComponent()
    extents = component.getExtents(pyatspi.DESKTOP_COORDS)
    print(extents.x + extents.width // 2, extents.y + extents.height // 2)


def main(argv):
    if len(argv) >= 2 and argv[1] == "list":
        listing(kiwa_window())
    elif len(argv) >= 2 and argv[1] == "check":
        if not check(listing(kiwa_window())):
            return 1
    elif len(argv) == 4 and argv[1] == "press":
        press(kiwa_window(), argv[2], argv[3])
    elif len(argv) == 5 and argv[1] == "where":
        where(kiwa_window(argv[2]), argv[3], argv[4])
    else:
        sys.exit(__doc__)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
