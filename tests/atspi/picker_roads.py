"""The date pickers as a reader meets them: the dates they read and the calendar's name. The
pickers' own words stay the toolkit's (English); the dates read day first, as the app writes them.
"""

import re

import pyatspi

import bus
from bus import Failure
from checks import Findings

ANY_DATE = re.compile(r"\b\d{1,4}/\d{1,2}/\d{1,4}\b")
DAY_FIRST = re.compile(r"(0[1-9]|[12]\d|3[01])/(0[1-9]|1[0-2])/\d{4}")


def date_picker_reads_dates_day_first(opener):
    """The picker `opener` opens reads its dates as dd/MM/yyyy, and its calendar, which takes the
    focus, is named."""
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
        dates = 0
        for node in bus.walk(card):
            for words in {bus.name(node), bus.description(node), bus.text(node) or ""}:
                for date in ANY_DATE.findall(words):
                    dates += 1
                    if not DAY_FIRST.fullmatch(date):
                        findings.add(node, f"reads the date {date!r} (in {words!r}), not as "
                                           "dd/MM/yyyy")
        if not dates:
            findings.add(card, "reads no date at all")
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
