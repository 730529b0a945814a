"""Checks of single roads a reader takes on one view: a busy button, a grid's painted control,
its cell editor, a pop-up, the date pickers' words, a table's columns and scrolling."""

import re

import pyatspi

import bus
from bus import Failure
from checks import Findings

# --- busy buttons -----------------------------------------------------------------------------

def busy_button_reads_disabled(button, busy_name, method, path_part, before=None):
    """Pressing `button` sends a request the scenario holds; while it runs the button shows
    `busy_name`, and it must read disabled then."""
    def check(run):
        if before:
            before(run)
        node = run.node(f"the button {button!r}", role=pyatspi.ROLE_PUSH_BUTTON, name=button)
        mark = run.request_mark()
        run.press(node)
        run.wait_request(mark, method, path_part, f"pressing {button!r}")
        busy = run.node(f"{button!r} showing {busy_name!r}", role=pyatspi.ROLE_PUSH_BUTTON,
                        name=busy_name)
        got = bus.states(busy)
        wrong = [pyatspi.stateToString(s) for s in (pyatspi.STATE_ENABLED, pyatspi.STATE_SENSITIVE)
                 if s in got]
        if wrong:
            raise Failure(f"{bus.path(busy)}: its request runs, it refuses a press, yet it reads "
                          f"{' and '.join(wrong)}")
        if pyatspi.STATE_FOCUSABLE in got:
            raise Failure(f"{bus.path(busy)}: busy and refusing presses, yet still in the focus "
                          "chain")
    return check


def select_first_price(run):
    box = run.node("a row's selection box", role=pyatspi.ROLE_CHECK_BOX, starts="Selecionar ",
                   root=run.table("Precos retornados"))
    run.press(box)
    run.reader.wait_for(lambda n: bus.name(n) == "Aprovar selecionados" and
                        bus.has(n, pyatspi.STATE_SENSITIVE), "\"Aprovar selecionados\" enabled")


# --- the pricing grid ---------------------------------------------------------------------------

def pricing_row_approve_is_a_pressable_button(run):
    """The row's painted "Aprovar" is a button child of its cell, and pressing it over the bus
    approves that row as a click does."""
    table = run.table("Precos retornados")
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


def _focused_cell_moves(run, key, want, what, limit=20):
    """Presses `key` until the focused node satisfies `want`; that node."""
    for _ in range(limit):
        focused = run.reader.focused()
        if focused is not None and want(_cell_of(focused)):
            return _cell_of(focused)
        mark = run.reader.focus_mark()
        run.keys.press(key)
        if run.reader.wait_focus_change(mark) is None:
            now = run.reader.focused()
            raise Failure(f"{key} in the grid, looking for {what}, left the focus "
                          + (f"on {bus.path(now)}" if now is not None else "on no node"))
    raise Failure(f"{key} never reached {what}; the focus is on "
                  f"{bus.path(run.reader.focused()) if run.reader.focused() else 'nothing'}")


def _within(inner, outer):
    ix, iy, iw, ih = inner
    ox, oy, ow, oh = outer
    return iw > 0 and ix >= ox and ix + iw <= ox + ow


def pricing_first_cell_brings_first_column_back(run):
    """After the keyboard went to the row's last column, going back to its first cell shows the
    first columns again."""
    table = run.table("Precos retornados")
    _enter_grid(run, table)
    _arrow_as_far_as_it_goes(run, "Right", stop=lambda n: bus.name(n).startswith("Aprovar"))
    cell = _arrow_as_far_as_it_goes(run, "Left")
    view = bus.extents(table)
    grid = table.queryTable()
    row = grid.getRowAtIndex(cell.getIndexInParent())
    first = grid.getAccessibleAt(row, 0)
    product = _row_cell(table, cell, "Produto")
    hidden = [bus.label(c) for c in (first, cell, product) if c is not None and
              not (bus.has(c, pyatspi.STATE_SHOWING) and _within(bus.extents(c), view))]
    if hidden:
        raise Failure(f"{bus.path(cell)}: back at the row's first cell the grid stays scrolled "
                      f"sideways; out of view: {', '.join(hidden)} "
                      f"(cell at {bus.extents(product)}, grid at {view})")


