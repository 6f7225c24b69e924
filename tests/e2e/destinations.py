# SPDX-FileCopyrightText: 2026 The Kelmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Programs a picture is pasted into, run on a session's desktop: a browser with a rich-text
editor page, read back through its DevTools protocol on a pipe (no network port), and a word
processor. Each is started with a fresh profile of its own below the session's folder."""

import contextlib
import fcntl
import json
import os
import select
import signal
import subprocess
import time
import unicodedata
from pathlib import Path

from desktop_session import processes_with_environment
from waiting import DEADLINE, POLL, wait_for

EDITOR_PAGE = """<!doctype html>
<html><head><meta charset="utf-8"><title>paste target</title>
<style>body { margin: 8px; font-family: serif; } #editor { min-height: 600px; outline: none; }</style>
</head><body><div id="editor" contenteditable="true"></div></body></html>
"""

# Every character of the editor with its box: logical order, one entry per code point.
MEASURE = """(() => {
  const editor = document.getElementById('editor');
  const walker = document.createTreeWalker(editor, NodeFilter.SHOW_TEXT);
  const range = document.createRange();
  const chars = [];
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    for (let i = 0; i < node.data.length;) {
      const code = node.data.codePointAt(i);
      const length = code > 0xffff ? 2 : 1;
      range.setStart(node, i);
      range.setEnd(node, i + length);
      const box = range.getBoundingClientRect();
      chars.push([String.fromCodePoint(code), box.left, box.top, box.width,
                  getComputedStyle(node.parentElement).fontFamily]);
      i += length;
    }
  }
  return JSON.stringify(chars);
})()"""


def columns_of(character):
    """How many columns a character takes in a terminal: two for East Asian wide and full-width,
    none for marks and format characters (the isolate marks among them), else one."""
    if unicodedata.category(character) in ("Mn", "Me", "Cf"):
        return 0
    return 2 if unicodedata.east_asian_width(character) in ("W", "F") else 1


def started_apart(desktop, name):
    """An environment entry that marks what a program starts, and a callback on the session that
    ends, by their ids, every process carrying it when the session closes: the word processor's
    launcher starts a session of its own, out of reach of a process group."""
    entry = f"KELMORA_E2E_{name.upper()}={os.getpid()}-{time.monotonic_ns()}"

    def end_marked():
        for sig in (signal.SIGTERM, signal.SIGKILL):
            for pid in processes_with_environment(entry):
                with contextlib.suppress(ProcessLookupError):
                    os.kill(pid, sig)
            end = time.monotonic() + 5
            while processes_with_environment(entry) and time.monotonic() < end:
                time.sleep(POLL)

    desktop._stack.callback(end_marked)
    key, value = entry.split("=", 1)
    return {**desktop.env, key: value}


