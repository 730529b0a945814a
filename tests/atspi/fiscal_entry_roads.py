"""The fiscal entry screen's queue of notes as a reader meets it: each note a list item with its
buttons as children, reached by a reader's focus request as by the keys."""

import pyatspi

import bus
from bus import Failure
from checks import Findings

QUEUE = "Notas na fila"


def _buttons(item):
    return [k for k in bus.children(item) if bus.role(k) == pyatspi.ROLE_PUSH_BUTTON]


def focus_requests_land_on_queued_notes(run):
    """A reader's focus request (grabFocus) on a note of the queue, or on one of its buttons, puts
    the keys there: a reader is told so, the node reads focused, and Tab goes on from there to the
    button after it. Asked of another note than the current one, of buttons of the current note,
    and of that note itself once a button of it has the keys."""
    queue = run.node("the queue", role=pyatspi.ROLE_LIST, name=QUEUE)
    notes = [k for k in bus.children(queue) if bus.role(k) == pyatspi.ROLE_LIST_ITEM]
    if len(notes) < 2 or len(_buttons(notes[0])) < 5 or not _buttons(notes[1]):
        raise Failure(f"{bus.path(queue)}: not two notes with their buttons "
                      f"({[bus.label(n) for n in notes]})")
    first, second = notes[0], notes[1]
    buttons = _buttons(first)
    run.keys.give_focus()
    steps = [  # (what is asked, the node asked, where Tab goes from there)
        ("the second note", second, _buttons(second)[0]),
        ("a button of the first note", buttons[1], buttons[2]),
        ("the first note itself, a button of it holding the keys", first, buttons[0]),
        ("another button of the first note", buttons[3], buttons[4]),
    ]
    findings = Findings()
    for what, asked, after in steps:
        told = run.told_focus(asked, lambda: asked.queryComponent().grabFocus())
        if told is not None:
            findings.add(asked, f"a reader's focus request on {what} tells the focus is on {told}")
            continue
        if not bus.has(asked, pyatspi.STATE_FOCUSED):
            findings.add(asked, f"given the focus by a reader's request it reads "
                                f"{bus.speech(asked)}")
        told = run.told_focus(after, lambda: run.keys.press("Tab"))
        if told is not None:
            findings.add(after, f"Tab after a reader's focus request on {what} tells the focus "
                                f"is on {told}, not here")
    findings.raise_any()
