#!/usr/bin/python3
"""Checks one view of the real window over the accessibility bus, as a screen reader and the
keyboard meet it:

    /usr/bin/python3 tests/atspi/check_view.py --testhost build/tests/testhost/tolvara_testhost RUN

RUN is a name of views.RUNS. The view starts on a display, a runtime folder and a session bus
of its own; every check runs against it and prints PASS or FAIL with the view, the node and
what was wrong. The exit code is 0 only when every check passed.
"""

import argparse
import os
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import session  # noqa: E402

RUN_DEADLINE = 240.0


def parse(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--testhost", required=True)
    parser.add_argument("--inside", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("--only", help="run only the checks whose title contains this")
    parser.add_argument("run")
    return parser.parse_args(argv)


def inside(args):
    """In the run's own session: start the app, run the checks, report."""
    import bus
    import checks
    import run as run_module
    import views

    plan = views.named(args.run)
    # The view's own roads first, on the window as it opened (a grid not yet walked by Tab).
    roads = list(plan.roads) + (list(checks.GENERIC) if plan.generic else []) + \
        list(checks.EVERY_RUN_ENDS_WITH)
    if args.only:
        roads = [r for r in roads if args.only in r[0]]
    passed = failed = 0
    started = time.monotonic()
    with session.AppUnderTest(os.path.abspath(args.testhost), plan.scenario, plan.view) as app:
        try:
            current = run_module.start(app, plan)
        except bus.Failure as error:
            print(f"FAIL {plan.name}: the view did not start: {error}", flush=True)
            return 1
        for title, check in roads:
            began = time.monotonic()
            try:
                check(current)
                passed += 1
                print(f"PASS {plan.name}: {title} ({time.monotonic() - began:.1f} s)",
                      flush=True)
            except bus.Failure as error:
                failed += 1
                print(f"FAIL {plan.name}: {title} ({time.monotonic() - began:.1f} s)\n    {error}",
                      flush=True)
            except Exception:  # a fault of the check itself: reported, and the run goes on
                failed += 1
                print(f"FAIL {plan.name}: {title}: the check broke\n"
                      + traceback.format_exc(), flush=True)
            if not app.alive():
                print(f"FAIL {plan.name}: the app ended during \"{title}\"", flush=True)
                return 1
            current.close_popups()
    print(f"{plan.name}: {passed} passed, {failed} failed "
          f"({time.monotonic() - started:.1f} s)", flush=True)
    return 1 if failed else 0


def main(argv):
    args = parse(argv)
    if args.inside:
        return inside(args)
    forwarded = ["--inside", "--testhost", os.path.abspath(args.testhost), args.run]
    if args.only:
        forwarded[1:1] = ["--only", args.only]
    return session.run_isolated(os.path.abspath(__file__), forwarded, RUN_DEADLINE)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
