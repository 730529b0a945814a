"""The pricing grid as a reader and the keyboard meet it: a row's painted "Aprovar", the "Grupo"
drop-down opened over the grid, and the first column after the keys went sideways."""

import pyatspi

import bus
import grid
from bus import Failure
from checks import Findings
from run import ENTRY_ROLES

GRID = "Precos retornados"


def row_approve_is_a_pressable_button(run):
    """The row's painted "Aprovar" is a button child of its cell, and pressing it over the bus
    approves that row as a click does."""
    table = run.table(GRID)
    cells = [c for c in run.cells(table) if bus.name(c).startswith("Aprovar")]
    if not cells:
        raise Failure(f"{bus.path(table)}: no row offers \"Aprovar\"")
    findings = Findings()
    buttons = []
    for cell in cells:
        kids = [k for k in bus.children(cell) if bus.role(k) == pyatspi.ROLE_PUSH_BUTTON]
        if not kids:
            findings.add(cell, f"\"Aprovar\" is painted here, but the cell has no button child "
                               f"(children: {[bus.label(k) for k in bus.children(cell)]}, "
                               f"actions: {bus.actions(cell)})")
            continue
        if "Press" not in bus.actions(kids[0]) or not bus.name(kids[0]):
            findings.add(kids[0], f"a button without a name or a press action "
                                  f"({bus.actions(kids[0])})")
        buttons.append(kids[0])
    findings.raise_any()
    mark = run.request_mark()
    run.press(buttons[0])
    run.wait_request(mark, "POST", "/approve", f"pressing {bus.path(buttons[0])}")


# --- the drop-down over the grid ---------------------------------------------------------------

# Each road opens the list after the grid had the keys and types Down at once; it gives the focus
# mark from before the opening, and the problem the opening itself shows, if any.

def _open_by_click(run, combo, answers):
    mark = run.reader.focus_mark()
    run.keys.click(combo, "Down")
    return mark, None


def _open_by_space_from_the_toolbar(run, combo, answers):
    run.focus_on(combo, "the \"Grupo\" drop-down", key="shift+Tab")
    mark = run.reader.focus_mark()
    run.keys.press("space", "Down")
    return mark, None


def _open_by_a_readers_press(run, combo, answers):
    mark = run.reader.focus_mark()
    # A reader's press is answered over the bus; the list must hold the focus by then, or the
    # keys typed at once are the grid's.
    if not answers.do_action(combo, "Press"):
        return mark, "the press is answered before any focus moves: the open list takes the " \
                     "keys only afterwards, so keys typed at once go to the grid"
    run.keys.press("Down")
    return mark, None


OPENINGS = (("a click on it and Down", _open_by_click),
            ("Space on it from the toolbar and Down", _open_by_space_from_the_toolbar),
            ("a reader's press and Down", _open_by_a_readers_press))


def dropdown_over_grid_takes_the_keys(run):
    """"Grupo" opened after the grid had the keys, by each road a person takes: the first Down
    moves the open list to its next entry and leaves the grid's current cell where it was."""
    table = run.table(GRID)
    combo = run.node("the \"Grupo\" drop-down", role=pyatspi.ROLE_COMBO_BOX, name="Grupo")
    answers = bus.AnswerOrder(combo)
    findings = Findings()
    try:
        for how, opening in OPENINGS:
            grid.enter(run, table)
            mark, problem = opening(run, combo, answers)
            problem = problem or _where_down_went(run, table, mark)
            run.close_popups()
            if problem:
                findings.add(combo, f"opened by {how} after the grid had the keys: {problem}")
    finally:
        answers.close()
    findings.raise_any()


