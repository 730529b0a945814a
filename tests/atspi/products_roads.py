"""The products table as a reader and the keyboard meet it: the tax statuses a row tells, the
columns it reports, and what Space on a cell presses."""

import re

import pyatspi

import bus
import grid
from bus import Failure
from checks import Findings

STATUSES = ("Corrigido", "Conferido", "Sem divergencia", "Atenção", "Atencao", "Sem retorno",
            "Indefinido")
TAXES = ("ICMS", "PIS/COFINS", "IBS/CBS")


def rows_read_tax_statuses(run):
    """Each row tells each tax's status, which a sighted operator reads from the chip's colour
    and tool tip."""
    table = run.table("Lista de produtos")
    cells = table.queryTable()
    findings = Findings()
    for row in range(min(cells.nRows, 8)):
        said = " | ".join(
            f"{bus.name(c)} {bus.description(c)} {bus.text(c) or ''}"
            for c in (cells.getAccessibleAt(row, col) for col in range(cells.nColumns)) if c)
        for tax in TAXES:
            if not re.search(re.escape(tax) + r":\s*(" + "|".join(STATUSES) + ")", said):
                findings.add(cells.getAccessibleAt(row, 1),
                             f"row {row + 1} never says the {tax} status "
                             f"(reads: {said[:160]!r}…)")
                break
    findings.raise_any()


def table_reports_only_shown_columns(run):
    table = run.table("Lista de produtos")
    cells = table.queryTable()
    findings = Findings()
    for column in range(cells.nColumns):
        cell = cells.getAccessibleAt(0, column)
        box = bus.extents(cell) if cell is not None else None
        if box is not None and box[2] <= 0:
            header = cells.getColumnHeader(column)
            title = bus.name(header) if header is not None else bus.name(cell)
            findings.add(cell, f"the table reports the column {title!r}, which it does not "
                               f"draw ({box[2]} px wide)")
    findings.raise_any()


def space_presses_the_named_control(run):
    """Tab along a row reaches the cell a reader is told is "Nao enviar ..."; Space there presses
    that control, and nothing else."""
    table = run.table("Lista de produtos")
    cell = grid.cell_of(grid.enter(run, table))
    for _ in range(table.queryTable().nColumns):
        if bus.name(cell).startswith("Nao enviar"):
            break
        mark, spot = run.reader.focus_mark(), run.reader.spot()
        run.keys.press("Tab")
        moved = run.reader.wait_focus_move(mark, spot)
        if moved is None or not grid.in_table(moved, table):
            break
        cell = moved
    if not bus.name(cell).startswith("Nao enviar") or \
            bus.role(cell) != pyatspi.ROLE_TABLE_CELL:
        raise Failure(f"Tab along the row never stopped on a cell named \"Nao enviar\"; it went "
                      f"on from {bus.path(cell)}")
    control = next((k for k in bus.children(cell) if bus.role(k) == pyatspi.ROLE_CHECK_BOX),
                   None)
    row, _ = grid.position(table, cell)
    select_cell = grid.at(table, row, 0)
    select = next((k for k in bus.children(select_cell)
                   if bus.role(k) == pyatspi.ROLE_CHECK_BOX), select_cell)
    was_selected = bus.has(select, pyatspi.STATE_CHECKED)
    was_blocked = bus.has(control, pyatspi.STATE_CHECKED) if control is not None else None
    before = f"{bus.description(cell)} {bus.text(cell) or ''}"
    mark = run.request_mark()
    run.keys.press("space")

    def pressed():
        after = f"{bus.description(cell)} {bus.text(cell) or ''}"
        blocked_now = bus.has(control, pyatspi.STATE_CHECKED) if control is not None else None
        sent = any(r["method"] in ("PUT", "POST") for r in run.app.requests()[mark:])
        return after != before or blocked_now != was_blocked or sent
    acted = bus.poll(3.0, pressed, run.reader.pump)
    ticked = bus.has(select, pyatspi.STATE_CHECKED) != was_selected
    if not acted or ticked:
        raise Failure(f"{bus.path(cell)}: Space on the cell named for \"Nao enviar\" "
                      + ("did not press it" if not acted else "pressed it")
                      + ("; it ticked the row's \"Selecionar\" box instead" if ticked else ""))
