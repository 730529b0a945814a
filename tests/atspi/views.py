"""The runs of the check: each a view of the test host over a scenario of the fakes, the node
that says it shows its data, and the roads checked on it besides the ones every view gets."""

from dataclasses import dataclass, field
from typing import Callable, Optional

import pyatspi

import bus
import busy_roads
import fiscal_entry_roads
import picker_roads
import pricing_roads
import products_roads
import shell_roads
import sped_roads


def shows(role, name=None, starts=None):
    """Ready once a showing node of `role` (and `name`, or a name starting with `starts`) is
    there."""
    def ready(run):
        return run.reader.find(lambda n: bus.role(n) == role
                               and (name is None or bus.name(n) == name)
                               and (starts is None or bus.name(n).startswith(starts)))
    return ready


def table_has_rows(name):
    def ready(run):
        table = run.reader.find(lambda n: bus.role(n) == pyatspi.ROLE_TABLE and
                                bus.name(n) == name)
        return table is not None and table.queryTable().nRows > 0
    return ready


@dataclass
class ViewRun:
    name: str  # the ctest name's end and what failures are reported under
    view: str  # --view
    scenario: str
    ready: Callable
    # Roads of this view: (what is checked, check).
    roads: list = field(default_factory=list)
    generic: bool = True  # the checks every view gets
    # The window as a person makes it before starting: (width, height), or as it opens.
    size: Optional[tuple] = None


RUNS = [
    ViewRun("dashboard", "dashboard", "three_branches_running",
            shows(pyatspi.ROLE_LABEL, "Filiais ativas")),
    ViewRun("products", "products", "products_120", table_has_rows("Lista de produtos"), [
        ("the LC 224 report's period picker reads its dates dd/MM/yyyy",
         picker_roads.date_picker_reads_dates_day_first("Relatorio LC 224")),
    ]),
    ViewRun("products-wide", "products", "products_120", table_has_rows("Lista de produtos"), [
        ("each row reads its tax statuses", products_roads.rows_read_tax_statuses),
        ("the table reports only the columns it draws",
         products_roads.table_reports_only_shown_columns),
        ("Space on a cell presses the control the cell is named for",
         products_roads.space_presses_the_named_control),
    ], generic=False, size=(1920, 1080)),
    ViewRun("pricing", "pricing", "pricing_three_statuses", table_has_rows("Precos retornados"), [
        ("a row's \"Aprovar\" is a pressable button child of its cell",
         pricing_roads.row_approve_is_a_pressable_button),
        ("the \"Grupo\" drop-down opened over the grid takes the keys at once",
         pricing_roads.dropdown_over_grid_takes_the_keys),
    ]),
    # The compact size, where the grid is narrower than its columns and scrolls sideways.
    ViewRun("pricing-compact", "pricing", "pricing_three_statuses",
            table_has_rows("Precos retornados"), [
        ("back at a row's first cell the first column is in view",
         pricing_roads.first_cell_brings_first_column_back),
        ("each item of the navigation bar is a stop a reader hears by its name",
         shell_roads.compact_bar_items_are_stops),
    ], generic=False, size=(960, 720)),
    ViewRun("pricing-busy", "pricing", "pricing_requests_held",
            table_has_rows("Precos retornados"), [
        ("\"Buscar agora\" reads disabled while its request runs",
         busy_roads.busy_button_reads_disabled("Buscar agora", "Buscando", "POST",
                                               "/check-now")),
        ("\"Aprovar selecionados\" reads disabled while its request runs",
         busy_roads.busy_button_reads_disabled("Aprovar selecionados", "Aprovando", "POST",
                                               "/price-returns/approve",
                                               before=busy_roads.select_first_price)),
    ], generic=False),
    ViewRun("fiscal-entry", "fiscal-entry", "fiscal_entry_500",
            shows(pyatspi.ROLE_LABEL, "Situacao das notas"), [
        ("a reader's focus request on a queued note or one of its buttons puts the keys there",
         fiscal_entry_roads.focus_requests_land_on_queued_notes),
    ]),
    ViewRun("fiscal-documents", "fiscal-documents", "documents_200_rows",
            table_has_rows("Documentos fiscais")),
    ViewRun("sped-icms-ipi", "sped-icms-ipi", "sped_opening_record",
            shows(pyatspi.ROLE_PUSH_BUTTON, starts="0 - Abertura"), [
        ("an editable cell's editor stands focused where the cell is, named by its field",
         sped_roads.editable_cell_editor_stands_where_the_cell_is("0 - ", "Nome empresarial")),
    ]),
    ViewRun("sped-contribuicoes", "sped-contribuicoes", "validated_three_branches",
            shows(pyatspi.ROLE_PUSH_BUTTON, starts="0 - Abertura"), [
        ("each arrow in the records grid reports only the cell it reaches",
         sped_roads.arrows_report_only_the_cell_reached("C - ")),
    ]),
    ViewRun("branches", "branches", "three_branches_running",
            shows(pyatspi.ROLE_LABEL, "Matriz Centro")),
    ViewRun("events", "events", "events_80", shows(pyatspi.ROLE_LABEL, "Mapa de comunicacao")),
    ViewRun("events-busy", "events", "events_requests_held",
            shows(pyatspi.ROLE_PUSH_BUTTON, "Buscar respostas"), [
        ("\"Buscar respostas\" reads disabled while its request runs",
         busy_roads.busy_button_reads_disabled("Buscar respostas", "Buscando", "POST",
                                               "/returns/check-now")),
    ], generic=False),
    ViewRun("settings", "settings", "validated_three_branches",
            shows(pyatspi.ROLE_LABEL, "Timers"), [
        ("Escape closing the theme menu tells the focus back on its button",
         shell_roads.theme_menu_closed_tells_the_button_focused),
        ("the theme menu is read, its entries named, and it picks",
         shell_roads.theme_menu_is_read_and_picks),
    ]),
]


def named(name):
    for run in RUNS:
        if run.name == name:
            return run
    raise SystemExit(f"no run {name!r}; the runs are {', '.join(r.name for r in RUNS)}")
