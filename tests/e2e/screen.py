# SPDX-FileCopyrightText: 2026 The Kelmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Reading what the screen shows: where the form puts the controls, screenshots as pixels, and
what the pixels say (ink, a box's text colour, the focus frame, the output box's edge)."""

from dataclasses import dataclass


@dataclass(frozen=True)
class Rect:
    left: int
    top: int
    width: int
    height: int

    @property
    def centre(self):
        return (self.left + self.width // 2, self.top + self.height // 2)

    def inset(self, by):
        return Rect(self.left + by, self.top + by, self.width - 2 * by, self.height - 2 * by)


# Where the form puts the controls, in client coordinates. The output box's size follows the
# window, so only its top-left part, which is always on screen, is named here.
INPUT_BOX = Rect(8, 16, 240, 50)
CONVERT_BUTTON = Rect(272, 16, 104, 50)
UNIT_BOX = Rect(400, 16, 120, 50)
CANVAS = Rect(536, 16, 88, 50)
OUTPUT_BOX_TOP = 80


class Image:
    """An RGB screenshot, read from the PPM that ImageMagick writes."""

    def __init__(self, ppm):
        magic, size, maxval, pixels = ppm.split(b"\n", 3)
        if magic != b"P6" or maxval != b"255":
            raise ValueError("expected an 8-bit binary PPM")
        self.width, self.height = map(int, size.split())
        self.pixels = pixels[: self.width * self.height * 3]

    def rgb(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i : i + 3])

    def luma(self, x, y):
        r, g, b = self.rgb(x, y)
        return (299 * r + 587 * g + 114 * b) // 1000

    def grid(self, rect, predicate):
        return [
            [predicate(self.rgb(x, y)) for x in range(rect.left, rect.left + rect.width)]
            for y in range(rect.top, rect.top + rect.height)
        ]

    def region(self, rect):
        return [
            self.pixels[(y * self.width + rect.left) * 3 : (y * self.width + rect.left + rect.width) * 3]
            for y in range(rect.top, rect.top + rect.height)
        ]


def is_ink(rgb):
    return rgb != (255, 255, 255)


def count_true(grid):
    return sum(sum(1 for cell in row if cell) for row in grid)


def box_text_look(image, box):
    """How a single-line box's text looks: 'empty' (at most a caret), 'grey' or 'black'.

    Only meaningful for the colour while the box is not focused, when no caret is drawn."""
    inner = box.inset(4)
    text = [
        (x, image.luma(x, y))
        for y in range(inner.top, inner.top + inner.height)
        for x in range(inner.left, inner.left + inner.width)
        if image.luma(x, y) < 235
    ]
    columns = {x for x, _ in text}
    if not columns or max(columns) - min(columns) < 2:
        return "empty"
    return "black" if min(luma for _, luma in text) < 100 else "grey"


def box_shows_focus(image, box):
    """Whether the box's frame is drawn in the focus colour, which Qt does only while the box has
    the focus and its window is active as Qt itself sees it; the window manager's word on the
    active window may be ahead of that."""
    return any(max(rgb) - min(rgb) > 60
               for y in range(box.top, box.top + 3)
               for rgb in (image.rgb(x, y) for x in range(box.left + 4, box.left + box.width - 4)))


def output_box_right_edge(image, row=OUTPUT_BOX_TOP + 40):
    """The last column of the output box's frame: right of it lies the window's background."""
    background = image.rgb(image.width - 1, row)
    x = image.width - 1
    while x > 0 and image.rgb(x, row) == background:
        x -= 1
    return x


def offsets_matching(picture, canvas_ink):
    """The offsets at which the picture's ink is exactly the canvas's ink as shown on screen."""
    found = []
    for dy in range(len(canvas_ink) - len(picture) + 1):
        for dx in range(len(canvas_ink[0]) - len(picture[0]) + 1):
            if all(
                canvas_ink[dy + r][dx : dx + len(row)] == row for r, row in enumerate(picture)
            ):
                found.append((dx, dy))
    return found
