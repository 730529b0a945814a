"""The shell's own controls as a reader meets them: the theme menu."""

import pyatspi

import bus
from bus import Failure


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