def _arrow_as_far_as_it_goes(run, key, stop=lambda node: False, limit=20):
    """`key` until the focus moves no more or reaches a cell `stop` accepts: that cell."""
    for _ in range(limit):
        focused = run.reader.focused()
        if focused is not None and stop(_cell_of(focused)):
            break
        mark = run.reader.focus_mark()
        run.keys.press(key)
        if run.reader.wait_focus_change(mark, deadline=1.5) is None:
            break
    focused = run.reader.focused()
    if focused is None:
        raise Failure(f"{key} in the grid left no node focused")
    return _cell_of(focused)


def _row_cell(table, cell, column_title):
    """The cell of `cell`'s row in the column named `column_title`."""
    grid = table.queryTable()
    row = grid.getRowAtIndex(cell.getIndexInParent())
    for column in range(grid.nColumns):
        header = grid.getColumnHeader(column)
        if header is not None and bus.name(header) == column_title:
            return grid.getAccessibleAt(row, column)
    for column in range(grid.nColumns):
        other = grid.getAccessibleAt(row, column)
        if other is not None and bus.name(other) == column_title:
            return other
    return None


def _enter_grid(run, table):
    """Tab until the focus is on one of the grid's cells (or a control painted in one)."""
    run.keys.give_focus()
    for _ in range(80):
        focused = run.reader.focused()
        if focused is not None and any(bus.same(a, table) for a in bus.ancestors(focused)):
            return focused
        mark = run.reader.focus_mark()
        run.keys.press("Tab")
        got = run.reader.wait_focus_change(mark)
        if got is not None and bus.same(got, table):
            # The grid itself: the next Tab enters its current row, unless Tab left that row
            # at its end before; then an arrow brings the focus to a cell again.
            mark = run.reader.focus_mark()
            run.keys.press("Tab")
            got = run.reader.wait_focus_change(mark)
            if got is not None and any(bus.same(a, table) for a in bus.ancestors(got)):
                return got
            for key in ("shift+Tab", "Down"):
                mark = run.reader.focus_mark()
                run.keys.press(key)
                run.reader.wait_focus_change(mark)
    raise Failure(f"Tab never reached a cell of {bus.path(table)}")


def _cell_of(node):
    """The table cell a focused node is or stands in."""
    if bus.role(node) == pyatspi.ROLE_TABLE_CELL:
        return node
    return next((a for a in bus.ancestors(node) if bus.role(a) == pyatspi.ROLE_TABLE_CELL), node)


def pricing_dropdown_over_grid_takes_focus(run):
    """"Grupo" opened while the grid has the keyboard, by a click and by a reader's press, puts
    the focus on its open list at once."""
    table = run.table("Precos retornados")
    combo = run.node("the \"Grupo\" drop-down", role=pyatspi.ROLE_COMBO_BOX, name="Grupo")
    findings = Findings()
    for how, opening in (("a click", run.keys.click), ("its press action", run.press)):
        _enter_grid(run, table)
        mark = run.reader.focus_mark()
        opening(combo)
        problem = run.read_popup(mark, f"the \"Grupo\" list by {how}")
        run.close_popups()
        if problem:
            findings.add(combo, problem)
    findings.raise_any()


# --- the SPED grid ------------------------------------------------------------------------------

