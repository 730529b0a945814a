"""One app start on a display and an accessibility bus of its own.

The parent side (`run_isolated`) makes a runtime folder, starts Xvfb on a free display and runs
the given script under `dbus-run-session`, so the script's process meets only this start's
buses: pyatspi keeps the first bus it meets, and runs that share a bus take each other's app
off it. The child side (`AppUnderTest`) starts the accessibility bus and the test host inside
that session and ends them again.
"""

import contextlib
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
PYTHON = "/usr/bin/python3"  # pyatspi is Debian's; another python on PATH lacks it
SCREEN = "1920x1080x24"  # the size the wide layouts need
START_DEADLINE = 20.0


def _stop(process, grace=5.0):
    """Ends a process this module started, and its group; waits for it."""
    if process is None or process.poll() is not None:
        return
    with contextlib.suppress(ProcessLookupError):
        os.killpg(process.pid, signal.SIGTERM)
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        with contextlib.suppress(ProcessLookupError):
            os.killpg(process.pid, signal.SIGKILL)
        process.wait()


def _start_xvfb():
    """Xvfb on the first free display, read back through -displayfd."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp",
         "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        start_new_session=True)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + START_DEADLINE
    while not number.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([read_end], [], [], left)[0]:
            break
        piece = os.read(read_end, 16)
        if not piece:
            break
        number += piece
    os.close(read_end)
    if not number.strip():
        _stop(xvfb)
        raise RuntimeError("Xvfb did not report a display")
    return xvfb, ":" + number.decode().strip()


def run_isolated(script, arguments, timeout):
    """Runs `script arguments` under its own display, runtime folder and session bus; returns
    its exit code. Everything started here is ended before it returns."""
    # A run ended from outside (ctest's time-out) still ends what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    runtime = tempfile.mkdtemp(prefix="atspi-run-")
    os.chmod(runtime, 0o700)
    xvfb = child = None
    try:
        xvfb, display = _start_xvfb()
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("DBUS_", "AT_SPI_", "WAYLAND_"))}
        env.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime, HOME=runtime,
                   QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   NO_AT_BRIDGE="0", PYTHONDONTWRITEBYTECODE="1")
        child = subprocess.Popen(
            ["dbus-run-session", "--", PYTHON, script, *arguments], env=env,
            start_new_session=True)
        try:
            return child.wait(timeout)
        except subprocess.TimeoutExpired:
            print(f"FAIL {script}: still running after {timeout:.0f} s; ended", flush=True)
            return 1
    finally:
        _stop(child)
        _stop(xvfb)
        shutil.rmtree(runtime, ignore_errors=True)


class AppUnderTest:
    """The accessibility bus and the test host, inside the session `run_isolated` made."""

    def __init__(self, testhost, scenario, view):
        self.testhost = testhost
        self.scenario = scenario
        self.view = view
        self.request_log = os.path.join(os.environ["XDG_RUNTIME_DIR"], "requests.jsonl")
        self.bus = self.app = None

    def __enter__(self):
        self.bus = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    start_new_session=True)
        self._wait_for_bus()
        self.app = subprocess.Popen(
            [self.testhost, "--scenario", self.scenario, "--view", self.view,
             "--request-log", self.request_log],
            stdout=subprocess.DEVNULL, stderr=sys.stderr, start_new_session=True)
        return self

    def __exit__(self, *exc):
        _stop(self.app)
        _stop(self.bus)
        return False

    def _wait_for_bus(self):
        """The launcher has the bus up once it answers for its address."""
        deadline = time.monotonic() + START_DEADLINE
        while time.monotonic() < deadline:
            if self.bus.poll() is not None:
                raise RuntimeError("the accessibility bus launcher ended")
            asked = subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                 "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            if asked.returncode == 0 and "unix:" in asked.stdout:
                return
            time.sleep(0.05)  # bounded poll: the launcher sends no signal when it is up
        raise RuntimeError("the accessibility bus did not come up")

    def alive(self):
        return self.app is not None and self.app.poll() is None

    def requests(self):
        """What the fakes have received so far, oldest first."""
        import json
        try:
            with open(self.request_log, encoding="utf-8") as log:
                return [json.loads(line) for line in log if line.endswith("\n")]
        except FileNotFoundError:
            return []
