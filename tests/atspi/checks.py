"""The checks every view gets over the bus: what a screen reader and the keyboard need of it.

Each check takes a `Run` (the reader, the keyboard, the app) and raises `bus.Failure` naming the
node and what was wrong; a check may report several findings at once.
"""

import re

import pyatspi

import bus
from bus import Failure

FOCUS_ACTION = "SetFocus"  # Qt's name for the set-focus action, behind AT-SPI's grabFocus
TAB_LIMIT = 90  # more stops than any view has before the focus comes round


class Findings:
    """Collects findings so one check reports every node it found wrong, each once (with how
    often it was met)."""

    def __init__(self):
        self.counts = {}

    def add(self, node, what):
        line = f"{bus.path(node)}: {what}" if node is not None else what
        self.counts[line] = self.counts.get(line, 0) + 1

    def raise_any(self):
        if self.counts:
            lines = [line + (f" ({count} times)" if count > 1 else "")
                     for line, count in self.counts.items()]
            raise Failure("\n    ".join([f"{len(lines)} finding(s):", *lines]))


LIST_LAYER = {pyatspi.ROLE_TABLE, pyatspi.ROLE_LIST}  # views whose rows a grid's own checks read


def shown_controls(run, outside_tables=False):
    """The controls a person sees: showing, in a control role or focusable, in the frame and
    any pop-up open; with `outside_tables`, none in a table or a list (their rows and cells
    included). Where a node stands is known from the walk down to it, not asked of the node."""
    found = []
    for window in run.reader.windows():
        stack = [(window, False)]
        while stack:
            node, in_table = stack.pop()
            got, role = bus.states(node), bus.role(node)
            if pyatspi.STATE_SHOWING not in got:
                continue
            if (role in bus.CONTROL_ROLES or pyatspi.STATE_FOCUSABLE in got) and \
                    not (outside_tables and in_table):
                found.append(node)
            below = in_table or role in LIST_LAYER
            stack.extend((kid, below) for kid in reversed(bus.children(node)))
    return found


def every_control_named_with_role_and_action(run):
    findings = Findings()
    for node in shown_controls(run):
        role = bus.role(node)
        if not bus.name(node).strip():
            # A scroll area that takes the focus for its page says nothing; it needs no name
            # unless Tab stops there, which the Tab walk checks.
            if not (role in bus.ROLELESS and bus.only_focus_action(node)):
                findings.add(node, f"a {bus.role_name(node)} with no name")
            continue
        if role in bus.ROLELESS and not bus.only_focus_action(node):
            findings.add(node, "focusable, with no role that says what it is")
        # A control that reads unavailable needs no action; the busy check asks whether it
        # should read so.
        if role in bus.CONTROL_ROLES - {pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT,
                                        pyatspi.ROLE_LIST_ITEM} and \
                bus.has(node, pyatspi.STATE_SENSITIVE):
            if not [a for a in bus.actions(node) if a != FOCUS_ACTION]:
                findings.add(node, f"a {bus.role_name(node)} with no action to press it")
        if role in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT) and not bus.editable(node):
            findings.add(node, "a text field without editable text")
    findings.raise_any()


def every_focusable_control_takes_a_focus_request(run):
    """A reader's "move focus here" (grabFocus) lands on the control. The rows and cells of a
    table or list, and what they paint, are left to the Tab walk and the grids' own checks; the
    tables and lists themselves are asked."""
    findings = Findings()
    candidates = [n for n in shown_controls(run, outside_tables=True)
                  if bus.has(n, pyatspi.STATE_FOCUSABLE, pyatspi.STATE_SENSITIVE)
                  and bus.role(n) not in bus.ROLELESS]
    for node in candidates:
        if not bus.has(node, pyatspi.STATE_SHOWING):
            continue  # a request before it hid it (a pop-up closed, a section folded)
        offered = FOCUS_ACTION in bus.actions(node)
        try:
            granted = node.queryComponent().grabFocus()
        except Exception as error:  # the bridge refuses it outright
            granted = False
            offered = offered and not str(error)
        focused = granted and bus.poll(3.0, lambda: bus.has(node, pyatspi.STATE_FOCUSED),
                                       run.reader.pump)
        if not focused:
            findings.add(node, "grabFocus did not move the focus there"
                         + ("" if offered else f" (it offers only {bus.actions(node)})"))
        run.close_popups()
    findings.raise_any()