def sped_editable_cell_has_focused_named_editor(block, editable_fields):
    """An arrow onto an editable cell of the records grid leaves its editor focused, named by
    the field."""
    def check(run):
        opener = run.node(f"the block {block!r}", role=pyatspi.ROLE_PUSH_BUTTON, starts=block)
        run.press(opener)
        table = run.node("the records grid", role=pyatspi.ROLE_TABLE, deadline=10.0)
        run.reader.wait_for(lambda n: bus.role(n) == pyatspi.ROLE_TABLE_CELL and
                            bus.name(n) == "Registro", "the records' cells", root=table)
        cell = _cell_of(_enter_grid(run, table))
        grid = table.queryTable()
        index = cell.getIndexInParent()
        row, column = grid.getRowAtIndex(index), grid.getColumnAtIndex(index)
        # Onto the editable cell beside, then down its column: each move is reported as a
        # focus on an editable node named by the field.
        beside = grid.getAccessibleAt(row, column + 1) if column + 1 < grid.nColumns else None
        if beside is None or bus.name(beside) not in editable_fields:
            raise Failure(f"{bus.path(cell)}: the cell beside it is not an editable field")
        field = bus.name(beside)
        for key in ("Right", "Down", "Down"):
            mark = run.reader.focus_mark()
            run.keys.press(key)
            moved = run.reader.wait_focus_change(mark)
            # A reader speaks every focus it is told of: one on another cell on the way is
            # heard as where the keyboard went.
            elsewhere = [n for n, gained in run.reader.focus_events[mark:]
                         if gained and field not in bus.name(n)]
            if elsewhere:
                raise Failure(f"{bus.path(cell)}: {key} onto the editable {field!r} cell first "
                              f"reports the focus on {bus.label(elsewhere[0])}")
            if moved is None or not _is_editor_of(moved, field):
                now = run.reader.focused()
                raise Failure(
                    f"{bus.path(cell)}: {key} onto the editable {field!r} cell "
                    + ("reports no focus at all" if moved is None
                       else f"reports the focus on {bus.speech(moved)}")
                    + (f"; the node reading focused is {bus.path(now)}" if now is not None
                       else "; no node of the window reads focused"))
        # Tab on to the next editable cell, round the view by Tab and back onto the grid, then
        # an arrow onto the current (editable) cell, as a person comes back to the grid.
        for _ in range(150):
            mark = run.reader.focus_mark()
            run.keys.press("Tab")
            if bus.same(run.reader.wait_focus_change(mark), table):
                break
        else:
            raise Failure(f"Tab never came back to {bus.path(table)}")
        for key in ("Down", "Left"):
            mark = run.reader.focus_mark()
            run.keys.press(key)
            moved = run.reader.wait_focus_change(mark)
        landed = _cell_of(moved) if moved is not None else None
        if moved is None or not (bus.editable(moved) and bus.role(moved) != pyatspi.ROLE_TABLE_CELL
                                 and bus.name(moved) in editable_fields):
            now = run.reader.focused()
            raise Failure(
                f"{bus.path(table)}: back on the grid, Down then Left onto an editable cell "
                + ("reports no focus at all" if moved is None
                   else f"reports the focus on {bus.speech(landed)}, not on an editor")
                + (f"; the node reading focused is {bus.path(now)}" if now is not None
                   else "; no node of the window reads focused"))
    return check


def _is_editor_of(node, field):
    return bus.editable(node) and field in (bus.name(node) + " " + bus.description(node))


# --- the shell's theme menu ---------------------------------------------------------------------

def theme_menu_is_read_and_picks(run):
    button = run.node("the theme button", role=pyatspi.ROLE_PUSH_BUTTON, starts="Tema:")
    run.focus_on(button, "the theme button")
    mark = run.reader.focus_mark()
    run.keys.press("space")
    problem = run.read_popup(mark, "the theme menu")
    focused = run.reader.focused()
    root = run.popup_root(focused) if focused is not None else None
    names = sorted(bus.name(n) for n in bus.walk(root, showing_only=False)
                   if bus.role(n) in (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM,
                                      pyatspi.ROLE_RADIO_MENU_ITEM)) if root else []
    if problem or names != ["Claro", "Escuro", "Sistema"]:
        run.close_popups()
        raise Failure(f"{bus.path(button)}: {problem or ''} entries read: {names}")
    dark = next(n for n in bus.walk(root, showing_only=False) if bus.name(n) == "Escuro")
    run.press(dark)
    run.node("the theme button reading the dark theme", name="Tema: Escuro")


# --- date pickers -------------------------------------------------------------------------------

ENGLISH = re.compile(r"\b(Select range|Select date|Start date|End date|Save|Cancel|OK)\b")
SHORT_DATE = re.compile(r"\b\d{1,2}/\d{1,2}/\d{2}\b")
BRAZILIAN_DATE = re.compile(r"\b\d{2}/\d{2}/\d{4}\b")


