# SPDX-FileCopyrightText: 2026 The Kelmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Where a magnifier and a screen reader's mouse review look: each character's rectangle, as the
boxes report it over AT-SPI, held against the glyphs on the screen."""

import json
import subprocess
import sys
import unittest
from pathlib import Path

from tool_driver import Session
from waiting import DEADLINE

ATSPI_CLIENT = Path(__file__).parent.parent / "wayland" / "atspi_client.py"
TOLERANCE = 2


class CharacterExtentsTest(unittest.TestCase):
    def extents(self, desktop, kelmora, name):
        result = subprocess.run([sys.executable, str(ATSPI_CLIENT), "extents",
                                 str(kelmora.process.pid), name],
                                env=desktop.env, capture_output=True, timeout=DEADLINE + 10)
        self.assertEqual(result.returncode, 0, result.stderr.decode(errors="replace"))
        return json.loads(result.stdout.decode())

    def check_box(self, desktop, kelmora, name, worst):
        """Every glyph's ink starts at its reported rectangle and is centred within it (give or
        take the tolerance), and a space's rectangle holds none: a rectangle half a column off would fail both. The texts
        checked set their glyphs apart with spaces."""
        found = self.extents(desktop, kelmora, name)
        image = desktop.screenshot("root")
        text, rects = found["text"], found["rects"]
        glyphs = 0
        for offset, character in enumerate(text):
            left, top, width, height = rects[offset]
            if character == "\n" or width <= 0:
                continue
            rows = range(top + 1, top + height - 1)
            if character.isspace():
                # A space between glyphs: its inner columns stay white.
                stray = [(x, y) for x in range(left + 1, left + width - 1) for y in rows
                         if image.luma(x, y) < 200]
                self.assertFalse(stray, f"{name}: ink in the space at {offset}, {rects[offset]}")
                continue
            glyphs += 1
            around = range(left - TOLERANCE - 1, left + width + TOLERANCE + 1)
            ink = [x for x in around for y in rows if image.luma(x, y) < 200]
            self.assertTrue(ink, f"{name}: no ink at {character!r}, reported at {rects[offset]}")
            # A glyph may overhang its advance to the right (the picture face's "#" does by three
            # pixels): where it starts, and its middle, are what place it.
            middle = (min(ink) + max(ink)) / 2
            error = max(abs(min(ink) - left), left - middle, middle - (left + width - 1), 0)
            worst[name] = max(worst.get(name, 0), error)
            self.assertLessEqual(error, TOLERANCE,
                                 f"{name}: {character!r} drawn at x {min(ink)}-{max(ink)}, "
                                 f"reported at {rects[offset]}")
            self.assertEqual(found["named"][offset], offset,
                             f"{name}: the middle of {character!r} names another offset")
        self.assertGreater(glyphs, 0, f"{name}: no glyph checked")

    def test_reported_rectangles_hold_the_glyphs(self):
        worst = {}
        with Session(environment={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}) as (desktop,
                                                                                 kelmora):
            kelmora.type("i     W     H")
            kelmora.key("Tab", "space")  # converts with the hint's "* ": its cells stand apart
            kelmora.key("Tab")
            kelmora.type("#   中")
            kelmora.key("Tab", "ctrl+Home")  # the output box, scrolled to its top
            self.check_box(desktop, kelmora, "输入文字", worst)
            self.check_box(desktop, kelmora, "基本单元", worst)
            self.check_box(desktop, kelmora, "文字画", worst)
        print("largest error per box (px):", worst)


if __name__ == "__main__":
    unittest.main()
