#!/usr/bin/python3
# Reads the Linux window through the accessibility bus as a screen reader does: prints its tree
# of roles and names, then fills the filter and presses "Chercher" through the bus and prints
# the count the window announced meanwhile.
#   accessibility_tree.py APPLICATION ROOT FILTER
# ROOT, the search root the window shows, is printed as "ROOT/".
import sys
import time

import pyatspi
from gi.repository import GLib

application_name, root, new_filter = sys.argv[1:4]


def find_application(name, seconds):
    end = time.time() + seconds
    while time.time() < end:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == name:
                return application
        time.sleep(0.2)
    sys.exit("accessibility_tree: no application " + name + " on the bus")


def lines_of(accessible, depth=0):
    name = (accessible.name or "").replace(root, "ROOT/")
    yield "  " * depth + accessible.getRoleName() + (": " + name if name else "")
    for child in accessible:
        if child is not None:
            yield from lines_of(child, depth + 1)


def first(accessible, role, name):
    if accessible.getRole() == role and accessible.name == name:
        return accessible
    for child in accessible:
        found = first(child, role, name) if child is not None else None
        if found is not None:
            return found
    return None


application = find_application(application_name, 20)
time.sleep(1)  # the window's first search has ended
print("\n".join(lines_of(application)))

announced = []
status_bar = first(application, pyatspi.ROLE_STATUS_BAR, "")
count_part = status_bar.getChildAtIndex(2)


def on_name_change(event):
    if event.source == count_part:
        announced.append(event.source.name)


pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")
edit = first(application, pyatspi.ROLE_TEXT, "Filtre de recherche")
search = first(application, pyatspi.ROLE_PUSH_BUTTON, "Chercher")
edit.queryEditableText().setTextContents(new_filter)
action = search.queryAction()
action.doAction([action.getName(i) for i in range(action.nActions)].index("Press"))
GLib.timeout_add(1500, pyatspi.Registry.stop)
pyatspi.Registry.start()
print("count announced:")
for name in announced:
    print("  " + name.replace(root, "ROOT/"))