def date_picker_reads_portuguese(opener):
    """The picker `opener` opens speaks the app's language and its dates, and its calendar,
    which takes the focus, is named."""
    def check(run):
        button = run.node(f"the button {opener!r}", role=pyatspi.ROLE_PUSH_BUTTON, name=opener)
        mark = run.reader.focus_mark()
        run.press(button)
        calendar = run.reader.wait_focus_change(mark, deadline=10.0)
        if calendar is None:
            raise Failure(f"{bus.path(button)}: the date picker took no focus")
        card = _card_of(calendar)
        findings = Findings()
        if not bus.name(calendar).strip():
            findings.add(calendar, "the picker's calendar takes the focus with no name")
        said = []
        for node in bus.walk(card):
            for words in (bus.name(node), bus.description(node), bus.text(node) or ""):
                if words:
                    said.append((node, words))
        for node, words in said:
            if ENGLISH.search(words):
                findings.add(node, f"reads English {words!r} in a Portuguese app")
            if SHORT_DATE.search(words) and not BRAZILIAN_DATE.search(words):
                findings.add(node, f"reads a date as {words!r}, not dd/MM/yyyy")
        if not any(BRAZILIAN_DATE.search(w) for _, w in said):
            findings.add(card, "reads no date as dd/MM/yyyy")
        run.keys.press("Escape")
        findings.raise_any()
    return check


def _card_of(node):
    """The smallest ancestor of the focused calendar that also holds the picker's buttons."""
    for a in bus.ancestors(node):
        # The calendar's own month buttons do not count: the card's stand beside it.
        buttons = [n for n in bus.walk(a) if bus.role(n) == pyatspi.ROLE_PUSH_BUTTON
                   and not bus.inside(n, pyatspi.ROLE_TABLE)]
        if len(buttons) >= 2:
            return a
    raise Failure(f"{bus.path(node)}: no picker card with buttons around the calendar")


# --- the products table -------------------------------------------------------------------------

STATUSES = ("Corrigido", "Conferido", "Sem divergencia", "Atenção", "Atencao", "Sem retorno",
            "Indefinido")
TAXES = ("ICMS", "PIS/COFINS", "IBS/CBS")


def products_rows_read_tax_statuses(run):
    """Each row tells each tax's status, which a sighted operator reads from the chip's colour
    and tool tip."""
    table = run.table("Lista de produtos")
    grid = table.queryTable()
    findings = Findings()
    for row in range(min(grid.nRows, 8)):
        said = " | ".join(
            f"{bus.name(c)} {bus.description(c)} {bus.text(c) or ''}"
            for c in (grid.getAccessibleAt(row, col) for col in range(grid.nColumns)) if c)
        for tax in TAXES:
            if not re.search(re.escape(tax) + r":\s*(" + "|".join(STATUSES) + ")", said):
                findings.add(grid.getAccessibleAt(row, 1),
                             f"row {row + 1} never says the {tax} status (reads: {said[:160]!r}…)")
                break
    findings.raise_any()


def products_table_reports_only_shown_columns(run):
    table = run.table("Lista de produtos")
    grid = table.queryTable()
    findings = Findings()
    for column in range(grid.nColumns):
        cell = grid.getAccessibleAt(0, column)
        box = bus.extents(cell) if cell is not None else None
        if box is not None and box[2] <= 0:
            header = grid.getColumnHeader(column)
            title = bus.name(header) if header is not None else bus.name(cell)
            findings.add(cell, f"the table reports the column {title!r}, which it does not "
                               f"draw ({box[2]} px wide)")
    findings.raise_any()


def products_space_presses_the_named_control(run):
    """Space on a cell the reader calls "Nao enviar ..." presses that control, and nothing else."""
    table = run.table("Lista de produtos")
    _enter_grid(run, table)
    cell = _focused_cell_moves(run, "Right", lambda n: bus.name(n).startswith("Nao enviar"),
                               "a \"Nao enviar\" cell")
    control = next((k for k in bus.children(cell) if bus.role(k) == pyatspi.ROLE_CHECK_BOX),
                   None)
    grid = table.queryTable()
    row = grid.getRowAtIndex(cell.getIndexInParent())
    select_cell = grid.getAccessibleAt(row, 0)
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
