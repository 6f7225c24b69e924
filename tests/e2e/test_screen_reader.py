# SPDX-FileCopyrightText: 2026 The Kelmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A keyboard walk through the tool with the screen reader running, as a blind user makes it.

Every control must be heard when the focus reaches it, the unit box showing its hint included; a
conversion must be heard; the picture's lines must be readable; the copy must be confirmed."""

import unittest

from screen_reader import ScreenReader
from tool_driver import Session

INPUT = ("输入文字", "要画成文字画的文字")
BUTTON = ("开始转换", "push button")
UNIT = ("基本单元", "留空时写“* ”")
OUTPUT = ("文字画", "每行 50 格")


class ScreenReaderTest(unittest.TestCase):
    def test_a_keyboard_walk_is_heard_throughout(self):
        readers = []
        # Orca starts with the session, before the tool, which then offers its accessibility
        # tree because a screen reader runs.
        with Session(before_start=lambda desktop: readers.append(ScreenReader(desktop))) as (
                _, kelmora):
            reader = readers[0]
            try:
                self.walk(reader, kelmora)
            finally:
                print("transcript:", reader.keep_transcript("screen-reader-walk.txt"))

    def walk(self, reader, kelmora):
        # At start: where the typing goes. (Orca names the window first, unless the window was
        # active before Orca heard of it.)
        reader.step(lambda: None, INPUT)
        reader.step(lambda: kelmora.key("Tab"), BUTTON)
        # The unit box shows its hint: Tab into it must still name it and say what it is for.
        reader.step(lambda: kelmora.key("Tab"), UNIT)
        reader.step(lambda: kelmora.key("Tab"), OUTPUT)
        reader.step(lambda: kelmora.key("shift+Tab"), UNIT)
        reader.step(lambda: kelmora.key("shift+Tab"), BUTTON)
        reader.step(lambda: kelmora.key("shift+Tab"), INPUT)
        reader.step(lambda: kelmora.type("Hi"), ("H", "i"))
        reader.step(lambda: kelmora.key("Tab"), BUTTON)
        # Nothing on screen moves to where the reader is; the conversion must be said.
        reader.step(lambda: kelmora.key("space"), ("文字画已写入",))
        reader.step(lambda: kelmora.key("Tab"), UNIT)
        reader.step(lambda: kelmora.key("Tab"), OUTPUT)
        # Up from the end reads the picture's lines, from the last up into its ink.
        lines = []
        for _ in range(15):
            heard = reader.step(lambda: kelmora.key("Up"), settle=0.3)
            lines.extend(heard)
            if any("*" in line for line in heard):
                break
        self.assertTrue(any("* " in line for line in lines), f"no line of ink was read: {lines}")
        # Orca words a selection only when it heard the keys before the box's selection: that
        # race is Orca's. The copy itself must hold the picture.
        self.assertIn("* ", kelmora.copy_focused())
        kelmora.key("Escape")
        self.assertEqual(kelmora.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
