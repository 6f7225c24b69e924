# SPDX-FileCopyrightText: 2026 The Kelmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Minimise, maximise, resize and switch away: the tool keeps its text, layout and focus."""

import time
import unittest
from pathlib import Path

from screen import offsets_matching
from tool_driver import (FOCUS_ORDER, OUTER_SIZE, Session, check_focus_holder, focus_by_tab,
                         wait_output_box_fits)
from waiting import POLL, wait_for

SCREEN = (1280, 1024)


def wait_outer_size(kelmora, size):
    wait_for(lambda: kelmora.geometry().outer_size == size, f"an outer size of {size}")


def minimise_and_restore(desktop, kelmora):
    desktop.xdotool("windowminimize", "--sync", kelmora.window)
    wait_for(lambda: "_NET_WM_STATE_HIDDEN" in kelmora.window_state(), "the window to be minimised")
    desktop.activate(kelmora.window)
    wait_for(lambda: "_NET_WM_STATE_HIDDEN" not in kelmora.window_state(), "the window to be restored")
    return OUTER_SIZE


def set_maximised(desktop, kelmora, on):
    desktop.run("wmctrl", "-i", "-r", str(kelmora.window), "-b",
                ("add" if on else "remove") + ",maximized_vert,maximized_horz")


def maximise(desktop, kelmora):
    set_maximised(desktop, kelmora, True)
    wait_outer_size(kelmora, SCREEN)
    return SCREEN


def maximise_and_restore(desktop, kelmora):
    maximise(desktop, kelmora)
    set_maximised(desktop, kelmora, False)
    wait_outer_size(kelmora, OUTER_SIZE)
    return OUTER_SIZE


def resize_by_request(width, height):
    """xdotool asks for a client size, as a tiling or scripted resize does."""
    def action(desktop, kelmora):
        frame_left, frame_right, frame_top, frame_bottom = kelmora.geometry().frame
        desktop.xdotool("windowsize", "--sync", kelmora.window, width, height)
        outer = (width + frame_left + frame_right, height + frame_top + frame_bottom)
        wait_outer_size(kelmora, outer)
        return outer
    return action


