#!/usr/bin/python3
# Reads the Linux window through the accessibility bus as a screen reader does: prints its tree
# of roles and names (and the description of a row that has one), then fills the filter and
# presses "Chercher" through the bus and prints the count the window announced meanwhile; then
# double-clicks a row twice with the real mouse (switching it off, then on) and prints what the
# bus announced and read of the rows each time.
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


def described(accessible):
    name = (accessible.name or "").replace(root, "ROOT/")
    line = accessible.getRoleName() + (": " + name if name else "")
    description = accessible.description or ""
    return line + (" [" + description + "]" if description else "")


def lines_of(accessible, depth=0):
    # The application's description is the program's path: not part of what is compared.
    yield "  " * depth + (described(accessible) if depth > 0 else
                          accessible.getRoleName() + ": " + accessible.name)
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


# A row switched off and on again by double-clicks of the real mouse (the X server's test
# input), as a user does it; the bus announces each change of the row's description.
tree = first(application, pyatspi.ROLE_TREE, "Dossiers ou fichiers trouvés")
changes = []


def on_description_change(event):
    changes.append(described(event.source))


pyatspi.Registry.registerEventListener(on_description_change,
                                       "object:property-change:accessible-description")


def rows():
    return [child for child in tree if child is not None and
            child.getRole() == pyatspi.ROLE_TABLE_CELL]


# The rows come in the order the walk met the folders, which the file system chooses: they are
# printed sorted, and the row double-clicked is found by its name.
target_name = "ROOT/lycee/docs/"
target = [row for row in rows() if row.name.replace(root, "ROOT/") == target_name][0]
for step in ("off", "on"):
    changes.clear()
    extents = target.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
    pyatspi.Registry.generateMouseEvent(x, y, "b1d")
    GLib.timeout_add(1500, pyatspi.Registry.stop)
    pyatspi.Registry.start()
    print("double-click on " + target_name + " (" + step + "), announced:")
    for change in changes:
        print("  " + change)
    print("rows read then:")
    for line in sorted(described(row) for row in rows()):
        print("  " + line)
