# SPDX-FileCopyrightText: 2026 The Kelmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The screen reader most Linux desktops ship, Orca, running on a test desktop.

Orca speaks through speech-dispatcher; what it speaks is read from its debug log, one
"SPEECH OUTPUT" line an utterance, in the order spoken."""

import re
import shutil
import time
from pathlib import Path

from desktop_session import artifacts_dir
from waiting import DEADLINE, wait_for

SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*(?:voice=\S+)?\s*\{")


class ScreenReader:
    """Orca on a desktop's session: started before the tool, as a user's session starts it."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.log = Path(desktop.tmp) / "orca-debug.txt"
        launcher = Path(__file__).with_name("orca_line_buffered.py")
        self.process = desktop.spawn(["/usr/bin/python3", str(launcher), str(self.log)],
                                     log="orca", group=True)
        wait_for(lambda: "Screen reader on" in self.transcript_text(), "Orca to start speaking",
                 deadline=DEADLINE * 2)
        self.mark = len(self.spoken())

    def transcript_text(self):
        try:
            return self.log.read_text(encoding="utf-8", errors="replace")
        except FileNotFoundError:
            return ""

    def spoken(self):
        """Every utterance so far."""
        return [match.group(1) for match in SPOKEN.finditer(self.transcript_text())]

    def heard_since_mark(self):
        return self.spoken()[self.mark:]

    def step(self, do, expected=(), settle=0.6):
        """Does something and returns what Orca then says, once every expected phrase was heard
        (each phrase a string some utterance must contain)."""
        self.mark = len(self.spoken())
        do()

        def heard_all():
            heard = self.heard_since_mark()
            return heard if all(any(p in u for u in heard) for p in expected) else None

        try:
            wait_for(heard_all, f"Orca to say {list(expected)}")
        except AssertionError:
            raise AssertionError(
                f"Orca did not say {list(expected)}; it said {self.heard_since_mark()}") from None
        # Whatever follows at once belongs to the same step.
        time.sleep(settle)
        return self.heard_since_mark()

    def keep_transcript(self, name):
        target = artifacts_dir() / name
        target.write_text("\n".join(self.spoken()) + "\n", encoding="utf-8")
        shutil.copy(self.log, artifacts_dir() / f"{name}.debug")
        return target
