"""One app start on a display and an accessibility bus of its own.

The parent side (`run_isolated`) makes a runtime folder, starts Xvfb on a free display and runs
the given script under `dbus-run-session`, so the script's process meets only this start's
buses: pyatspi keeps the first bus it meets, and runs that share a bus take each other's app
off it. The child side (`AppUnderTest`) starts the accessibility bus and the test host inside
that session and ends them again.

Everything a run starts ends with it, however it ends: the session and all it starts (the
script, its buses, the app) share one process group, which the parent ends as it returns; a
parent killed outright takes Xvfb and the session with it (both are told when their parent
dies), and the script, which holds the read end of a pipe only the parent writes to, removes
the runtime folder and ends its whole group once that pipe closes.
"""

import ctypes
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
PYTHON = "/usr/bin/python3"  # pyatspi is Debian's; another python on PATH lacks it
SCREEN = "1920x1080x24"  # the size the wide layouts need
START_DEADLINE = 20.0
LIFELINE = "ATSPI_RUN_LIFELINE_FD"  # the script's end of the parent's pipe
PR_SET_PDEATHSIG = 1


def _ends_with_its_parent(sig):
    """For a child about to start: `sig` reaches it when the process that started it dies."""
    libc = ctypes.CDLL(None, use_errno=True)

    def arrange():
        if libc.prctl(PR_SET_PDEATHSIG, sig, 0, 0, 0) != 0:
            raise OSError(ctypes.get_errno(), "prctl(PR_SET_PDEATHSIG) failed")
    return arrange


def _end_group(leader, grace=5.0):
    """Ends the process group this module made with `leader` at its head, the leader and every
    process left in it: asked first, then forced."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(leader.pid, sig)
        except ProcessLookupError:
            return
        end = time.monotonic() + grace
        while time.monotonic() < end:
            leader.poll()  # reaped, the leader no longer counts as one of the group
            try:
                os.killpg(leader.pid, 0)
            except ProcessLookupError:
                return
            time.sleep(0.05)  # bounded poll: no signal tells when a group has gone


def _stop(process, grace=5.0):
    """Ends a process this module started and waits for it."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def _start_xvfb():
    """Xvfb on the first free display, read back through -displayfd once it takes clients."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        # -noreset: the server's reset after its last client leaves drops whoever connects
        # meanwhile, as the app does after the probes before it.
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp",
         "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        start_new_session=True, preexec_fn=_ends_with_its_parent(signal.SIGKILL))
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
    # A run ended from outside (ctest's time-out, a person's Ctrl+C) still ends what it
    # started: the signal leaves through the `finally` below.
    for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(sig, lambda *_: sys.exit(1))
    runtime = tempfile.mkdtemp(prefix="atspi-run-")
    os.chmod(runtime, 0o700)
    xvfb = child = None
    lifeline_read, lifeline_write = os.pipe()
    try:
        xvfb, display = _start_xvfb()
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("DBUS_", "AT_SPI_", "WAYLAND_"))}
        env.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime, HOME=runtime,
                   QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   NO_AT_BRIDGE="0", PYTHONDONTWRITEBYTECODE="1",
                   **{LIFELINE: str(lifeline_read)})
        child = subprocess.Popen(
            ["dbus-run-session", "--", PYTHON, script, *arguments], env=env,
            pass_fds=(lifeline_read,), start_new_session=True,
            preexec_fn=_ends_with_its_parent(signal.SIGTERM))
        os.close(lifeline_read)
        lifeline_read = None
        try:
            return child.wait(timeout)
        except subprocess.TimeoutExpired:
            print(f"FAIL {script}: still running after {timeout:.0f} s; ended", flush=True)
            return 1
    finally:
        if child is not None:
            _end_group(child)
            child.wait()
        _stop(xvfb)
        for end in (lifeline_read, lifeline_write):
            if end is not None:
                os.close(end)
        shutil.rmtree(runtime, ignore_errors=True)


def _hold_lifeline():
    """In the script: once the parent's pipe closes (the parent died without ending the run),
    the whole group ends, this process with it."""
    fd = int(os.environ[LIFELINE])

    def watch():
        while os.read(fd, 1):
            pass
        shutil.rmtree(os.environ["XDG_RUNTIME_DIR"], ignore_errors=True)
        os.killpg(os.getpgrp(), signal.SIGKILL)
    threading.Thread(target=watch, daemon=True).start()


class AppUnderTest:
    """The accessibility bus and the test host, inside the session `run_isolated` made; they
    stay in its process group, which the parent ends."""

    def __init__(self, testhost, scenario, view):
        self.testhost = testhost
        self.scenario = scenario
        self.view = view
        self.request_log = os.path.join(os.environ["XDG_RUNTIME_DIR"], "requests.jsonl")
        # What the app writes to its standard error (Qt's warnings among it), read by the checks
        # and passed on to the run's own when the app ends.
        self.app_log = os.path.join(os.environ["XDG_RUNTIME_DIR"], "app.log")
        self.bus = self.app = None

    def __enter__(self):
        # The parent ending the run asks this process first, which then ends the app and the
        # bus itself.
        signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
        try:
            self.bus = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self._wait_for_bus()
            with open(self.app_log, "wb") as log:
                self.app = subprocess.Popen(
                    [self.testhost, "--scenario", self.scenario, "--view", self.view,
                     "--request-log", self.request_log],
                    stdout=subprocess.DEVNULL, stderr=log,
                    preexec_fn=_ends_with_its_parent(signal.SIGKILL))
        except BaseException:
            self.__exit__()
            raise
        # Watched only now, so nothing above forks beside the watching thread; a pipe the
        # parent closed meanwhile reads closed all the same.
        _hold_lifeline()
        return self

    def __exit__(self, *exc):
        _stop(self.app)
        _stop(self.bus)
        try:
            with open(self.app_log, encoding="utf-8", errors="replace") as log:
                sys.stderr.write(log.read())
        except FileNotFoundError:
            pass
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

    def log_lines(self):
        """What the app has written to its standard error so far, line by line."""
        try:
            with open(self.app_log, encoding="utf-8", errors="replace") as log:
                return log.read().splitlines()
        except FileNotFoundError:
            return []

    def requests(self):
        """What the fakes have received so far, oldest first."""
        try:
            with open(self.request_log, encoding="utf-8") as log:
                return [json.loads(line) for line in log if line.endswith("\n")]
        except FileNotFoundError:
            return []
