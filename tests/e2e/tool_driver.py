# SPDX-FileCopyrightText: 2026 The Kelmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Drives the installed Kelmora on a desktop session, from outside, as a person would.

Keys and clicks go through XTEST (xdotool), the clipboard through xclip, and what only pixels
show is read from screenshots."""

import contextlib
import os
import shutil
import subprocess
import time
import unittest
from dataclasses import dataclass

from desktop_session import Desktop, artifacts_dir
from screen import (CANVAS, CONVERT_BUTTON, OUTPUT_BOX_TOP, UNIT_BOX, box_shows_focus,
                    box_text_look, count_true, is_ink, output_box_right_edge)
from waiting import DEADLINE, POLL, wait_for


TITLE = "Kelmora 1.0"
OUTER_SIZE = (640, 480)
HINT = "输入基本单元"
DEFAULT_UNIT = "* "
BLANK_CELL = "  "
SCAN_COLUMNS = 50
SCAN_ROWS = 15

# What Tab reaches from the input box, in order.
FOCUS_ORDER = ("input", "button", "unit", "output")


def parse_picture(text, unit, rows=SCAN_ROWS):
    """Splits a copied text picture into rows of ink flags; fails unless it is well formed.

    The box keeps CR LF line ends; a copy through the X clipboard may hand out LF only."""
    line_end = "\r\n" if "\r\n" in text else "\n"
    if not text.endswith(line_end):
        raise AssertionError(f"the picture does not end with a line end: {text[-20:]!r}")
    lines = text[: -len(line_end)].split(line_end)
    if len(lines) != rows:
        raise AssertionError(f"expected {rows} lines, got {len(lines)}: {text[:200]!r}")
    grid = []
    for number, line in enumerate(lines, 1):
        cells = []
        rest = line
        while rest:
            if rest.startswith(unit):
                cells.append(True)
                rest = rest[len(unit) :]
            elif rest.startswith(BLANK_CELL):
                cells.append(False)
                rest = rest[len(BLANK_CELL) :]
            else:
                raise AssertionError(f"line {number} holds a cell that is neither blank nor {unit!r}: {line!r}")
        if len(cells) != SCAN_COLUMNS:
            raise AssertionError(f"line {number} has {len(cells)} cells, not {SCAN_COLUMNS}: {line!r}")
        grid.append(cells)
    return grid


@dataclass(frozen=True)
class Geometry:
    """The window as the window manager has it: client area and frame extents."""

    client_left: int
    client_top: int
    client_width: int
    client_height: int
    frame: tuple  # left, right, top, bottom

    @property
    def outer_size(self):
        left, right, top, bottom = self.frame
        return (self.client_width + left + right, self.client_height + top + bottom)

    @property
    def outer_origin(self):
        left, _, top, _ = self.frame
        return (self.client_left - left, self.client_top - top)


class Kelmora:
    """The installed program, running on a desktop, and what a person does with it."""

    def __init__(self, desktop, environment=None, wait_active=True):
        """wait_active=False: only the frame is waited for, where focus is not the question."""
        self.desktop = desktop
        binary = desktop.prefix / "bin" / "kelmora"
        self.process = desktop.spawn([str(binary)], log="kelmora",
                                     env={**desktop.env, **(environment or {})})
        self.window = desktop.find_window(self.process, TITLE.replace(".", r"\."))
        if desktop.window_manager:
            if wait_active:
                desktop.wait_active(self.window, "the tool's window to become active")
            self.wait_frame()

    def wait_frame(self):
        wait_for(lambda: self.geometry().frame != (0, 0, 0, 0) or None, "the frame extents")

    # Looking -----------------------------------------------------------------------------

    def geometry(self):
        info = self.desktop.run("xwininfo", "-id", str(self.window))
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        extents = self.desktop.run("xprop", "-id", str(self.window), "_NET_FRAME_EXTENTS")
        frame = (0, 0, 0, 0)
        if "=" in extents:
            frame = tuple(int(v) for v in extents.split("=", 1)[1].split(","))
        return Geometry(int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                        int(values["Width"]), int(values["Height"]), frame)

    def window_state(self):
        return self.desktop.run("xprop", "-id", str(self.window), "_NET_WM_STATE")

    def shot(self):
        return self.desktop.screenshot(self.window)

    def canvas_ink(self, image=None):
        return (image or self.shot()).grid(CANVAS, is_ink)

    def wait_canvas(self, what, condition):
        """Waits until the canvas ink as shown satisfies condition; returns that ink."""
        return wait_for(lambda: (lambda ink: ink if condition(ink) else None)(self.canvas_ink()), what)

    def wait_canvas_ink(self):
        return self.wait_canvas("ink on the preview canvas", self.canvas_has_text)

    @staticmethod
    def canvas_has_text(ink):
        # The frame's own line is the same in every state; text adds well over a few pixels.
        return count_true([row[2:-2] for row in ink[2:-2]]) > 4

    def wait_unit_box_look(self, look):
        found = []

        def matches():
            found[:] = [box_text_look(self.shot(), UNIT_BOX)]
            return found[0] == look

        try:
            wait_for(matches, f"the unit box to look {look}")
        except AssertionError as error:
            raise AssertionError(f"{error}; it looks {found[0]}") from None

    def wait_box_focus(self, box, shown, what):
        """Waits until the box's frame shows the focus, or no longer does; returns that shot."""
        return wait_for(lambda: (lambda image: image if box_shows_focus(image, box) == shown else None)(
            self.shot()), what)

    # Doing -------------------------------------------------------------------------------

    def key(self, *keys):
        self.desktop.xdotool("key", "--delay", "40", *keys)

    def type(self, text):
        self.desktop.xdotool("type", "--delay", "40", text)

    def paste(self, text):
        """Puts text on the clipboard and pastes it into the focused control."""
        self.desktop.set_clipboard(text)
        self.key("ctrl+v")

    def click(self, x, y, button=1):
        self.desktop.xdotool("mousemove", "--window", self.window, x, y, "click", button)

    def drag(self, start, end, steps=10):
        """Presses the left button at start, moves to end in steps and lets go there."""
        (x0, y0), (x1, y1) = start, end
        self.desktop.xdotool("mousemove", "--window", self.window, x0, y0, "mousedown", 1)
        for step in range(1, steps + 1):
            self.desktop.xdotool("mousemove", "--window", self.window,
                                 x0 + (x1 - x0) * step // steps, y0 + (y1 - y0) * step // steps)
            time.sleep(POLL)
        self.desktop.xdotool("mouseup", 1)

    def click_control(self, rect):
        self.click(*rect.centre)

    def convert_by_click(self):
        self.click_control(CONVERT_BUTTON)

    def copy_focused(self):
        """Select all and copy in the focused control; returns what the clipboard then holds."""
        sentinel = f"kelmora-e2e-{time.monotonic_ns()}"
        self.desktop.set_clipboard(sentinel)
        self.key("ctrl+a", "ctrl+c")
        return wait_for(lambda: (lambda text: text if text not in (None, sentinel) else None)(
            self.desktop.clipboard()), "the copy to reach the clipboard")

    def copy_output(self):
        """Clicks into the output box, selects all, copies."""
        self.click(60, OUTPUT_BOX_TOP + 30)
        return self.copy_focused()

    def picture(self, unit=DEFAULT_UNIT):
        return parse_picture(self.copy_output(), unit)

    def wait_exit(self, deadline=DEADLINE):
        try:
            return self.process.wait(timeout=deadline)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not end") from None


class Session(contextlib.AbstractContextManager):
    """A desktop with the tool started on it; yields (desktop, kelmora)."""

    def __init__(self, screen=(1280, 1024), window_manager=True, environment=None,
                 home_files=None, before_start=None):
        self.desktop = Desktop(screen, window_manager, home_files)
        # What the tool alone is started with besides the session's environment.
        self.environment = environment
        # Called with the desktop before the tool starts, for what a session runs before its
        # programs (an input-method daemon, which Qt looks for as the tool starts).
        self.before_start = before_start

    def __enter__(self):
        self.desktop.__enter__()
        try:
            if self.before_start:
                self.before_start(self.desktop)
            self.kelmora = Kelmora(self.desktop, self.environment)
        except BaseException:
            self._keep_logs()
            self.desktop.__exit__(None, None, None)
            raise
        return self.desktop, self.kelmora

    def __exit__(self, exc_type, exc, tb):
        if exc_type is not None and not issubclass(exc_type, unittest.SkipTest):
            self._keep_logs()
        return self.desktop.__exit__(exc_type, exc, tb)

    def _keep_logs(self):
        # A failed case leaves its logs and a last screenshot where CTest keeps artifacts.
        target = artifacts_dir() / "failed" / f"{os.getpid()}-{time.monotonic_ns()}"
        target.mkdir(parents=True, exist_ok=True)
        for log in self.desktop.tmp.glob("*.log"):
            shutil.copy(log, target)
        with contextlib.suppress(Exception):
            self.desktop.save_screenshot("root", target / "screen.png", frame=False)
        print(f"logs of the failed session: {target}")


def focus_by_tab(kelmora, control):
    """From the start state, Tab as often as the focus order needs to reach control."""
    steps = FOCUS_ORDER.index(control)
    if steps:
        kelmora.key(*["Tab"] * steps)


def check_focus_holder(kelmora, holder):
    """Shows by what a key does that holder has the focus; the input box must still be empty.

    Each check ends in an effect that only that control produces, and copies the box's text
    out, so a Tab that slipped into a box shows up too."""
    if holder == "input":
        kelmora.type("W")
        kelmora.wait_canvas_ink()
        text = kelmora.copy_focused()
        if text != "W":
            raise AssertionError(f"typing W into the input box left {text!r} there")
    elif holder == "unit":
        kelmora.wait_unit_box_look("empty")  # the hint gave way to the focus
        kelmora.type("@")
        kelmora.wait_unit_box_look("black")
        text = kelmora.copy_focused()
        if text != "@":
            raise AssertionError(f"typing @ into the unit box left {text!r} there")
    elif holder == "output":
        kelmora.type("MARK")
        text = kelmora.copy_focused()
        # The sample picture around the mark tells the output box from the other boxes.
        if "MARK" not in text or "\t" in text or text.count("\n") < 15:
            raise AssertionError(f"the output box holds {text[:120]!r}")
    elif holder == "button":
        kelmora.key("space")
        # Only a conversion turns the 32-line sample into a 15-line picture.
        parse_picture(kelmora.copy_output(), DEFAULT_UNIT)
    else:
        raise ValueError(holder)


def wait_output_box_fits(kelmora, outer_width):
    """The output box is laid out 8 pixels narrower than the window's outer width."""
    edges = []

    def fits():
        edges[:] = [output_box_right_edge(kelmora.shot())]
        return edges[0] == outer_width - 9

    try:
        wait_for(fits, f"the output box to fit a window {outer_width} pixels wide")
    except AssertionError as error:
        raise AssertionError(f"{error}; its right edge stays at {edges[0]}, "
                             f"not at {outer_width - 9}") from None
