# SPDX-FileCopyrightText: 2026 The Kelmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The boxes under real input-method frameworks, fcitx5 and ibus, each with its pinyin engine.

Every session starts the framework's daemon itself, on the session's display and bus, in a
zh_CN.UTF-8 locale (built into a private folder where the machine has none), and waits until
it answers before the tool starts. Keys go to the tool through XTEST as elsewhere; the
framework turns them into compositions and commits."""

import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from screen import (OUTPUT_BOX_TOP, UNIT_BOX, Rect, box_shows_focus, box_text_look, is_ink,
                    offsets_matching)
from tool_driver import DEFAULT_UNIT, HINT, Session, focus_by_tab, parse_picture
from waiting import wait_for

LOCALE = "zh_CN.UTF-8"
PINYIN = "ren"
# Pixels in a row: longer than any stroke of "ren" at the output box's size, shorter than the
# composition's marking under or behind it.
MARK_RUN = 7
# The first line of the output box once the box is emptied, right of and below its frame: wide
# enough for a short composition and its marking.
OUTPUT_FIRST_LINE = Rect(10, OUTPUT_BOX_TOP + 3, 200, 24)

_locale_dir = None


def setUpModule():
    """Builds the zh_CN.UTF-8 locale into a private folder unless the machine has it."""
    global _locale_dir
    listed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    if "zh_CN.utf8" in listed:
        return
    _locale_dir = tempfile.mkdtemp(prefix="kelmora-e2e-locale-")
    # localedef warns of the locale's own oddities yet writes it; what counts is the folder.
    subprocess.run(["localedef", "-i", "zh_CN", "-f", "UTF-8", f"{_locale_dir}/{LOCALE}"],
                   capture_output=True, timeout=120)
    if not (Path(_locale_dir) / LOCALE / "LC_CTYPE").is_file():
        raise RuntimeError(f"localedef did not build {LOCALE}")


def tearDownModule():
    if _locale_dir:
        shutil.rmtree(_locale_dir, ignore_errors=True)


def locale_environment():
    env = {"LANG": LOCALE, "LC_ALL": LOCALE}
    if _locale_dir:
        env["LOCPATH"] = _locale_dir
    return env


class Fcitx5:
    name = "fcitx5"
    # One group holding the keyboard and pinyin; the keyboard is the inactive state, pinyin the
    # active one, which fcitx5-remote -o switches to.
    home_files = {
        ".config/fcitx5/profile": "\n".join([
            "[Groups/0]", "Name=Default", "Default Layout=us", "DefaultIM=pinyin", "",
            "[Groups/0/Items/0]", "Name=keyboard-us", "Layout=", "",
            "[Groups/0/Items/1]", "Name=pinyin", "Layout=", "",
            "[GroupOrder]", "0=Default", ""]),
        # The pinyin engine looks nothing up on the network.
        ".config/fcitx5/conf/pinyin.conf": "CloudPinyinEnabled=False\n",
    }
    # No panel, whose candidate window would lie over the boxes in screenshots, and nothing
    # that watches the clipboard the suite copies through or plays another framework.
    disabled = ("classicui,kimpanel,notificationitem,notifications,clipboard,ibusfrontend,"
                "fcitx4frontend,wayland,waylandim")

    def tool_environment(self):
        return {**locale_environment(), "QT_IM_MODULE": "fcitx", "XMODIFIERS": "@im=fcitx"}

    def start(self, desktop):
        env = {**desktop.env, **self.tool_environment()}
        daemon = desktop.spawn(["fcitx5", "--replace", f"--disable={self.disabled}"],
                               log="fcitx5", group=True, env=env)

        def answers():
            if daemon.poll() is not None:
                raise AssertionError(f"fcitx5 ended with status {daemon.returncode}")
            # fcitx5-remote prints 0 when nothing answers too: ask the bus for fcitx5's name.
            return "boolean true" in desktop.run(
                "dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                "org.freedesktop.DBus.NameHasOwner", "string:org.fcitx.Fcitx5", check=False)
        wait_for(answers, "fcitx5 to take its name on the session bus")

    def switch_on(self, desktop):
        """Turns pinyin on for the focused box, as the trigger key would."""
        def on():
            desktop.run("fcitx5-remote", "-o", check=False)
            return desktop.run("fcitx5-remote", check=False).strip() == "2"
        wait_for(on, "fcitx5 to switch pinyin on for the tool")


class Ibus:
    name = "ibus"
    home_files = {}

    def tool_environment(self):
        return {**locale_environment(), "QT_IM_MODULE": "ibus", "XMODIFIERS": "@im=ibus"}

    def start(self, desktop):
        env = {**desktop.env, **self.tool_environment()}
        daemon = desktop.spawn(["ibus-daemon", "--xim", "--replace", "--panel", "disable"],
                               log="ibus", group=True, env=env)

        def answers():
            if daemon.poll() is not None:
                raise AssertionError(f"ibus-daemon ended with status {daemon.returncode}")
            # Until the daemon is up and has read its components, this fails. Its status is
            # no guide: it is 1 on a session bus even when the engine was set.
            desktop.run("ibus", "engine", "libpinyin", check=False, timeout=30)
            return desktop.run("ibus", "engine", check=False).strip() == "libpinyin"
        wait_for(answers, "ibus-daemon to take the libpinyin engine", deadline=60)

    def switch_on(self, desktop):
        # ibus keeps one engine for every input context: libpinyin was set at the start.
        wait_for(lambda: desktop.run("ibus", "engine", check=False).strip() == "libpinyin",
                 "ibus to report the libpinyin engine")


FRAMEWORKS = [Fcitx5(), Ibus()]

def framework_session(framework):
    return Session(environment=framework.tool_environment(), home_files=framework.home_files,
                   before_start=framework.start)


def longest_run(rows):
    """The longest horizontal run of set cells."""
    longest = 0
    for row in rows:
        run = 0
        for cell in row:
            run = run + 1 if cell else 0
            longest = max(longest, run)
    return longest


def composition_marks(composing, committed):
    """The longest horizontal run of pixels inked only while composing, and, for the record, the
    longest run of ink in the line once committed.

    fcitx5 has the composition highlighted, a filled band; ibus-libpinyin shows its first
    candidate instead of the letters, underlined. Either is a run of ink that plain letters,
    whose strokes are short, do not have."""
    a = composing.grid(OUTPUT_FIRST_LINE, is_ink)
    b = committed.grid(OUTPUT_FIRST_LINE, is_ink)
    only_composing = [[ink_a and not ink_b for ink_a, ink_b in zip(row_a, row_b)]
                      for row_a, row_b in zip(a, b)]
    return longest_run(only_composing), longest_run(b)


class InputMethodsTest(unittest.TestCase):
    def test_a_commit_into_the_input_box_reaches_the_preview(self):
        for framework in FRAMEWORKS:
            with self.subTest(framework=framework.name), \
                    framework_session(framework) as (desktop, kelmora):
                framework.switch_on(desktop)
                kelmora.type("zhong")
                kelmora.key("space")
                kelmora.wait_canvas_ink()
                self.assertEqual(kelmora.copy_focused(), "中")

    def test_a_composition_cut_short_in_the_unit_box_is_the_users_text_or_nothing(self):
        for framework in FRAMEWORKS:
            with self.subTest(framework=framework.name), \
                    framework_session(framework) as (desktop, kelmora):
                # The hint alone, as the box shows it unfocused: what it must look like again if
                # nothing was committed.
                kelmora.wait_unit_box_look("grey")
                hint = kelmora.shot().region(UNIT_BOX)
                # Pasted: typed letters would go to the engine, which takes them for pinyin.
                kelmora.paste("Hi")
                canvas = kelmora.wait_canvas_ink()
                focus_by_tab(kelmora, "unit")
                framework.switch_on(desktop)
                kelmora.type(PINYIN)
                # The composition shows in the box, which holds no text yet.
                kelmora.wait_unit_box_look("black")
                # fcitx5's Qt module commits the cut-short composition after the box has lost
                # the focus; ibus commits it just before.
                other = desktop.open_other_window()
                desktop.activate(other)
                # Qt acts on its window losing the focus a little later than the window manager
                # reports it; a window that is back before then never lost the focus, and its
                # composition was never cut short.
                kelmora.wait_box_focus(UNIT_BOX, False, "the tool to see its window lose the focus")
                desktop.activate(kelmora.window)
                # The Tab must reach the box, not a window that Qt still takes for inactive.
                kelmora.wait_box_focus(UNIT_BOX, True, "the unit box to have the focus again")
                kelmora.key("Tab")  # leave the box, so that the hint may show
                left = wait_for(
                    lambda: (lambda shot: shot if not box_shows_focus(shot, UNIT_BOX) and
                             box_text_look(shot, UNIT_BOX) != "empty" else None)(kelmora.shot()),
                    "the unit box, left, to show text or the hint")
                look = box_text_look(left, UNIT_BOX)
                unit = DEFAULT_UNIT
                if look == "black":
                    kelmora.key("shift+Tab")
                    kelmora.wait_box_focus(UNIT_BOX, True, "the unit box to have the focus for the copy")
                    unit = kelmora.copy_focused()
                    self.assertNotIn(HINT, unit)
                    # What the framework committed: the letters typed, or the first candidate.
                    self.assertTrue(unit == PINYIN or (len(unit) == 1 and unit >= "\u4e00"),
                                    f"the unit box holds {unit!r}")
                else:
                    # Grey is for the hint alone: not with letters, nor the letters in grey.
                    self.assertTrue(left.region(UNIT_BOX) == hint,
                                    "the unit box shows grey text that is not the hint alone")
                print(f"{framework.name}: the cut-short composition left {look} {unit!r}")
                kelmora.convert_by_click()
                picture = parse_picture(kelmora.copy_output(), unit)
                self.assertTrue(offsets_matching(picture, canvas))

    def test_a_composition_in_the_output_box_is_marked(self):
        for framework in FRAMEWORKS:
            with self.subTest(framework=framework.name), \
                    framework_session(framework) as (desktop, kelmora):
                kelmora.click(60, OUTPUT_BOX_TOP + 30)
                kelmora.key("ctrl+a", "BackSpace")
                framework.switch_on(desktop)
                kelmora.type(PINYIN)
                composing = wait_for(
                    lambda: (lambda shot: shot if any(any(row) for row in shot.grid(
                        OUTPUT_FIRST_LINE.inset(2), is_ink)) else None)(kelmora.shot()),
                    "the composition to show in the output box")
                # Return commits the letters as typed: the same text, no longer composed.
                kelmora.key("Return")
                self.assertEqual(kelmora.copy_focused(), PINYIN)
                kelmora.key("End")  # no selection, the caret after the text
                committed = kelmora.shot()
                marks, plain = composition_marks(composing, committed)
                print(f"{framework.name}: a run of {marks} pixels marks the composition; "
                      f"the committed letters' longest run is {plain}")
                self.assertGreaterEqual(marks, MARK_RUN,
                                        "nothing underlines or highlights the composition")


if __name__ == "__main__":
    unittest.main()
