# SPDX-FileCopyrightText: 2026 The Kelmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Waiting on conditions: every wait of the end-to-end suites polls a condition against a
deadline and fails naming what it waited for."""

import select
import time


# Long enough for a loaded CI machine, short enough that a hang fails the test quickly.
DEADLINE = 15.0
POLL = 0.05


def wait_for(condition, what, deadline=DEADLINE, describe=None):
    """Polls condition() until it returns something truthy; fails naming what was awaited, and
    with describe what was found instead."""
    end = time.monotonic() + deadline
    last = None
    while True:
        last = condition()
        if last:
            return last
        if time.monotonic() > end:
            found = f"; {describe()}" if describe else ""
            raise AssertionError(f"timed out after {deadline:.0f} s waiting for {what}{found}")
        time.sleep(POLL)


def holds_for(condition, what, duration, describe=None):
    """Polls condition() for the whole duration; fails at the first poll that finds it false."""
    end = time.monotonic() + duration
    while True:
        if not condition():
            found = f": {describe()}" if describe else ""
            raise AssertionError(f"{what} stopped holding within {duration} s{found}")
        if time.monotonic() > end:
            return
        time.sleep(POLL)


def read_reported_line(read_end, failure, deadline=DEADLINE):
    """The one line a child process writes to the pipe it was handed, read within the deadline."""
    line = b""
    end = time.monotonic() + deadline
    with open(read_end, "rb", buffering=0) as pipe:
        while not line.endswith(b"\n"):
            ready, _, _ = select.select([pipe], [], [], max(0.0, end - time.monotonic()))
            chunk = pipe.read(256) if ready else b""
            if not chunk:
                raise AssertionError(failure)
            line += chunk
    return line.decode().strip()