def _where_down_went(run, table, mark):
    """After the list opened and Down was typed: the problem, or None. Down must take the
    list from the entry it opened on (the chosen one, else the first) to the next."""
    def grid_cells():
        return [n for n, gained in run.reader.focus_events[mark:]
                if gained and grid.in_table(n, table)]

    def next_entry_or_grid():
        if grid_cells():
            return True
        held = run.reader.focused()
        root = run.popup_root(held) if held is not None else None
        if root is None or bus.role(held) not in ENTRY_ROLES:
            return False
        return bus.same(held, _entry_after_the_chosen(root))
    bus.poll(3.0, next_entry_or_grid, run.reader.pump)
    if grid_cells():
        return f"Down moved the grid's current cell to {bus.label(grid.cell_of(grid_cells()[-1]))}"
    held = run.reader.focused()
    root = run.popup_root(held) if held is not None else None
    if root is None:
        return "Down left the focus on " + (bus.path(held) if held is not None else "nothing") \
            + ", on no entry of an open list"
    wanted = _entry_after_the_chosen(root)
    if not bus.same(held, wanted):
        return f"Down left the list on {bus.label(held)}, not on {bus.label(wanted)}"
    return None


def _entry_after_the_chosen(popup):
    entries = [n for n in bus.walk(popup, showing_only=False) if bus.role(n) in ENTRY_ROLES]
    chosen = next((i for i, n in enumerate(entries) if bus.has(n, pyatspi.STATE_SELECTED)), 0)
    return entries[min(chosen + 1, len(entries) - 1)]


# --- the first column after the grid went sideways ---------------------------------------------

def _to_row_end(run, table):
    """Right until the row's last column; that cell."""
    last_column = table.queryTable().nColumns - 1
    grid.enter(run, table)
    cell = grid.arrow_until(run, "Right", stop=lambda c: grid.position(table, c)[1] == last_column)
    if grid.position(table, cell)[1] != last_column:
        raise Failure(f"Right along a row never reached its last cell; it stopped on "
                      f"{bus.path(cell)}")
    return cell


def _scroll_away_with_the_wheel(run, table):
    """On the row's first cell, the grid turned to its far side by the pointer's sideways wheel,
    as a person looks at the last columns without moving the keys."""
    cell = grid.cell_of(grid.enter(run, table))
    product = grid.row_cell(table, cell, "Produto")
    for _ in range(40):
        if product is None or not grid.in_view(product, table):
            return cell
        run.keys.wheel(table, "right", 5)
        bus.poll(0.5, lambda: not grid.in_view(product, table), run.reader.pump)
    raise Failure(f"{bus.path(table)}: the sideways wheel never turned \"Produto\" out of view")


def _first_cell_by(key, start):
    def road(run, table):
        before = start(run, table)
        grid.press_key(run, key)
        focused = run.reader.focused()
        return before, grid.cell_of(focused) if focused is not None else before
    return road


def _left_along_the_row(run, table):
    last = _to_row_end(run, table)
    row, _ = grid.position(table, last)
    cell = last
    for _ in range(table.queryTable().nColumns):
        reached = grid.press_key(run, "Left")
        if reached is None or grid.position(table, reached)[0] != row:
            break
        cell = reached
    return last, cell


ROADS_BACK = (
    ("Home from the row's last cell", _first_cell_by("Home", _to_row_end)),
    ("Left cell by cell from the row's last cell", _left_along_the_row),
    ("Home on the row's first cell, the grid turned away by the wheel",
     _first_cell_by("Home", _scroll_away_with_the_wheel)),
    ("Left on the row's first cell, the grid turned away by the wheel",
     _first_cell_by("Left", _scroll_away_with_the_wheel)),
)


def first_cell_brings_first_column_back(run):
    """Each road of the keys to a row's first cell, in a grid scrolled sideways, shows that
    cell and the row's "Produto"."""
    table = run.table(GRID)
    findings = Findings()
    for how, road in ROADS_BACK:
        start, cell = road(run, table)
        row, _ = grid.position(table, cell)
        first = grid.at(table, row, 0)
        product = grid.row_cell(table, cell, "Produto")
        hidden = [c for c in (first, product) if c is not None and not grid.in_view(c, table)]
        if hidden:
            view = bus.extents(table)
            findings.add(cell, f"after {how}, the grid stays scrolled sideways; out of view: "
                               + ", ".join(f"{bus.label(c)} at x={bus.extents(c)[0]}"
                                           for c in hidden)
                               + f" (the grid shows x={view[0]} to {view[0] + view[2]})")
    findings.raise_any()
