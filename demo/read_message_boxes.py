#!/usr/bin/python3
"""Prints the caption and the text of the message box that TavroPCASP has open, the way a screen
reader learns them: through the program's accessibility interface (AT-SPI over D-Bus), which Qt
offers when QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.

    read_message_boxes.py ACCESSIBILITY_BUS_ADDRESS [--wait SECONDS]

Output: the caption on the first line, then the text. Exit status 0 when a box was found, 1 when
none was open (within SECONDS, with --wait), 2 on a usage or bus error.
Needs the system's python3 with GObject introspection (package python3-gi).
"""
import sys
import time

from gi.repository import Gio, GLib

ROLE_ALERT = 2
ROLE_DIALOG = 16
ROLE_LABEL = 29
ROOT = "/org/a11y/atspi/accessible/root"
ACCESSIBLE = "org.a11y.atspi.Accessible"


class Bus:
    def __init__(self, address):
        flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                 | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
        self.connection = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)

    def call(self, destination, path, interface, method, args=None):
        reply = self.connection.call_sync(destination, path, interface, method, args, None,
                                          Gio.DBusCallFlags.NONE, 3000, None)
        return reply.unpack()

    def name(self, destination, path):
        args = GLib.Variant("(ss)", (ACCESSIBLE, "Name"))
        return self.call(destination, path, "org.freedesktop.DBus.Properties", "Get", args)[0]

    def role(self, destination, path):
        return self.call(destination, path, ACCESSIBLE, "GetRole")[0]

    def children(self, destination, path):
        return self.call(destination, path, ACCESSIBLE, "GetChildren")[0]


def program_roots(bus):
    names = bus.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames")[0]
    for unique in (n for n in names if n.startswith(":")):
        try:
            if bus.name(unique, ROOT) == "TavroPCASP":
                yield unique
        except GLib.Error:
            continue


def labels(bus, destination, path, depth=0):
    found = []
    for child_destination, child_path in bus.children(destination, path):
        if bus.role(child_destination, child_path) == ROLE_LABEL:
            text = bus.name(child_destination, child_path)
            if text:
                found.append(text)
        if depth < 4:
            found.extend(labels(bus, child_destination, child_path, depth + 1))
    return found


def open_box(bus):
    for unique in program_roots(bus):
        for destination, path in bus.children(unique, ROOT):
            if bus.role(destination, path) in (ROLE_ALERT, ROLE_DIALOG):
                return bus.name(destination, path), "\n".join(labels(bus, destination, path))
    return None


def main(argv):
    if len(argv) not in (2, 4) or (len(argv) == 4 and argv[2] != "--wait"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    deadline = time.monotonic() + (float(argv[3]) if len(argv) == 4 else 0)
    try:
        bus = Bus(argv[1])
    except GLib.Error as error:
        print(f"read_message_boxes: {error.message}", file=sys.stderr)
        return 2
    while True:
        try:
            box = open_box(bus)
        except GLib.Error:
            box = None  # a program busy with a run answers late; ask again
        if box or time.monotonic() >= deadline:
            break
        time.sleep(0.2)
    if not box:
        return 1
    print(box[0])
    print(box[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
