# SPDX-FileCopyrightText: 2026 The Kelmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The same typed text gives the same picture on every desktop: at any display scale, with any
desktop font named through the desktop's theme, and with the user's own font settings."""

import unittest

from screen import count_true
from tool_driver import DEFAULT_UNIT, Session, parse_picture

TEXTS = ("Hi中国", "abcdefg Kelmora")

# A user's fontconfig that turns hinting off and smoothing on for every font.
UNHINTED_FONTS_CONF = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="font">
    <edit name="hinting" mode="assign"><bool>false</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintnone</const></edit>
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
  </match>
</fontconfig>
"""


def gtk_font(name):
    """A desktop font as GTK's own settings name it, read by Qt's gtk3 theme."""
    return {".config/gtk-3.0/settings.ini": f"[Settings]\ngtk-font-name={name}\n"}


GTK3 = {"QT_QPA_PLATFORMTHEME": "gtk3"}

# (environment of the tool, files in the user's home)
DESKTOPS = {
    "scale 1.5": ({"QT_SCALE_FACTOR": "1.5"}, None),
    "scale 2": ({"QT_SCALE_FACTOR": "2"}, None),
    "font dpi 144": ({"QT_FONT_DPI": "144"}, None),
    "desktop font DejaVu Sans 10": (GTK3, gtk_font("DejaVu Sans 10")),
    "desktop font Sans 9": (GTK3, gtk_font("Sans 9")),
    "desktop font Noto Sans CJK SC 10": (GTK3, gtk_font("Noto Sans CJK SC 10")),
    "hinting off, smoothing on": (None, {".config/fontconfig/fonts.conf": UNHINTED_FONTS_CONF}),
    "hinting off at scale 2": ({"QT_SCALE_FACTOR": "2"},
                               {".config/fontconfig/fonts.conf": UNHINTED_FONTS_CONF}),
}


def pictures(environment=None, home_files=None):
    """The pictures of TEXTS, converted and copied out by keys alone, so that no click needs to
    know where a control stands at this scale."""
    found = []
    with Session(environment=environment, home_files=home_files) as (_, kelmora):
        for text in TEXTS:
            # The input box has the focus at start and gets it back after each round.
            kelmora.key("ctrl+a", "BackSpace")
            kelmora.paste(text)
            kelmora.key("Tab", "space", "Tab", "Tab")  # the button, the unit box, the output box
            found.append(parse_picture(kelmora.copy_focused(), DEFAULT_UNIT))
            kelmora.key("Tab")  # back to the input box
    return found


class DesktopsTest(unittest.TestCase):
    def test_the_picture_depends_on_the_typed_text_alone(self):
        reference = pictures()
        for picture in reference:
            self.assertGreater(count_true(picture), 0)
        for name, (environment, home_files) in DESKTOPS.items():
            with self.subTest(desktop=name):
                found = pictures(environment, home_files)
                for text, expected, picture in zip(TEXTS, reference, found):
                    differing = sum(a != b for row_a, row_b in zip(expected, picture)
                                    for a, b in zip(row_a, row_b))
                    self.assertEqual(differing, 0,
                                     f"{differing} of 750 cells of {text!r} differ on {name}")


if __name__ == "__main__":
    unittest.main()
