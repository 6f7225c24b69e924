# SPDX-FileCopyrightText: 2026 The Kelmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The output box under the hands of a person on a real X server: pastes from an empty session,
a drag out of the picture, and the picture taken away through the clipboard."""

import time
import unittest

from kelmora_e2e import (INPUT_BOX, OUTPUT_BOX_TOP, SCAN_COLUMNS, UNIT_BOX, Session, wait_for)

# Inside the output box, on its first line of text.
FIRST_LINE_Y = OUTPUT_BOX_TOP + 10
SAMPLE_LINES = 32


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
                time.sleep(0.5)
                self.assertIsNone(kelmora.process.poll(), f"the program ended after a {way}")
                sample_lines(kelmora.copy_focused())

    def test_a_drag_out_of_the_picture_leaves_the_window_answering(self):
        # Select a few cells of the first row, press on them and drag straight up into a box's
        # text band: the drop is Qt's to take or refuse, and afterwards keys and clicks work.
        for target in [INPUT_BOX, UNIT_BOX]:
            with self.subTest(target=target), Session() as (desktop, kelmora):
                kelmora.drag((8, FIRST_LINE_Y), (60, FIRST_LINE_Y))
                x = 30
                kelmora.drag((x, FIRST_LINE_Y), (x if target == INPUT_BOX else target.centre[0],
                                                 target.centre[1]), steps=12)
                time.sleep(0.5)
                kelmora.click_control(INPUT_BOX)
                kelmora.key("ctrl+a", "BackSpace")
                kelmora.type("W")
                kelmora.wait_canvas_ink()
                self.assertEqual(kelmora.copy_focused(), "W")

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
