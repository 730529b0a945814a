"""What a screen reader sees of the test host, read over the accessibility bus with pyatspi, and
the keyboard a person types on, through xdotool.

Import it only inside the session `session.run_isolated` made: pyatspi connects to the first bus
it meets and keeps it.
"""

import subprocess
import time

import pyatspi
from gi.repository import Gio, GLib

APP_NAME = "tolvara_testhost"

# Roles a person operates; each needs a name and an action or editable text.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_LINK, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_LIST_ITEM,
}
# Roles that say nothing of what a node is.
ROLELESS = {pyatspi.ROLE_FILLER, pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_PANEL,
            pyatspi.ROLE_INVALID, pyatspi.ROLE_REDUNDANT_OBJECT}
# Busy labels the app's buttons show while their request runs.
BUSY_WORDS = ("Aprovando", "Buscando", "Atualizando", "Salvando", "Enviando", "Carregando",
              "Consultando", "Validando", "Gerando", "Exportando", "Removendo", "Lancando")


class Failure(AssertionError):
    """A check's finding: what was wrong, where."""


def poll(deadline_seconds, probe, pump=None):
    """Calls `probe` until it returns something true, or the deadline passes (then None). The
    bus is read between calls; events are delivered through `pump`."""
    end = time.monotonic() + deadline_seconds
    while True:
        found = probe()
        if found:
            return found
        if time.monotonic() >= end:
            return None
        if pump:
            pump(0.05)
        else:
            time.sleep(0.02)  # bounded poll of the bus for a node to appear


# --- one node -------------------------------------------------------------------------------

def states(node):
    try:
        return set(node.getState().getStates())
    except Exception:  # a node gone from the bus has no states
        return {pyatspi.STATE_DEFUNCT}


def has(node, *wanted):
    got = states(node)
    return all(state in got for state in wanted)


def gone(node):
    """The node has left the bus (its widget destroyed): whatever it read before is past."""
    return pyatspi.STATE_DEFUNCT in states(node)


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def only_focus_action(node):
    """A container that takes the focus for its content (a scroll area) and does nothing else."""
    return actions(node) in ([], ["SetFocus"])


def do_action(node, name):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            return action.doAction(i)
    raise Failure(f"{path(node)} has no action {name!r}; it offers {actions(node)}")


def text(node):
    """The node's text, or its value where it has no text; None where it has neither."""
    try:
        t = node.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        pass
    except Exception:  # gone from the bus meanwhile
        return None
    try:
        return str(node.queryValue().currentValue)
    except Exception:
        return None


def editable(node):
    try:
        node.queryEditableText()
        return True
    except NotImplementedError:
        return False


def role(node):
    try:
        return node.getRole()
    except Exception:
        return pyatspi.ROLE_INVALID


def role_name(node):
    try:
        return node.getRoleName()
    except Exception:
        return "gone"


def name(node):
    try:
        return node.name or ""
    except Exception:
        return ""


def description(node):
    try:
        return node.description or ""
    except Exception:
        return ""


def extents(node):
    try:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height
    except Exception:
        return None


def children(node):
    try:
        count = node.childCount
    except Exception:
        return []
    found = []
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            child = None
        if child is not None:
            found.append(child)
    return found


def label(node):
    shown = f"{role_name(node)} {name(node)!r}" if name(node) else role_name(node)
    try:
        if role(node) == pyatspi.ROLE_TABLE_CELL:
            table = node.parent.queryTable()
            index = node.getIndexInParent()
            row = table.getRowAtIndex(index)
            if row >= 0:
                shown += f" (row {row + 1}, column {table.getColumnAtIndex(index) + 1})"
    except Exception:
        pass
    return shown


def path(node):
    """Where a node stands, from its window down: named ancestors by name, others by role; an
    unnamed node without a telling role by where it is drawn too."""
    shown = _path(node)
    if not name(node) and role(node) in ROLELESS and extents(node):
        x, y, w, h = extents(node)
        shown += f" (at {x},{y}, {w}x{h})"
    return shown


