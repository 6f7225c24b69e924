# SPDX-FileCopyrightText: 2026 The Kelmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Starts Orca with its debug log written line by line: Orca keeps the log in a buffer until it
quits, and a test reads what Orca speaks while it runs. Usage: orca_line_buffered.py LOG

Orca still generates and logs every utterance, but does not send it to speech-dispatcher: a
voice on a machine without a sound device blocks Orca at its first utterance."""

import builtins
import runpy
import sys

log = sys.argv[1]
original_open = builtins.open


def open_log_line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if file == log:
        buffering = 1
    return original_open(file, mode, buffering, *args, **kwargs)


builtins.open = open_log_line_buffered
sys.argv = ["orca", "--replace", "--disable", "speech", f"--debug-file={log}"]
runpy.run_path("/usr/bin/orca", run_name="__main__")
