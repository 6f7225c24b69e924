# SPDX-FileCopyrightText: 2026 The Kelmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The picture pasted where people take it: a browser's rich-text editor, and a word processor.
What arrives must keep the picture's columns."""

import re
import unicodedata
import unittest

from destinations import Browser, Writer, column_errors, lines_by_position
from desktop_session import artifacts_dir
from screen import UNIT_BOX
from tool_driver import DEFAULT_UNIT, SCAN_ROWS, Session
from waiting import wait_for

TYPED = "Hi中国"
# The hint's "* ", a narrow and a wide unit, a right-to-left word, an emoji.
UNITS = [DEFAULT_UNIT, "#", "中", "שלום", "\U0001F600"]


def convert_and_copy(desktop, kelmora, unit):
    """Converts the typed text with unit; returns the picture as the clipboard then holds it."""
    if unit != DEFAULT_UNIT:
        kelmora.click_control(UNIT_BOX)
        kelmora.key("ctrl+a")
        kelmora.paste(unit)
    kelmora.convert_by_click()

    def converted():
        text = kelmora.copy_output()
        lines = text.replace("\r\n", "\n").rstrip("\n").split("\n")
        return lines if len(lines) == SCAN_ROWS and any(unit in line for line in lines) else None

    return wait_for(converted, f"the picture in {unit!r}")


class BrowserPasteTest(unittest.TestCase):
    def test_every_ink_character_stands_in_its_column(self):
        report = []
        with Session() as (desktop, kelmora):
            kelmora.paste(TYPED)
            kelmora.wait_canvas_ink()
            browser = Browser(desktop)
            desktop.activate(kelmora.window)
            for unit in UNITS:
                with self.subTest(unit=unit):
                    lines = convert_and_copy(desktop, kelmora, unit)
                    browser.evaluate("document.getElementById('editor').innerHTML = ''")
                    browser.paste()
                    count = sum(1 for line in lines for c in line if c != "\u2068" and c != "\u2069")
                    shown = lines_by_position(browser.pasted_characters(count))
                    self.assertEqual(len(shown), len(lines), browser.html()[:400])
                    errors = [e for s, t in zip(shown, lines) for e in column_errors(s, t, unit)]
                    pitch = next(c[3] for c in shown[0] if c[0] == " ")
                    glyph = max(c[3] for line in shown for c in line if c[0] in unit.strip())
                    report.append(f"{unit!r}: largest column error {max(errors):.1f} px over "
                                  f"{len(errors)} ink characters; a column {pitch:.2f} px, "
                                  f"the unit's widest letter {glyph:.2f} px")
                    desktop.activate(kelmora.window)
                    self.assertLessEqual(max(errors), 1.0, report[-1])
        (artifacts_dir() / "browser-paste-columns.txt").write_text("\n".join(report) + "\n")
        print("\n".join(report))


RTL_CELL_MARKS = re.compile("[\u2068\u2069]")
RTL_LETTER = re.compile("[\u0590-\u05ff\u0600-\u06ff]")
ISOLATED_RTL = re.compile("\u2068[\u0590-\u05ff\u0600-\u06ff]+\u2069")

# Faces installed here in which a full-width character is exactly two half-width ones, measured
# in their files: 512 and 1024 units, 500 and 1000.
COLUMN_FACES = {"WenQuanYi Zen Hei Mono", "Noto Sans Mono CJK SC"}


def face_for(character, piece):
    """The face a word processor's text piece sets a character in: its Western, Asian or
    complex-script face, by the character's script; the first of a list of names."""
    _, western, asian, complex_script = piece
    if unicodedata.east_asian_width(character) in ("W", "F"):
        name = asian
    elif unicodedata.bidirectional(character) in ("R", "AL"):
        name = complex_script
    else:
        name = western
    return name.split(";")[0]


class WriterPasteTest(unittest.TestCase):
    def test_the_pasted_lines_are_set_in_a_face_that_keeps_columns(self):
        # And a right-to-left cell reaches the document between isolate marks, which the word
        # processor's own bidi honours: without them its runs and the blanks between them would
        # read mirrored.
        with Session() as (desktop, kelmora):
            kelmora.paste(TYPED)
            kelmora.wait_canvas_ink()
            writer = Writer(desktop)
            for unit in [DEFAULT_UNIT, "中", "שלום"]:
                with self.subTest(unit=unit):
                    desktop.activate(kelmora.window)
                    lines = convert_and_copy(desktop, kelmora, unit)
                    writer.paste()
                    paragraphs = writer.pasted_paragraphs(len(lines))
                    desktop.save_screenshot(
                        "root", artifacts_dir() / f"writer-paste-{UNITS.index(unit)}.png",
                        frame=False)
                    texts = [p["text"].replace("\u00a0", " ") for p in paragraphs]
                    self.assertEqual([RTL_CELL_MARKS.sub("", t) for t in texts], lines)
                    if unit == "שלום":
                        loose = [t for t in texts if RTL_LETTER.search(ISOLATED_RTL.sub("", t))]
                        self.assertEqual(loose, [], "right-to-left letters outside an isolate")
                        continue
                    faces = {face_for(c, piece) for p in paragraphs for piece in p["pieces"]
                             for c in piece[0] if c != " "}
                    self.assertTrue(faces and faces <= COLUMN_FACES, f"set in {faces}")


if __name__ == "__main__":
    unittest.main()
