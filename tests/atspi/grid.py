"""A grid as the keyboard walks it and a reader places it: entering it by Tab, its cells' rows
and columns, which of them are in view."""

import pyatspi

import bus
from bus import Failure


def cell_of(node):
    """The table cell a focused node is or stands in."""
    if bus.role(node) == pyatspi.ROLE_TABLE_CELL:
        return node
    return next((a for a in bus.ancestors(node) if bus.role(a) == pyatspi.ROLE_TABLE_CELL), node)


def in_table(node, table):
    return any(bus.same(a, table) for a in bus.ancestors(node))


def enter(run, table):
    """Tab until the focus is on one of the grid's cells (or a control painted in one); that
    node."""
    run.keys.give_focus()
    for _ in range(80):
        focused = run.reader.focused()
        if focused is not None and in_table(focused, table):
            return focused
        mark, spot = run.reader.focus_mark(), run.reader.spot()
        run.keys.press("Tab")
        got = run.reader.wait_focus_move(mark, spot)
        if got is not None and bus.same(got, table):
            # The grid itself: the next Tab enters its current row, unless Tab left that row
            # at its end before; then an arrow brings the focus to a cell again.
            mark = run.reader.focus_mark()
            run.keys.press("Tab")
            got = run.reader.wait_focus_change(mark)
            if got is not None and in_table(got, table):
                return got
            for key in ("shift+Tab", "Down"):
                mark = run.reader.focus_mark()
                run.keys.press(key)
                run.reader.wait_focus_change(mark)
    raise Failure(f"Tab never reached a cell of {bus.path(table)}")


def position(table, cell):
    """(row, column) of a cell, as the table tells them."""
    grid = table.queryTable()
    index = cell.getIndexInParent()
    return grid.getRowAtIndex(index), grid.getColumnAtIndex(index)


def at(table, row, column):
    grid = table.queryTable()
    if not (0 <= row < grid.nRows and 0 <= column < grid.nColumns):
        return None
    return grid.getAccessibleAt(row, column)


def row_cell(table, cell, column_title):
    """The cell of `cell`'s row in the column named `column_title` (by its header, else by the
    cells' own names)."""
    grid = table.queryTable()
    row, _ = position(table, cell)
    for column in range(grid.nColumns):
        header = grid.getColumnHeader(column)
        if header is not None and bus.name(header) == column_title:
            return grid.getAccessibleAt(row, column)
    for column in range(grid.nColumns):
        other = grid.getAccessibleAt(row, column)
        if other is not None and bus.name(other) == column_title:
            return other
    return None


def in_view(node, table):
    """The node is shown and stands wholly inside the table's visible box, side to side."""
    box, view = bus.extents(node), bus.extents(table)
    if box is None or view is None or not bus.has(node, pyatspi.STATE_SHOWING):
        return False
    x, _, width, _ = box
    view_x, _, view_width, _ = view
    return width > 0 and x >= view_x and x + width <= view_x + view_width


def press_key(run, key, deadline=1.5):
    """`key` on the grid; the cell the focus is on afterwards, or None when it moved nowhere."""
    mark = run.reader.focus_mark()
    run.keys.press(key)
    moved = run.reader.wait_focus_change(mark, deadline)
    return cell_of(moved) if moved is not None else None


def arrow_until(run, key, stop=lambda cell: False, limit=20):
    """`key` until the focus moves no more or reaches a cell `stop` accepts: that cell."""
    for _ in range(limit):
        focused = run.reader.focused()
        if focused is not None and stop(cell_of(focused)):
            break
        if press_key(run, key) is None:
            break
    focused = run.reader.focused()
    if focused is None:
        raise Failure(f"{key} in the grid left no node focused")
    return cell_of(focused)
