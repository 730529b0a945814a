#!/usr/bin/python3
"""Prints what a screen reader would speak of one view of the real window: every showing node
of the tree (role, name, description, text or value, states), then the stops of Tab round the
view, then each drop-down and the theme menu as they open:

    /usr/bin/python3 tests/atspi/read_screen.py --testhost build/tests/testhost/tolvara_testhost RUN

RUN is a name of views.py's runs (its view and scenario). The app runs on a display and buses
of its own, as the check's do.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import session  # noqa: E402


def transcript(args):
    import pyatspi

    import bus
    import run as run_module
    import views

    plan = views.named(args.run)
    with session.AppUnderTest(os.path.abspath(args.testhost), plan.scenario, plan.view) as app:
        current = run_module.start(app, plan)
        reader, keys = current.reader, current.keys

        print(f"== {plan.name}: the tree (showing nodes; unnamed containers left out)")
        frame = reader.frame()
        for node in bus.walk(frame):
            if not bus.name(node) and bus.role(node) in bus.ROLELESS and \
                    not bus.has(node, pyatspi.STATE_FOCUSED):
                continue
            depth = sum(1 for a in bus.ancestors(node)
                        if bus.name(a) or bus.role(a) not in bus.ROLELESS) - 1
            actions = [a for a in bus.actions(node) if a != "SetFocus"]
            print("  " * max(depth, 0) + bus.speech(node)
                  + (f"  [{', '.join(actions)}]" if actions else ""))

        print(f"\n== {plan.name}: Tab round the view")
        keys.give_focus()
        first = None
        for step in range(args.tabs):
            mark = reader.focus_mark()
            keys.press("Tab")
            node = reader.wait_focus_change(mark) or reader.focused()
            if node is None:
                print(f"  {step + 1:3}. (no node focused)")
                break
            if first is not None and bus.same(node, first):
                print("  (back at the first stop)")
                break
            first = first or node
            print(f"  {step + 1:3}. {bus.speech(node)}")

        print(f"\n== {plan.name}: pop-ups")
        combos = [n for n in bus.walk(frame) if bus.role(n) == pyatspi.ROLE_COMBO_BOX
                  and bus.has(n, pyatspi.STATE_SENSITIVE)]
        theme = reader.find(lambda n: bus.name(n).startswith("Tema:"))
        for control, opening in [(c, "alt+Down") for c in combos] + [(theme, "space")]:
            try:
                current.focus_on(control, bus.label(control))
            except bus.Failure as error:
                print(f"  {bus.label(control)}: {error}")
                continue
            mark = reader.focus_mark()
            keys.press(opening)
            focused = reader.wait_focus_change(mark)
            print(f"  {bus.speech(control)} opened: focus on "
                  + (bus.speech(focused) if focused is not None else "nothing"))
            root = current.popup_root(focused) if focused is not None else None
            for entry in (bus.walk(root, showing_only=False) if root else []):
                if bus.role(entry) in run_module.ENTRY_ROLES:
                    print(f"    {bus.speech(entry)}  [{', '.join(bus.actions(entry))}]")
            current.close_popups()
    return 0


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--testhost", required=True)
    parser.add_argument("--tabs", type=int, default=60)
    parser.add_argument("--inside", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("run")
    args = parser.parse_args(argv)
    if args.inside:
        return transcript(args)
    return session.run_isolated(
        os.path.abspath(__file__),
        ["--inside", "--testhost", os.path.abspath(args.testhost), "--tabs", str(args.tabs),
         args.run], 240)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
