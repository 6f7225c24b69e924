# SPDX-FileCopyrightText: 2026 The Kelmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The start size and place under each window manager and at a fractional scale.

Every window manager frames, places and reports a new window in its own order; the window must
end up 640 x 480 with its frame, centred, in every launch, and the output box laid out for it."""

import unittest

from desktop_session import Desktop
from tool_driver import OUTER_SIZE, Kelmora, wait_output_box_fits
from waiting import holds_for, wait_for

SCREEN = (1280, 1024)

# window manager, QT_SCALE_FACTOR, launches, whether the output box's edge is read from a
# screenshot. The frame's height and the order of placing, framing and reporting differ between
# the window managers; the fractional scale is where Qt's own frame margins are rounded to whole
# logical pixels. Under xfwm4 a screenshot of the window reads as one colour, so its layout is
# not judged from one.
CASES = [
    ("openbox", "1", 2, True),
    ("openbox", "1.5", 3, False),
    ("fluxbox", "1", 4, True),
    # Qt handed fluxbox a negative base size at fractional scales, and fluxbox made the window
    # 65534 pixels square in most launches.
    ("fluxbox", "1.5", 3, False),
    ("xfwm4", "1", 2, False),
    ("mutter", "1", 4, True),
]

# How long a fitted window must stay as it is: a late frame or placement would move it.
SETTLE = 0.5


def expected(scale):
    """The outer size and the frame's place in device pixels, and how far each may be off: at a
    fractional scale a whole logical pixel is not a whole device pixel."""
    factor = float(scale)
    width, height = round(OUTER_SIZE[0] * factor), round(OUTER_SIZE[1] * factor)
    origin = ((SCREEN[0] - width) // 2, (SCREEN[1] - height) // 2)
    return (width, height), origin, 0 if factor.is_integer() else 1


def near(a, b, slack):
    return all(abs(x - y) <= slack for x, y in zip(a, b))


class StartPlaceTest(unittest.TestCase):
    def test_every_launch_opens_640_by_480_centred(self):
        for manager, scale, launches, layout_readable in CASES:
            size, origin, slack = expected(scale)
            for launch in range(1, launches + 1):
                with self.subTest(window_manager=manager, scale=scale, launch=launch), \
                        Desktop(SCREEN, window_manager=manager) as desktop:
                    kelmora = Kelmora(desktop, {"QT_SCALE_FACTOR": scale})

                    def fitted():
                        geometry = kelmora.geometry()
                        return near(geometry.outer_size, size, slack) and \
                            near(geometry.outer_origin, origin, slack)

                    def found():
                        geometry = kelmora.geometry()
                        return (f"launch {launch}: outer size {geometry.outer_size} at "
                                f"{geometry.outer_origin}, not {size} at {origin}: {geometry}")

                    wait_for(fitted, "the fitted start geometry", describe=found)
                    holds_for(fitted, "the fitted start geometry", SETTLE, describe=found)
                    if layout_readable:
                        # The layout must have run for the size the window has now.
                        wait_output_box_fits(kelmora, size[0])


# A laptop's 1366 x 768 screen at a scale where 640 x 480 does not fit: the window opens as large
# as fits, entirely on screen, title bar included, so that it can be reached and moved.
SMALL_SCREEN = (1366, 768)


class SmallScreenTest(unittest.TestCase):
    def test_the_window_opens_inside_a_screen_too_small_for_it(self):
        for scale in ("1.75", "2"):
            with self.subTest(scale=scale), Desktop(SMALL_SCREEN) as desktop:
                kelmora = Kelmora(desktop, {"QT_SCALE_FACTOR": scale})
                width = round(OUTER_SIZE[0] * float(scale))

                def inside():
                    geometry = kelmora.geometry()
                    (left, top), (outer_width, outer_height) = (geometry.outer_origin,
                                                                geometry.outer_size)
                    # Within a device pixel at the bottom: at a whole scale the inside is whole
                    # logical pixels, and openbox's frame adds an odd number of device pixels.
                    return (left >= 0 and top >= 0 and left + outer_width <= SMALL_SCREEN[0]
                            and top + outer_height <= SMALL_SCREEN[1] + 1
                            and abs(outer_width - width) <= 1
                            and outer_height >= SMALL_SCREEN[1] - 2) or None

                def found():
                    return f"scale {scale}: {kelmora.geometry()}"

                wait_for(inside, "the window to fit the screen", describe=found)
                holds_for(inside, "the window's fit on the screen", SETTLE, describe=found)


if __name__ == "__main__":
    unittest.main()
