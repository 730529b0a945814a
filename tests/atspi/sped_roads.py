"""A SPED records grid as a reader and the keyboard meet it: the editor an editable cell opens,
and the focus each arrow reports."""

import pyatspi

import bus
import grid
from bus import Failure
from checks import Findings


def _open_block(run, block):
    """Presses the block's button; its records grid once its cells are on the bus."""
    opener = run.node(f"the block {block!r}", role=pyatspi.ROLE_PUSH_BUTTON, starts=block)
    run.press(opener)
    table = run.node("the records grid", role=pyatspi.ROLE_TABLE, deadline=10.0)
    run.reader.wait_for(lambda n: bus.role(n) == pyatspi.ROLE_TABLE_CELL and
                        bus.name(n) == "Registro", "the records' cells", root=table)
    return table


def _named_by(node, field):
    return field in f"{bus.name(node)} {bus.description(node)}"


def editable_cell_editor_stands_where_the_cell_is(block, field):
    """Tab into the grid reaches a "Registro" cell; Right along the row onto the editable
    `field` cell leaves focused, in the window's tree where that cell is, its editor (or the cell
    answering for it), editable and named by the field."""
    def check(run):
        table = _open_block(run, block)
        start = grid.cell_of(grid.enter(run, table))
        if bus.name(start) != "Registro":
            raise Failure(f"Tab entered the grid on {bus.path(start)}, not on a \"Registro\" cell")
        target = grid.row_cell(table, start, field)
        if target is None or not bus.editable(target):
            raise Failure(f"{bus.path(start)}: its row has no editable {field!r} cell")
        # Right along the row up to the cell before the field's; the next Right is the road.
        for _ in range(table.queryTable().nColumns):
            if grid.position(table, start)[1] + 1 >= grid.position(table, target)[1]:
                break
            start = grid.press_key(run, "Right") or start
        mark = run.reader.focus_mark()
        run.keys.press("Right")
        told = run.reader.wait_focus_change(mark)
        # What a reader finds looking at the window: the node reading focused in its tree.
        in_tree = bus.poll(1.0, lambda: run.reader.find(
            lambda n: bus.has(n, pyatspi.STATE_FOCUSED)), run.reader.pump)
        where = f"{bus.path(start)}: Right onto the editable {field!r} cell"
        if in_tree is None:
            raise Failure(
                f"{where} leaves no node of the window's tree focused"
                + (f" (the focus is reported on {bus.speech(told)}, which the tree does not "
                   f"hold: its parent's children are "
                   f"{[bus.label(k) for k in bus.children(told.parent)][:4]}…)"
                   if told is not None else ", and reports no focus at all"))
        if not (bus.same(in_tree, target) or grid.in_table(in_tree, table) and
                bus.same(grid.cell_of(in_tree), target)):
            raise Failure(f"{where} leaves {bus.path(in_tree)} focused, not the cell or its "
                          f"editor")
        if not bus.editable(in_tree) or not _named_by(in_tree, field):
            raise Failure(f"{where} leaves {bus.speech(in_tree)} focused, not an editor named "
                          f"by its field")
        if told is None or not bus.same(told, in_tree):
            raise Failure(f"{where}: the focus is reported on "
                          f"{bus.speech(told) if told is not None else 'nothing'}, not on "
                          f"{bus.path(in_tree)}, which reads focused")
    return check


def arrows_report_only_the_cell_reached(block, keys=("Right", "Down", "Down")):
    """Each arrow in the grid reports the focus on the cell it reaches (or its editor) and on no
    other cell on the way: a reader speaks every focus it is told of."""
    def check(run):
        table = _open_block(run, block)
        current = grid.cell_of(grid.enter(run, table))
        findings = Findings()
        for key in keys:
            came_from = bus.path(current)
            mark = run.reader.focus_mark()
            run.keys.press(key)
            landed = run.reader.wait_focus_change(mark)
            if landed is None:
                findings.add(None, f"{came_from}: {key} from here reports no focus")
                break
            reached = grid.cell_of(landed)
            # An editor standing outside its cell is the cell's when it bears the cell's name.
            strays = [n for n, gained in run.reader.focus_events[mark:]
                      if gained and bus.role(n) == pyatspi.ROLE_TABLE_CELL
                      and not bus.same(n, reached) and bus.name(n) != bus.name(landed)]
            if strays:
                findings.add(None, f"{came_from}: {key} onto {bus.label(reached)} first reports "
                                   f"the focus on {bus.label(strays[0])}")
            current = reached
        findings.raise_any()
    return check