class DevToolsPipe:
    """The DevTools protocol over the two descriptors Chromium reads and writes (3 and 4)."""

    def __init__(self, to_browser, from_browser):
        self.to_browser = to_browser
        self.from_browser = from_browser
        self.buffer = b""
        self.next_id = 0

    def call(self, method, session=None, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        end = time.monotonic() + DEADLINE
        while True:
            while b"\0" in self.buffer:
                raw, self.buffer = self.buffer.split(b"\0", 1)
                answer = json.loads(raw)
                if answer.get("id") == self.next_id:
                    if "error" in answer:
                        raise AssertionError(f"{method}: {answer['error']}")
                    return answer["result"]
            ready, _, _ = select.select([self.from_browser], [], [], max(0.0, end - time.monotonic()))
            chunk = os.read(self.from_browser, 65536) if ready else b""
            if not chunk:
                raise AssertionError(f"the browser did not answer {method}")
            self.buffer += chunk


class Browser:
    """Chromium showing a contenteditable page as a real window on the session's display, so
    that a paste reads the X clipboard."""

    def __init__(self, desktop):
        self.desktop = desktop
        page = desktop.tmp / "editor.html"
        page.write_text(EDITOR_PAGE, encoding="utf-8")
        to_child, self._to_browser = os.pipe()
        self._from_browser, from_child = os.pipe()

        def on_descriptors_3_and_4():
            # Moved above 4 first, so that neither end is overwritten by the other's move.
            reading = fcntl.fcntl(to_child, fcntl.F_DUPFD, 10)
            writing = fcntl.fcntl(from_child, fcntl.F_DUPFD, 10)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        self.process = desktop.spawn(
            ["chromium", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--no-default-browser-check", "--password-store=basic",
             f"--user-data-dir={desktop.tmp / 'chromium-profile'}", "--remote-debugging-pipe",
             "--window-position=0,0", "--window-size=1200,900", page.as_uri()],
            log="chromium", pass_fds=(3, 4), preexec_fn=on_descriptors_3_and_4,
            env=started_apart(desktop, "browser"))
        os.close(to_child)
        os.close(from_child)
        desktop._stack.callback(os.close, self._to_browser)
        desktop._stack.callback(os.close, self._from_browser)
        self.devtools = DevToolsPipe(self._to_browser, self._from_browser)
        self.window = wait_for(self._find_window, "the browser's window")
        page_target = wait_for(self._page_target, "the editor page")
        self.session = self.devtools.call("Target.attachToTarget", targetId=page_target,
                                          flatten=True)["sessionId"]

    def _find_window(self):
        out = self.desktop.run("xdotool", "search", "--onlyvisible", "--name", "^paste target",
                               check=False)
        return int(out.split()[0]) if out.split() else None

    def _page_target(self):
        targets = self.devtools.call("Target.getTargets")["targetInfos"]
        return next((t["targetId"] for t in targets
                     if t["type"] == "page" and t["url"].endswith("editor.html")), None)

    def evaluate(self, expression):
        result = self.devtools.call("Runtime.evaluate", self.session, expression=expression,
                                    returnByValue=True)
        return result["result"].get("value")

    def paste(self):
        """Focuses the editor as a person would, by a click, and presses Ctrl+V."""
        self.desktop.activate(self.window)
        wait_for(lambda: self.evaluate("document.hasFocus()"), "the browser's page to have the focus")
        self.desktop.xdotool("mousemove", "--window", self.window, 200, 300, "click", 1)
        wait_for(lambda: self.evaluate(
            "document.activeElement && document.activeElement.id === 'editor'"),
            "the editor to have the focus")
        self.desktop.xdotool("key", "ctrl+v")

    def pasted_characters(self, count):
        """The editor's characters once it holds count of them, line breaks left out, each as
        (character, left, top, width, font family)."""
        def measured():
            chars = [c for c in json.loads(self.evaluate(MEASURE)) if c[0] != "\n"]
            return chars if len(chars) >= count else None
        return wait_for(measured, f"{count} characters pasted into the editor")

    def html(self):
        return self.evaluate("document.getElementById('editor').innerHTML")


def lines_by_position(chars):
    """The characters grouped into shown lines, top to bottom, each in logical order."""
    lines = []
    for char in chars:
        if not lines or abs(char[2] - lines[-1][-1][2]) > 2:
            lines.append([])
        lines[-1].append(char)
    return lines


def column_errors(shown_line, text_line, unit):
    """For each ink character of a shown line: how far its left edge stands from its display
    column, in pixels. A column is as wide as a space shown in that line, counted from the
    line's first character. A right-to-left cell is one piece: its letters read in their own
    direction inside it, and its leftmost letter stands at the cell's first column."""
    shown = [c for c in shown_line if columns_of(c[0]) or c[0] == " "]
    text = [c for c in text_line if columns_of(c) or c == " "]
    if [c[0].replace("\u00a0", " ") for c in shown] != text:
        raise AssertionError(f"the line pasted is not the line copied: "
                             f"{''.join(c[0] for c in shown)!r} against {''.join(text)!r}")
    cell_text = [c for c in unit if columns_of(c) or c == " "]
    right_to_left = any(unicodedata.bidirectional(c) in ("R", "AL") for c in unit)
    space = next(c for c in shown if c[0] in (" ", "\u00a0"))
    pitch, left = space[3], shown[0][1]
    errors = []
    column = 0
    i = 0
    while i < len(shown):
        cell = cell_text if text[i:i + len(cell_text)] == cell_text else text[i:i + 2]
        chars = shown[i:i + len(cell)]
        ink = [c for c in chars if c[0] != " "]
        if right_to_left and ink:
            errors.append(abs(min(c[1] for c in ink) - (left + column * pitch)))
            if any(a[1] <= b[1] for a, b in zip(ink, ink[1:])):
                raise AssertionError(f"the letters of {unit!r} do not read right to left: "
                                     f"{[(c[0], c[1]) for c in ink]}")
        else:
            offset = 0
            for char in chars:
                if char[0] != " ":
                    errors.append(abs(char[1] - (left + (column + offset) * pitch)))
                offset += columns_of(char[0])
        column += sum(columns_of(c) for c in cell)
        i += len(cell)
    return errors


# The Python that Debian's UNO bridge (python3-uno) is built for.
UNO_PYTHON = "/usr/bin/python3"

# Keeps a fresh profile from greeting the user with a dialog that takes the keyboard.
WRITER_SETTINGS = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry"
           xmlns:xs="http://www.w3.org/2001/XMLSchema"
           xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
"""


class Writer:
    """LibreOffice Writer with an empty document, as a window on the session's display, which
    answers questions about its document through UNO on a named pipe."""

    def __init__(self, desktop):
        self.desktop = desktop
        profile = desktop.tmp / "writer-profile"
        (profile / "user").mkdir(parents=True)
        (profile / "user" / "registrymodifications.xcu").write_text(WRITER_SETTINGS)
        self.pipe = f"kelmora-e2e-writer-{os.getpid()}-{time.monotonic_ns()}"
        desktop.spawn(
            ["soffice", "--norestore", "--nologo", "--nolockcheck", "--writer",
             f"-env:UserInstallation={profile.as_uri()}",
             f"--accept=pipe,name={self.pipe};urp;StarOffice.ComponentContext"],
            log="writer", group=True,
            env={**started_apart(desktop, "writer"), "SAL_USE_VCLPLUGIN": "gtk3"})
        self.window = wait_for(self._find_window, "the word processor's window", deadline=60)

    def _find_window(self):
        out = self.desktop.run("xdotool", "search", "--onlyvisible", "--name",
                               "LibreOffice Writer$", check=False)
        return int(out.split()[0]) if out.split() else None

    def paragraphs(self):
        result = subprocess.run([UNO_PYTHON, str(Path(__file__).with_name("writer_document.py")),
                                 self.pipe], env=self.desktop.env, capture_output=True,
                                timeout=DEADLINE)
        return json.loads(result.stdout) if result.returncode == 0 else None

    def paste(self):
        """Clicks into the page as a person would and presses Ctrl+V."""
        self.desktop.activate(self.window)
        self.desktop.xdotool("mousemove", "--window", self.window, 400, 400, "click", 1)
        self.desktop.xdotool("key", "ctrl+a", "Delete", "ctrl+v")

    def pasted_paragraphs(self, count):
        """The document's paragraphs with text once there are count of them, or as many as
        there are when the deadline passes."""
        with contextlib.suppress(AssertionError):
            wait_for(lambda: len(self._with_text()) >= count, f"{count} lines pasted")
        return self._with_text()

    def _with_text(self):
        return [p for p in self.paragraphs() or [] if p["text"]]
