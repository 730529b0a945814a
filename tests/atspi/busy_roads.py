"""Buttons whose request the scenario holds, as a reader meets them while it runs."""

import pyatspi

import bus
from bus import Failure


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
