"""One view under test: the app, its reader and keyboard, and what several checks share
(opening and reading a pop-up, closing what is open, finding a view's nodes, hearing where a
move put the focus)."""

import json
import time

import pyatspi

import bus
from bus import Failure

POPUP_ROLES = {pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_LIST,
               pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_WINDOW, pyatspi.ROLE_DIALOG,
               pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE}
ENTRY_ROLES = {pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM,
               pyatspi.ROLE_RADIO_MENU_ITEM, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL,
               pyatspi.ROLE_PUSH_BUTTON}


class Run:
    def __init__(self, app, reader, keys):
        self.app = app
        self.reader = reader
        self.keys = keys

    # --- nodes of the view ---

    def node(self, what, role=None, name=None, starts=None, root=None, deadline=10.0,
             everywhere=False):
        def matches(n):
            if role is not None and bus.role(n) != role:
                return False
            if name is not None and bus.name(n) != name:
                return False
            if starts is not None and not bus.name(n).startswith(starts):
                return False
            return True
        return self.reader.wait_for(matches, what, deadline, root, everywhere)

    def table(self, name):
        return self.node(f"the table {name!r}", role=pyatspi.ROLE_TABLE, name=name)

    def cells(self, table):
        return [c for c in bus.children(table) if bus.role(c) == pyatspi.ROLE_TABLE_CELL]

    def focus_on(self, node, what, key="Tab"):
        """Puts the keyboard focus on `node` as a person does: Tab (or `key`) until it is
        reached."""
        self.keys.give_focus()
        if bus.has(node, pyatspi.STATE_FOCUSED):
            return
        for _ in range(120):
            mark, spot = self.reader.focus_mark(), self.reader.spot()
            self.keys.press(key)
            got = self.reader.wait_focus_move(mark, spot)
            if got is not None and bus.same(got, node):
                return
        raise Failure(f"{key} never reached {what} ({bus.path(node)})")

    def told_focus(self, node, move):
        """`move` done: None when a reader was told `node` has the focus, else what it was told
        (its speech), or "nothing"."""
        mark = self.reader.focus_mark()
        move()
        told = self.reader.wait_focus_change(mark)
        if told is not None and bus.same(told, node):
            return None
        return bus.speech(told) if told is not None else "nothing"

    def press(self, node):
        offered = [a for a in bus.actions(node) if a in ("Press", "Toggle", "Click",
                                                          "Activate")]
        if not offered:
            raise Failure(f"{bus.path(node)}: no action to press (offers {bus.actions(node)})")
        bus.do_action(node, offered[0])

    # --- the fakes ---

    def request_mark(self):
        return len(self.app.requests())

    def wait_request(self, mark, method, path_part, what, deadline=10.0):
        def probe():
            for request in self.app.requests()[mark:]:
                if request["method"] == method and path_part in request["target"]:
                    return request
            return None
        found = bus.poll(deadline, probe, self.reader.pump)
        if not found:
            seen = [f"{r['method']} {r['target']}" for r in self.app.requests()[mark:]]
            raise Failure(f"{what}: no {method} …{path_part}… reached the fake "
                          f"(it received {json.dumps(seen)})")
        return found

    # --- pop-ups ---

    def popup_root(self, node):
        """The top of the pop-up a node belongs to, or None when it is in the window's page: a
        window of the app besides its frame, a node of the frame's overlay layer (the frame's
        own child) in a pop-up role, or else the outermost menu holding the node."""
        menu = None
        below = node
        for a in [node, *bus.ancestors(node)]:
            r = bus.role(a)
            if r in (pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU):
                menu = a
            if r == pyatspi.ROLE_FRAME:
                return below if bus.role(below) in POPUP_ROLES and below is not a else menu
            if r == pyatspi.ROLE_APPLICATION:
                return below
            below = a
        return menu

    def read_popup(self, mark, what, control):
        """After `control` opened a pop-up: the problem with it as a reader meets it, or None.
        The focus must go into it at once, it must be reached going down the app's tree (a
        window of its own, in the frame, or a child of the control), and its entries must be
        named and pressable."""
        focused = self.reader.wait_focus_change(mark, deadline=3.0)
        if focused is None:
            return f"opening {what} moved the focus nowhere (it stays on " \
                   f"{bus.path(self.reader.focused()) if self.reader.focused() else 'nothing'})"
        root = self.popup_root(focused)
        if root is None:
            return f"opening {what} left the focus on {bus.path(focused)}, outside any pop-up"
        problems = []
        reachable = any(bus.same(root, w) for w in self.reader.windows()) or \
            any(bus.same(a, self.reader.frame()) for a in bus.ancestors(root)) or \
            any(bus.same(root, k) for k in bus.children(control))
        if not reachable:
            problems.append(f"its {bus.role_name(root)} is not in the app's tree "
                            "(a reader exploring the windows never finds it)")
        entries = [n for n in bus.walk(root, showing_only=False)
                   if bus.role(n) in ENTRY_ROLES and n is not root]
        if not entries:
            problems.append(f"its {bus.role_name(root)} offers no entries")
        for entry in entries:
            if not bus.name(entry).strip() and not (bus.text(entry) or "").strip():
                problems.append(f"entry {bus.path(entry)} has no name")
            elif not [a for a in bus.actions(entry) if a != "SetFocus"]:
                problems.append(f"entry {bus.label(entry)!r} has no action to press it")
        return "; ".join(problems) or None

    def close_popups(self):
        """Escape until no open pop-up holds the focus, as a person leaves one; each Escape is
        waited on until its pop-up is gone from view."""
        for _ in range(4):
            focused = self.reader.focused()
            root = self.popup_root(focused) if focused is not None else None
            if root is None or not bus.has(root, pyatspi.STATE_SHOWING):
                return
            self.keys.press("Escape")
            bus.poll(2.0, lambda: not bus.has(root, pyatspi.STATE_SHOWING), self.reader.pump)

    def open_and_read_popup(self, control, open_keys):
        """Opens `control`'s pop-up from the keyboard and reads it; the problem, or None."""
        self.focus_on(control, bus.label(control))
        mark = self.reader.focus_mark()
        self.keys.press(*open_keys)
        problem = self.read_popup(mark, f"the pop-up of {bus.label(control)}", control)
        self.close_popups()
        return problem


def start(app, plan):
    """The view of `plan` as its run begins: the app found on the bus, its window given the
    keyboard and the plan's size, its data shown."""
    reader = bus.Reader(app.app)
    reader.connect()
    keys = bus.Keyboard(app.app.pid)
    keys.attach()
    if plan.size:
        keys.resize(*plan.size)
        if not bus.poll(10.0, lambda: (bus.extents(reader.frame()) or (0, 0, 0, 0))[2:]
                        == plan.size, reader.pump):
            raise Failure(f"the window never took the size {plan.size}")
    current = Run(app, reader, keys)
    wait_ready(current, plan.ready)
    return current


def wait_ready(run, ready, deadline=20.0):
    """The view shows its data: `ready(run)` finds the node that says so."""
    end = time.monotonic() + deadline
    last = None
    while time.monotonic() < end:
        try:
            if ready(run):
                return
        except Failure as error:
            last = error
        run.reader.pump(0.05)
    raise Failure(f"the view never showed its data: {last}")
