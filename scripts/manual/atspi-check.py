#!/usr/bin/python3
"""Prints what a screen reader finds of the running program over AT-SPI: every object with
its role, name, description and whether it is showing; then presses "さいてんする" through
its accessible action, as a switch user would, and prints the name changes heard (the marks,
and the timer's clocks ticking). Run by scripts/manual/atspi-check.sh."""
import sys
import time

import pyatspi
from gi.repository import GLib

APP = sys.argv[1] if len(sys.argv) > 1 else "piyomaru"
LISTEN_SECONDS = 2.5


def find_app():
    for _ in range(50):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == APP:
                return app
        time.sleep(0.2)
    sys.exit(f"{APP} never showed up on the accessibility bus")


def walk(node, depth=0):
    try:
        states = node.getState()
        showing = states.contains(pyatspi.STATE_SHOWING)
        role = node.getRoleName()
        name = node.name
        description = node.description
    except Exception as error:  # an object may go away while it is read
        print("  " * depth + f"<gone: {error}>")
        return
    flags = "" if showing else " [not showing]"
    extra = f" — {description}" if description else ""
    print("  " * depth + f"{role}: {name!r}{extra}{flags}")
    for child in node:
        if child is not None:
            walk(child, depth + 1)


app = find_app()
walk(app)

heard = []


def on_name(event):
    heard.append((event.source.getRoleName(), event.source.name))


def find(node, role, name):
    if node.getRoleName() == role and node.name == name:
        return node
    for child in node:
        found = child is not None and find(child, role, name)
        if found:
            return found
    return None


pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
grade = find(app, "push button", "さいてんする")
grade.queryAction().doAction(0)
loop = GLib.MainLoop()
GLib.timeout_add(int(LISTEN_SECONDS * 1000), loop.quit)
loop.run()
print(f"name changes heard in {LISTEN_SECONDS} s:")
for role, name in heard:
    print(f"  {role}: {name!r}")
