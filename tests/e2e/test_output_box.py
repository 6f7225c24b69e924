# SPDX-FileCopyrightText: 2026 The Kelmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The output box under the hands of a person on a real X server: pastes from an empty session,
a drag out of the picture, a selection held past the box's edge, and the picture taken away
through the clipboard."""

import unittest

from screen import INPUT_BOX, OUTPUT_BOX_TOP, UNIT_BOX, Rect
from tool_driver import SCAN_COLUMNS, Session
from waiting import wait_for

# Inside the output box, on its first line of text.
FIRST_LINE_Y = OUTPUT_BOX_TOP + 10
SAMPLE_LINES = 32
# A text far longer than the box shows, for selecting past its edge.
LONG_TEXT_LINES = 300


def selection_colour(rgb):
    """Whether a pixel is of the selection's highlight: clearly coloured, not grey."""
    return max(rgb) - min(rgb) > 60


def sample_lines(text):
    """The lines of the sample picture the output box opens with, as copied."""
    lines = text.replace("\r\n", "\n").rstrip("\n").split("\n")
    if len(lines) != SAMPLE_LINES or any(len(line) != 2 * SCAN_COLUMNS for line in lines):
        raise AssertionError(f"not the sample picture: {len(lines)} lines, {text[:120]!r}")
    return lines


class OutputBoxTest(unittest.TestCase):
    def test_a_paste_in_a_fresh_session_changes_nothing(self):
        # Nobody owns the clipboard or the selection in a fresh session: a paste brings nothing,
        # and must neither end the program nor change the picture.
        for keys in [None, "ctrl+v", "shift+Insert"]:
            way = keys or "middle click"
            with self.subTest(way=way), Session() as (desktop, kelmora):
                kelmora.click(60, FIRST_LINE_Y + 40)
                if keys:
                    kelmora.key(keys)
                else:
                    kelmora.click(60, FIRST_LINE_Y + 40, button=2)
                # The copy is answered only once the paste before it has been handled.
                copied = kelmora.copy_focused()
                self.assertIsNone(kelmora.process.poll(), f"the program ended after a {way}")
                sample_lines(copied)

    def test_a_drag_out_of_the_picture_leaves_the_window_answering(self):
        # Select a few cells of the first row, press on them and drag straight up into a box's
        # text band: the drop is Qt's to take or refuse, and afterwards keys and clicks work.
        for target in [INPUT_BOX, UNIT_BOX]:
            with self.subTest(target=target), Session() as (desktop, kelmora):
                kelmora.drag((8, FIRST_LINE_Y), (60, FIRST_LINE_Y))
                x = 30
                kelmora.drag((x, FIRST_LINE_Y), (x if target == INPUT_BOX else target.centre[0],
                                                 target.centre[1]), steps=12)
                # The keys and clicks that follow wait on what they show, not on the drop.
                kelmora.click_control(INPUT_BOX)
                kelmora.key("ctrl+a", "BackSpace")
                kelmora.type("W")
                kelmora.wait_canvas_ink()
                self.assertEqual(kelmora.copy_focused(), "W")

    def test_a_selection_held_below_the_box_reaches_the_end(self):
        # Press on the first line, drag below the window and hold the pointer still there: Qt's
        # autoscroll timer scrolls the view, and the selection must follow it to the last line.
        lines = [f"line {number:03}" for number in range(1, LONG_TEXT_LINES + 1)]
        with Session() as (desktop, kelmora):
            kelmora.click(60, FIRST_LINE_Y)
            desktop.set_clipboard("\n".join(lines))
            kelmora.key("ctrl+a", "ctrl+v", "ctrl+Home")
            client_height = kelmora.geometry().client_height
            below = (300, client_height + 40)
            desktop.xdotool("mousemove", "--window", kelmora.window, 8, FIRST_LINE_Y, "mousedown", 1)
            try:
                desktop.xdotool("mousemove", "--window", kelmora.window, 60, FIRST_LINE_Y + 30)
                desktop.xdotool("mousemove", "--window", kelmora.window, *below)
                # The view stands still once it shows the end, with the selection there.
                last_rows = Rect(20, client_height - 40, 280, 30)
                shots = []

                def settled_with_selection_at_the_end():
                    shots.append(kelmora.shot().region(last_rows))
                    return (len(shots) > 2 and shots[-1] == shots[-2] and shots[-1] != shots[0]
                            and any(selection_colour(rgb) for row in shots[-1]
                                    for rgb in zip(row[0::3], row[1::3], row[2::3])))

                wait_for(settled_with_selection_at_the_end, "the selection to reach the end")
            finally:
                desktop.xdotool("mouseup", 1)
            sentinel = "nothing copied"
            desktop.set_clipboard(sentinel)
            kelmora.key("ctrl+c")
            copied = wait_for(lambda: (lambda text: text if text != sentinel else None)(
                desktop.clipboard()), "the copy to reach the clipboard")
            copied_lines = copied.replace("\r\n", "\n").rstrip("\n").split("\n")
            self.assertEqual(len(copied_lines), LONG_TEXT_LINES,
                             f"copied {copied_lines[0]!r} to {copied_lines[-1]!r}")
            self.assertEqual(copied_lines[1:], lines[1:])

    def test_the_picture_copied_out_is_the_picture(self):
        with Session() as (desktop, kelmora):
            kelmora.type("Hi")
            kelmora.wait_canvas_ink()
            kelmora.convert_by_click()
            copied = wait_for(lambda: (lambda text: text if text.count("\n") == 15 else None)(
                kelmora.copy_output()), "the picture in the output box")
            lines = copied.replace("\r\n", "\n").rstrip("\n").split("\n")
            self.assertEqual([len(line) for line in lines], [2 * SCAN_COLUMNS] * 15)
            self.assertTrue(any("*" in line for line in lines))
            # What the clipboard offers a receiving program: plain text and HTML, no Markdown.
            targets = desktop.run("xclip", "-selection", "clipboard", "-o", "-t", "TARGETS")
            self.assertIn("text/html", targets)
            self.assertNotIn("text/markdown", targets)


if __name__ == "__main__":
    unittest.main()