def _path(node):
    steps = []
    current = node
    for _ in range(60):
        if current is None or role(current) in (pyatspi.ROLE_APPLICATION, pyatspi.ROLE_INVALID):
            break
        if current is node or name(current) or role(current) not in ROLELESS:
            steps.append(label(current))
        try:
            current = current.parent
        except Exception:
            break
    return " > ".join(reversed(steps)) or "(nothing)"


def speech(node):
    """What a reader speaks of a node: role, name, description, text or value, states."""
    parts = [role_name(node)]
    if name(node):
        parts.append(repr(name(node)))
    if description(node) and description(node) != name(node):
        parts.append(f"description {description(node)!r}")
    shown = text(node)
    if shown and shown != name(node):
        parts.append(f"text {shown!r}")
    got = states(node)
    said = [pyatspi.stateToString(s) for s in sorted(got) if s in SPOKEN_STATES]
    if pyatspi.STATE_SENSITIVE not in got:
        said.append("unavailable")
    if said:
        parts.append(", ".join(said))
    return " ".join(parts)


SPOKEN_STATES = {pyatspi.STATE_CHECKED, pyatspi.STATE_PRESSED, pyatspi.STATE_EXPANDED,
                 pyatspi.STATE_COLLAPSED, pyatspi.STATE_SELECTED, pyatspi.STATE_BUSY,
                 pyatspi.STATE_EDITABLE, pyatspi.STATE_READ_ONLY, pyatspi.STATE_FOCUSED,
                 pyatspi.STATE_MODAL, pyatspi.STATE_INVALID_ENTRY, pyatspi.STATE_REQUIRED}


def walk(root, showing_only=True, skip=None):
    """Every node under `root`, depth first; under a node not showing only when asked."""
    stack = [root]
    while stack:
        node = stack.pop()
        yield node
        if skip and skip(node):
            continue
        kids = children(node)
        if showing_only:
            kids = [k for k in kids if has(k, pyatspi.STATE_SHOWING)]
        stack.extend(reversed(kids))


def ancestors(node):
    current = node
    for _ in range(80):
        try:
            current = current.parent
        except Exception:
            return
        if current is None:
            return
        yield current


def inside(node, wanted_role):
    return any(role(a) == wanted_role for a in ancestors(node))


# --- the app --------------------------------------------------------------------------------

