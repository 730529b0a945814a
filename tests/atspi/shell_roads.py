"""The shell's own controls as a reader meets them: the theme menu and the compact navigation
bar."""

import pyatspi

import bus
from bus import Failure
from checks import Findings


def theme_menu_is_read_and_picks(run):
    button = run.node("the theme button", role=pyatspi.ROLE_PUSH_BUTTON, starts="Tema:")
    run.focus_on(button, "the theme button")
    mark = run.reader.focus_mark()
    run.keys.press("space")
    problem = run.read_popup(mark, "the theme menu", button)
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


def theme_menu_closed_tells_the_button_focused(run):
    """Escape closes the open theme menu and gives the keys back to its button: a reader is told
    the button has the focus, reading closed."""
    button = run.node("the theme button", role=pyatspi.ROLE_PUSH_BUTTON, starts="Tema:")
    run.focus_on(button, "the theme button")
    mark = run.reader.focus_mark()
    run.keys.press("space")
    problem = run.read_popup(mark, "the theme menu", button)
    if problem:
        raise Failure(f"{bus.path(button)}: {problem}")
    mark = run.reader.focus_mark()
    run.keys.press("Escape")
    told = run.reader.wait_focus_change(mark)
    if told is None or not bus.same(told, button):
        raise Failure(f"Escape closed the theme menu, and a reader is told the focus is on "
                      f"{bus.speech(told) if told is not None else 'nothing'}, not on "
                      f"{bus.speech(button)}")
    if not bus.has(button, pyatspi.STATE_FOCUSED) or bus.has(button, pyatspi.STATE_EXPANDED):
        raise Failure(f"after Escape the theme button reads {bus.speech(button)}")


def compact_bar_items_are_stops(run):
    """Each item of the compact navigation bar is a stop of its own: Tab into the bar and along
    it tells a reader each item in turn, a button named by its label and reading focused, the bar
    keeping its name; a reader's focus request on an item lands there and is told."""
    bar = run.node("the navigation bar", role=pyatspi.ROLE_TOOL_BAR)
    items = [k for k in bus.children(bar) if bus.role(k) == pyatspi.ROLE_PUSH_BUTTON]
    if len(items) != 9:
        raise Failure(f"{bus.path(bar)} holds {len(items)} buttons, not its nine items")
    named = bus.name(bar)
    run.keys.give_focus()
    for _ in range(20):  # Tab from wherever the focus is to the bar
        focused = run.reader.focused()
        if focused is not None and (bus.same(focused, bar) or
                                    any(bus.same(focused, i) for i in items)):
            break
        mark, spot = run.reader.focus_mark(), run.reader.spot()
        run.keys.press("Tab")
        run.reader.wait_focus_move(mark, spot)
    findings = Findings()
    focused = run.reader.focused()
    if focused is None or not bus.same(focused, items[0]):
        findings.add(bar, "Tab into the bar tells a reader the focus is on "
                     + (bus.speech(focused) if focused is not None else "nothing")
                     + f", not on its first item {bus.name(items[0])!r}")
    for item in items[1:]:
        told = run.told_focus(item, lambda: run.keys.press("Tab"))
        if told is not None:
            findings.add(item, f"Tab to this item tells a reader the focus is on {told}")
            break
        if not bus.has(item, pyatspi.STATE_FOCUSED) or bus.name(bar) != named:
            findings.add(item, f"reached by Tab, it reads {bus.speech(item)}, the bar "
                               f"{bus.speech(bar)}")
    for item in (items[0], items[4]):
        told = run.told_focus(item, lambda: item.queryComponent().grabFocus())
        if told is not None:
            findings.add(item, f"a reader's focus request tells the focus is on {told}")
    findings.raise_any()