def no_busy_control_reads_enabled(run):
    """A control showing a busy label cannot act; it must not read available."""
    findings = Findings()
    for node in shown_controls(run):
        shown = bus.name(node)
        if any(shown.startswith(word) for word in bus.BUSY_WORDS) and \
                bus.has(node, pyatspi.STATE_SENSITIVE):
            findings.add(node, "shows it is busy but reads enabled and sensitive")
    findings.raise_any()


class Stop:
    """A node Tab stopped on, with where it stood then: once that node is gone, a node made anew
    at the same place (a cell's editor opened again) is the same stop; two live nodes at one
    place (two buttons of one name in one parent) stay two stops."""

    def __init__(self, node):
        self.node = node
        self.path = bus.path(node)

    def is_(self, node):
        if bus.same(node, self.node):
            return True
        gone = pyatspi.STATE_DEFUNCT in bus.states(self.node)
        return gone and bus.path(node) == self.path


def tab_walk(run, steps=TAB_LIMIT):
    """Tab from the window's first stop until the focus comes round (or `steps`); each stop a
    named node with a role. Returns the stops."""
    reader, keys = run.reader, run.keys
    keys.give_focus()
    stops = []
    findings = Findings()
    for _ in range(steps):
        mark, spot = reader.focus_mark(), reader.spot()
        keys.press("Tab")
        node = reader.wait_focus_move(mark, spot) or reader.focused()
        if node is None:
            where = stops[-1].path if stops else "the window"
            raise Failure(f"Tab from {where} left no node focused")
        if not bus.name(node).strip():
            findings.add(node, "Tab stops on a node with no name")
        elif bus.role(node) in bus.ROLELESS:
            findings.add(node, "Tab stops on a node whose role says nothing")
        if stops and stops[0].is_(node):
            break
        if stops and stops[-1].is_(node):
            findings.add(node, "Tab did not move the focus on")
            break
        stops.append(Stop(node))
    findings.raise_any()
    return stops


def tab_and_back(run):
    stops = tab_walk(run)
    if len(stops) < 3:
        raise Failure(f"Tab reaches only {len(stops)} node(s): "
                      + ", ".join(s.path for s in stops))
    reader, keys = run.reader, run.keys
    # Back over the last stops: each Shift+Tab lands where Tab came from.
    back = min(8, len(stops) - 1)
    current = reader.focused()
    index = next((i for i, s in enumerate(stops) if s.is_(current)), len(stops) - 1)
    findings = Findings()
    for _ in range(back):
        if index == 0:
            break
        mark, spot = reader.focus_mark(), reader.spot()
        keys.press("shift+Tab")
        node = reader.wait_focus_move(mark, spot) or reader.focused()
        if node is None:
            raise Failure(f"Shift+Tab from {stops[index].path} left no node focused")
        index -= 1
        if not stops[index].is_(node):
            findings.add(node, f"Shift+Tab from {stops[index + 1].path} landed here, "
                               f"not on {stops[index].path}")
            break
    findings.raise_any()


def combo_popups_show_their_entries(run):
    """Each drop-down of the view opened from the keyboard shows its entries on the bus, named
    and pressable, and takes the focus."""
    findings = Findings()
    combos = [n for n in shown_controls(run)
              if bus.role(n) == pyatspi.ROLE_COMBO_BOX and bus.has(n, pyatspi.STATE_SENSITIVE)]
    for combo in combos:
        problem = run.open_and_read_popup(combo, open_keys=("alt+Down",))
        if problem:
            findings.add(combo, problem)
    findings.raise_any()


def no_child_asked_past_the_count(run):
    """Every child a node's own telling names is one it has: Qt says so in a warning when an event
    gives a child number that reaches none (a table telling of a cell by a count of its own), and
    a reader then hears of the node itself, or of another child, instead."""
    warned = sorted({re.sub(r"0x[0-9a-f]+", "0x…", line.split("qt.accessibility.core: ", 1)[-1])
                     for line in run.app.log_lines()
                     if "Cannot create accessible child interface" in line})
    if warned:
        raise Failure("\n    ".join([f"{len(warned)} telling(s) named a child past the count:",
                                     *warned]))


GENERIC = [
    ("every shown control has a name, a role and an action",
     every_control_named_with_role_and_action),
    ("no busy control reads enabled", no_busy_control_reads_enabled),
    ("Tab moves the focus through the view and Shift+Tab back", tab_and_back),
    ("every drop-down shows its entries, named and pressable", combo_popups_show_their_entries),
    ("every focusable control takes a focus request",
     every_focusable_control_takes_a_focus_request),
]

# Last in every run, after whatever it walked.
EVERY_RUN_ENDS_WITH = [
    ("no telling names a child past its node's count", no_child_asked_past_the_count),
]