class Reader:
    """The test host's application on the bus, its windows and where its focus is."""

    def __init__(self, app_process):
        self.process = app_process
        self.focus_events = []  # (node, gained) in arrival order
        self.window_events = []
        pyatspi.Registry.registerEventListener(self._on_focus, "object:state-changed:focused")
        pyatspi.Registry.registerEventListener(
            self._on_window, "window:activate", "window:create", "object:state-changed:showing")
        self.app = None

    def _on_focus(self, event):
        self.focus_events.append((event.source, bool(event.detail1)))

    def _on_window(self, event):
        self.window_events.append(event)

    def pump(self, seconds=0.0):
        """Delivers the bus's events for up to `seconds`."""
        context = GLib.MainContext.default()
        end = time.monotonic() + seconds
        while True:
            while context.pending():
                context.iteration(False)
            if time.monotonic() >= end:
                return
            time.sleep(0.005)

    def connect(self, deadline=30.0):
        def found():
            if self.process.poll() is not None:
                raise Failure(f"the test host ended with {self.process.returncode}")
            desktop = pyatspi.Registry.getDesktop(0)
            for app in children(desktop):
                if name(app) == APP_NAME and self.frame_of(app):
                    return app
            return None
        self.app = poll(deadline, found, self.pump)
        if not self.app:
            raise Failure("the window never reached the accessibility bus")
        return self.app

    @staticmethod
    def frame_of(app):
        for window in children(app):
            if role(window) == pyatspi.ROLE_FRAME:
                return window
        return None

    def frame(self):
        return self.frame_of(self.app)

    def windows(self):
        """The app's top-level nodes: its frame and any pop-up open now."""
        return children(self.app)

    def popups(self):
        return [w for w in self.windows()
                if role(w) != pyatspi.ROLE_FRAME and has(w, pyatspi.STATE_SHOWING)]

    def find(self, predicate, root=None, showing_only=True, skip=None):
        for node in walk(root or self.frame(), showing_only, skip):
            if predicate(node):
                return node
        return None

    def find_all(self, predicate, root=None, showing_only=True, skip=None):
        return [n for n in walk(root or self.frame(), showing_only, skip) if predicate(n)]

    def wait_for(self, predicate, what, deadline=10.0, root=None, everywhere=False):
        """The first node that matches, polling the bus until `deadline`; a Failure naming
        `what` when none comes."""
        def probe():
            roots = self.windows() if everywhere else [root or self.frame()]
            for top in roots:
                hit = self.find(predicate, top)
                if hit:
                    return hit
            return None
        found = poll(deadline, probe, self.pump)
        if not found:
            raise Failure(f"{what}: not on the bus after {deadline:.0f} s")
        return found

    def _held(self, events):
        """The node the last of `events` gave the focus to, unless a later one took it away.
        Qt reports a cell's focus by events while the cell's own state may not say so, so the
        events are what a reader follows."""
        for index in range(len(events) - 1, -1, -1):
            node, gained = events[index]
            if gained:
                if any(not g and same(n, node) for n, g in events[index + 1:]):
                    return None
                return node if not gone(node) else None
        return None

    def focused(self):
        """The node that has the focus now, as a reader follows it: the last one reported
        gaining it and not losing it since; failing that, whichever node of the app's windows
        reads focused; None when none does."""
        self.pump()
        held = self._held(self.focus_events)
        if held is not None:
            return held
        for window in self.windows():
            # A node the app has just destroyed may still stand in the tree, reading focused.
            hit = self.find(lambda n: has(n, pyatspi.STATE_FOCUSED) and not gone(n), window)
            if hit:
                return hit
        return None

    def focus_mark(self):
        self.pump()
        return len(self.focus_events)

    def wait_focus_change(self, mark, deadline=3.0):
        """The node that gained the focus after `mark` and holds it once the app has told all
        it tells of that move (see `_settled`); None when none has by the deadline."""
        return self._settled(lambda: self._held(self.focus_events[mark:]), deadline)

    def _settled(self, moved, deadline):
        """`moved()` once it names a node and the app has answered a call made after that: one
        key moves the focus through several nodes in a row (the cell, then the editor the cell
        opens; the editor left, the grid, then the next cell), all told before the app answers
        anything asked after the first of them, and the last of them is where the key left
        it."""
        first = poll(deadline, moved, self.pump)
        if first is None:
            return None
        # The app answers on the thread that tells the focus, after the key it is handling.
        extents(self.frame())
        self.pump()
        return moved() or first

    def spot(self):
        """Where the focus is now, by the node's place and name, to tell a move from it later."""
        now = self.focused()
        return (now.path, name(now)) if now is not None else None

    def wait_focus_move(self, mark, spot, deadline=3.0):
        """Where the focus went after `mark` and `spot` (both taken before the key): the node
        reported gaining it, or else the node reading focused once it stands elsewhere or is
        named anew (a control that moves among its own items without telling); None when it
        stayed. A node gone by the time it is read (the editor Tab just left, destroyed) is no
        place the focus went: it reads no name, which is not a new one."""
        def moved():
            told = self._held(self.focus_events[mark:])
            if told is not None:
                return told
            now = self.focused()
            if now is None:
                return None
            spot_now = (now.path, name(now))
            return now if spot_now != spot and not gone(now) else None
        return self._settled(moved, deadline)


def same(a, b):
    """Two references to one node of the bus."""
    if a is None or b is None:
        return False
    try:
        return a == b or a.path == b.path
    except Exception:
        return False


