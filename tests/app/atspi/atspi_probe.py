#!/usr/bin/python3
# What a screen reader gets from the program over AT-SPI, read as Orca reads it: from the
# accessibility bus, through pyatspi, in a process of its own.
#
#   atspi_probe.py tree PID      the accessible tree of the process's windows, as one JSON document
#   atspi_probe.py listen PID    one JSON line per focus gained, object shown, name or value changed,
#                                after a line "ready" once the listeners are registered
import json
import sys

import pyatspi
from gi.repository import Gio, GLib

STATES = {
    pyatspi.STATE_FOCUSABLE: "focusable",
    pyatspi.STATE_FOCUSED: "focused",
    pyatspi.STATE_SHOWING: "showing",
    pyatspi.STATE_VISIBLE: "visible",
    pyatspi.STATE_SELECTED: "selected",
    pyatspi.STATE_CHECKED: "checked",
    pyatspi.STATE_ENABLED: "enabled",
    pyatspi.STATE_EDITABLE: "editable",
}


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def text_of(obj):
    try:
        text = obj.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, text.characterCount)


def node(obj):
    states = obj.getState()
    entry = {
        "role": obj.getRoleName(),
        "name": obj.name,
        "description": obj.description,
        "states": [n for s, n in STATES.items() if states.contains(s)],
    }
    text = text_of(obj)
    if text is not None:
        entry["text"] = text
    try:
        action = obj.queryAction()
        entry["actions"] = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        pass
    try:
        value = obj.queryValue()
        entry["value"] = value.currentValue
    except NotImplementedError:
        pass
    children = []
    # Popup menus of the menu bar are the same on every step; their items are not looked at here.
    if entry["role"] != "popup menu":
        for i in range(obj.childCount):
            child = obj.getChildAtIndex(i)
            if child is not None:
                children.append(node(child))
    entry["children"] = children
    return entry


def tree(pid):
    app = application(pid)
    if app is None:
        print(json.dumps({"error": "no application with pid %d on the accessibility bus" % pid}))
        return 1
    print(json.dumps(node(app), ensure_ascii=False))
    return 0


class Bus:
    """The accessibility bus, read directly: signals arrive in the order the program sent them
    (libatspi holds back events of objects it has not cached yet, which reorders them)."""

    def __init__(self):
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                  GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1, None)
        self.connection = Gio.DBusConnection.new_for_address_sync(
            reply.unpack()[0],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        self.pids = {}

    def call(self, sender, path, interface, method, args, reply_type):
        return self.connection.call_sync(sender, path, interface, method, args, GLib.VariantType(reply_type),
                                         Gio.DBusCallFlags.NONE, 10000, None).unpack()

    def prop(self, sender, path, name):
        return self.call(sender, path, "org.freedesktop.DBus.Properties", "Get",
                         GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", name)), "(v)")[0]

    def pid(self, sender):
        if sender not in self.pids:
            try:
                self.pids[sender] = self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                              "GetConnectionUnixProcessID", GLib.Variant("(s)", (sender,)), "(u)")[0]
            except GLib.Error:
                self.pids[sender] = -1
        return self.pids[sender]

    def describe(self, sender, path):
        try:
            role = self.call(sender, path, "org.a11y.atspi.Accessible", "GetRoleName", None, "(s)")[0]
            name = self.prop(sender, path, "Name")
            # The window holding it, and the form it lies in (the object, by its path: a new step
            # is a new form).
            form, form_path = "", ""
            current = path
            for _ in range(64):
                parent_sender, parent = self.prop(sender, current, "Parent")
                if parent in ("/org/a11y/atspi/null", "/org/a11y/atspi/accessible/root") or parent_sender != sender:
                    break
                current = parent
                if not form_path and self.call(sender, current, "org.a11y.atspi.Accessible", "GetRoleName", None,
                                               "(s)")[0] == "form":
                    form, form_path = self.prop(sender, current, "Name"), current
            window_name = self.prop(sender, current, "Name")
            window_role = self.call(sender, current, "org.a11y.atspi.Accessible", "GetRoleName", None, "(s)")[0]
            return {"role": role, "name": name, "window": window_name, "window_role": window_role,
                    "form": form, "form_path": form_path}
        except GLib.Error as e:  # the object went away before it was asked
            return {"role": "", "name": "", "window": "", "window_role": "", "error": e.message}


def listen(pid):
    def emit(entry):
        sys.stdout.write(json.dumps(entry, ensure_ascii=False) + "\n")
        sys.stdout.flush()

    bus = Bus()

    def on_signal(connection, sender, path, interface, member, parameters):
        if bus.pid(sender) != pid:
            return
        kind, detail1, _detail2, data = parameters.unpack()[:4]
        if member == "StateChanged" and kind in ("focused", "showing") and detail1 == 1:
            entry = bus.describe(sender, path)
            entry["type"] = "focus" if kind == "focused" else "showing"
            emit(entry)
        elif member == "PropertyChange" and kind == "accessible-name":
            # Qt 6.4 sends the object's path here, not its new name: ask for it.
            try:
                name = bus.prop(sender, path, "Name")
            except GLib.Error:
                name = ""
            emit({"type": "name", "name": name})
        elif member == "PropertyChange" and kind == "accessible-value":
            entry = bus.describe(sender, path)
            entry["type"] = "value"
            emit(entry)

    bus.connection.signal_subscribe(None, "org.a11y.atspi.Event.Object", None, None, None,
                                    Gio.DBusSignalFlags.NONE, on_signal)
    # The program sends events only while someone has asked for them at the registry.
    # The name change last: the test's marker is one, so once markers come through, the program
    # knows of the other listeners too.
    for kind in ("object:state-changed:focused", "object:state-changed:showing",
                 "object:property-change:accessible-value", "object:property-change:accessible-name"):
        pyatspi.Registry.registerEventListener(lambda event: None, kind)
    emit({"type": "ready"})
    pyatspi.Registry.start()
    return 0


def main(argv):
    if len(argv) != 3 or argv[1] not in ("tree", "listen"):
        sys.stderr.write(__doc__ or "usage: atspi_probe.py tree|listen PID\n")
        return 2
    pid = int(argv[2])
    return tree(pid) if argv[1] == "tree" else listen(pid)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