def drag_corner(dx, dy, steps=10):
    """Drags the frame's bottom-right corner with the mouse, in steps, as a person does."""
    def action(desktop, kelmora):
        geometry = kelmora.geometry()
        left, top = geometry.outer_origin
        width, height = geometry.outer_size
        x, y = left + width - 2, top + height - 2
        desktop.xdotool("mousemove", x, y, "mousedown", 1)
        for step in range(1, steps + 1):
            desktop.xdotool("mousemove", x + dx * step // steps, y + dy * step // steps)
        desktop.xdotool("mouseup", 1)
        outer = (width + dx, height + dy)
        wait_outer_size(kelmora, outer)
        return outer
    return action


# The narrow and low requests cut the preview canvas and most of the output box off.
WINDOW_CHANGES = {
    "minimise and restore": minimise_and_restore,
    "maximise": maximise,
    "maximise and restore": maximise_and_restore,
    "resize to 800 x 600": resize_by_request(800, 600),
    "resize narrower than the canvas": resize_by_request(560, 300),
    "drag the corner out": drag_corner(150, 100),
    "drag the corner in": drag_corner(-100, -120),
}

SWITCH_AWAY = {
    "activate the other window": lambda desktop, other: desktop.activate(other),
    "click on the other window": lambda desktop, other: (
        desktop.xdotool("mousemove", "--window", other, 20, 20, "click", 1),
        desktop.wait_active(other, "the other window to become active")),
}

COME_BACK = {
    "activate the tool": lambda desktop, kelmora: desktop.activate(kelmora.window),
    "click on its title bar": lambda desktop, kelmora: click_title_bar(desktop, kelmora),
}


# What is done to the window on a bare screen, before a window manager starts: the xdotool
# arguments, and where the window's client area must then stay (None: anywhere).
CENTRED = ((SCREEN[0] - OUTER_SIZE[0]) // 2, (SCREEN[1] - OUTER_SIZE[1]) // 2)
BEFORE_THE_WINDOW_MANAGER = {
    "resized": ([("windowsize", 900, 600)], (900, 600), None),
    "moved": ([("windowmove", 100, 60)], OUTER_SIZE, (100, 60)),
    "moved and resized": ([("windowmove", 40, 30), ("windowsize", 700, 500)], (700, 500), (40, 30)),
}


def settles(condition, what, seconds=1.5):
    """Whether condition() comes true and then stays so for a while, as a window that does not
    jump back a moment later."""
    try:
        wait_for(condition, what)
    except AssertionError:
        return False
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not condition():
            return False
        time.sleep(POLL)
    return True


def click_title_bar(desktop, kelmora):
    geometry = kelmora.geometry()
    left, top = geometry.outer_origin
    desktop.xdotool("mousemove", left + geometry.outer_size[0] // 2, top + geometry.frame[2] // 2,
                    "click", 1)
    desktop.wait_active(kelmora.window, "the tool to become active again")


class WindowLifeTest(unittest.TestCase):
    def test_a_resize_past_any_screen_stalls_nothing(self):
        """The largest size X11 takes, as a script may ask for it: the window stays at a size it
        can paint, and the tool answers the next key at once."""
        with Session() as (desktop, kelmora):
            asked = time.monotonic()
            desktop.xdotool("windowsize", str(kelmora.window), "32767", "32767")
            kelmora.type("H")
            kelmora.wait_canvas_ink()
            answered = time.monotonic() - asked
            geometry = kelmora.geometry()
            status = Path(f"/proc/{kelmora.process.pid}/status").read_text()
            peak_kib = int(next(line for line in status.splitlines()
                                if line.startswith("VmHWM:")).split()[1])
            print(f"after asking for 32767 x 32767: {geometry.client_width} x "
                  f"{geometry.client_height}, the next key drawn after {answered:.2f} s, "
                  f"peak memory {peak_kib // 1024} MiB")
            self.assertLessEqual(geometry.client_width, 7680)
            self.assertLessEqual(geometry.client_height, 4320)
            self.assertLess(answered, 2.0)

    def test_conversion_and_layout_survive_window_changes(self):
        for name, change in WINDOW_CHANGES.items():
            with self.subTest(change=name), Session(SCREEN) as (desktop, kelmora):
                kelmora.type("Hi")
                kelmora.paste("中")
                canvas = kelmora.wait_canvas_ink()
                kelmora.convert_by_click()
                before = kelmora.picture()
                self.assertTrue(offsets_matching(before, canvas))

                outer = change(desktop, kelmora)

                kelmora.convert_by_click()
                self.assertEqual(kelmora.picture(), before)
                wait_output_box_fits(kelmora, outer[0])

    def test_a_late_window_manager_keeps_what_was_done_to_the_window(self):
        for name, (commands, client_size, client_place) in BEFORE_THE_WINDOW_MANAGER.items():
            with self.subTest(done=name), Session(SCREEN, window_manager=False) as (desktop, kelmora):
                start = kelmora.geometry()
                self.assertEqual(start.frame, (0, 0, 0, 0))
                self.assertEqual((start.client_width, start.client_height), OUTER_SIZE)
                for command, *args in commands:
                    desktop.xdotool(command, "--sync", kelmora.window, *args)
                wait_for(lambda: (kelmora.geometry().client_width, kelmora.geometry().client_height)
                         == client_size, f"a client size of {client_size}")

                desktop.start_window_manager()
                kelmora.wait_frame()

                def kept():
                    geometry = kelmora.geometry()
                    left, _, top, _ = geometry.frame
                    if (geometry.client_width, geometry.client_height) != client_size:
                        return False
                    if geometry.outer_origin == CENTRED and client_place not in (None, CENTRED):
                        return False
                    # The window manager puts its frame where the window was, or around it.
                    return client_place is None or (geometry.client_left, geometry.client_top) in (
                        client_place, (client_place[0] + left, client_place[1] + top))

                self.assertTrue(settles(kept, f"the {name} geometry"), f"the window did not keep its {name} geometry: "
                                f"{kelmora.geometry()}")
                wait_output_box_fits(kelmora, kelmora.geometry().outer_size[0])

    def test_a_late_window_manager_fits_an_untouched_window(self):
        with Session(SCREEN, window_manager=False) as (desktop, kelmora):
            desktop.start_window_manager()
            kelmora.wait_frame()
            fitted = lambda: (kelmora.geometry().outer_size == OUTER_SIZE
                              and kelmora.geometry().outer_origin == CENTRED)
            self.assertTrue(settles(fitted, "the fit to the start size"),
                            f"not fitted to {OUTER_SIZE} at {CENTRED}: {kelmora.geometry()}")
            wait_output_box_fits(kelmora, OUTER_SIZE[0])

    def test_switching_away_and_back_keeps_the_focus(self):
        for holder in FOCUS_ORDER:
            for away_name, away in SWITCH_AWAY.items():
                for back_name, back in COME_BACK.items():
                    with self.subTest(holder=holder, away=away_name, back=back_name), \
                            Session(SCREEN) as (desktop, kelmora):
                        other = desktop.open_other_window()
                        desktop.activate(kelmora.window)
                        focus_by_tab(kelmora, holder)
                        if holder == "unit":
                            kelmora.wait_unit_box_look("empty")
                        away(desktop, other)
                        if holder == "unit":
                            # Left empty: the hint is back while the tool is inactive.
                            kelmora.wait_unit_box_look("grey")
                        back(desktop, kelmora)
                        check_focus_holder(kelmora, holder)


if __name__ == "__main__":
    unittest.main()