class AnswerOrder:
    """A connection of its own to the accessibility bus, which meets the app's messages in the
    order the app sent them: so it tells whether the app reported a focus before it answered a
    reader's call (at once), or only after (when keys typed meanwhile went elsewhere)."""

    def __init__(self, app_node):
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = session.call_sync(
            "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
            GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
        self.app = app_node.app.bus_name
        self.connection = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        self.seen = []  # ("focus", path) and ("answer", serial), as they arrive
        self.connection.add_filter(self._note)
        rule = (f"type='signal',sender='{self.app}',interface='org.a11y.atspi.Event.Object',"
                "member='StateChanged',arg0='focused'")
        self.connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                  "org.freedesktop.DBus", "AddMatch", GLib.Variant("(s)", (rule,)),
                                  None, Gio.DBusCallFlags.NONE, 5000, None)

    def _note(self, connection, message, incoming):
        # On the connection's own thread, for every message in the order it arrives.
        if incoming and message.get_sender() == self.app:
            kind = message.get_message_type()
            if kind == Gio.DBusMessageType.SIGNAL and message.get_body().unpack()[1] == 1:
                self.seen.append(("focus", message.get_path()))
            elif kind == Gio.DBusMessageType.METHOD_RETURN:
                self.seen.append(("answer", message.get_reply_serial()))
        return message

    def do_action(self, node, name):
        """Does `node`'s action `name`; the paths of the nodes the app said gained the focus
        before it answered."""
        mark = len(self.seen)
        call = Gio.DBusMessage.new_method_call(self.app, node.path, "org.a11y.atspi.Action",
                                               "DoAction")
        call.set_body(GLib.Variant("(i)", (actions(node).index(name),)))
        _, serial = self.connection.send_message_with_reply_sync(
            call, Gio.DBusSendMessageFlags.NONE, 5000, None)
        before = []
        for kind, what in self.seen[mark:]:
            if kind == "answer" and what == serial:
                return before
            if kind == "focus":
                before.append(what)
        raise Failure(f"{path(node)}: the app never answered {name!r}")

    def close(self):
        self.connection.close_sync(None)


# --- the keyboard ---------------------------------------------------------------------------

class Keyboard:
    """Keys typed into the test host's window through the X server, as a person types them."""

    def __init__(self, pid):
        self.pid = pid
        self.window = None

    def attach(self, deadline=15.0):
        def search():
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            ids = found.stdout.split()
            return ids[0] if ids else None
        self.window = poll(deadline, search)
        if not self.window:
            raise Failure("the window never showed on the display")
        self.give_focus()

    def give_focus(self):
        # No window manager runs: the window is given the keyboard by hand.
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], check=True,
                       stderr=subprocess.DEVNULL)

    def resize(self, width, height):
        """Places the window at the screen's corner at this size, as a person maximises it."""
        subprocess.run(["xdotool", "windowmove", "--sync", self.window, "0", "0"], check=True)
        subprocess.run(["xdotool", "windowsize", "--sync", self.window, str(width), str(height)],
                       check=True)

    def click(self, node, *then_keys):
        """A click of the pointer at the middle of `node`, as a person clicks it, and the keys
        typed straight after it, in one go."""
        x, y, w, h = extents(node)
        typed = ["key", "--clearmodifiers", *then_keys] if then_keys else []
        # Not --sync: it waits for a move that never comes when the pointer is there already;
        # the server takes the move and the click in the order sent anyway.
        subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2),
                        "click", "1", *typed], check=True)

    def wheel(self, node, direction, clicks):
        """Turns the pointer's wheel over `node`: "up", "down", or sideways "left", "right"."""
        x, y, w, h = extents(node)
        button = {"up": "4", "down": "5", "left": "6", "right": "7"}[direction]
        subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2),
                        "click", "--repeat", str(clicks), button], check=True)

    def press(self, *keys):
        """The keys, one after the other in one go, as fast as a person types them."""
        subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)

    def type(self, words):
        subprocess.run(["xdotool", "type", "--delay", "20", words], check=True)
