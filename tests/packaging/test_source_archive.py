# SPDX-FileCopyrightText: 2026 The Kelmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The licence check holds for the release tarball as a distribution unpacks and builds it: no
git, the build folder inside the tree, a debian/ folder beside the sources."""

import os
import shutil
import subprocess
import sys
import unittest
from pathlib import Path

SOURCE = Path(os.environ["KELMORA_SOURCE_DIR"])
ARCHIVE = Path(os.environ["KELMORA_ARCHIVE_DIR"])
REUSE_CHECK = Path(__file__).with_name("reuse_check.py")

# What a distribution's packaging adds to the unpacked tarball, none of it with an SPDX header.
DEBIAN_FILES = {
    "rules": "#!/usr/bin/make -f\n%:\n\tdh $@ --buildsystem=cmake+ninja\n",
    "control": "Source: kelmora\nMaintainer: Someone <someone@kelmora.invalid>\n",
    "source/format": "3.0 (quilt)\n",
}


def is_git_checkout(path):
    try:
        top = subprocess.run(["git", "-C", str(path), "rev-parse", "--show-toplevel"],
                             capture_output=True, text=True, check=False)
    except FileNotFoundError:
        return False
    return top.returncode == 0 and Path(top.stdout.strip()).resolve() == path.resolve()


def reuse_check(tree, build):
    result = subprocess.run([sys.executable, str(REUSE_CHECK), str(tree), str(build)],
                            capture_output=True, text=True, timeout=300, check=False)
    return result.returncode, result.stdout + result.stderr


class SourceArchiveTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not is_git_checkout(SOURCE):
            raise unittest.SkipTest(f"no git checkout at {SOURCE}, so no archive to make of it")
        cls.tree = ARCHIVE / "kelmora-1.0.0"
        cls.build = cls.tree / "build"
        shutil.rmtree(ARCHIVE, ignore_errors=True)
        cls.tree.mkdir(parents=True)
        archive = subprocess.Popen(["git", "-C", str(SOURCE), "archive", "HEAD"],
                                   stdout=subprocess.PIPE)
        subprocess.run(["tar", "-x", "-C", str(cls.tree)], stdin=archive.stdout, check=True)
        archive.stdout.close()
        if archive.wait() != 0:
            raise AssertionError("git archive failed")
        # The build folder as a user or a distribution makes it, inside the unpacked tree.
        subprocess.run(["cmake", "-S", str(cls.tree), "-B", str(cls.build), "-G", "Ninja",
                        "-DKELMORA_BUILD_TESTS=OFF", "-DKELMORA_BUILD_BENCH=OFF"],
                       check=True, capture_output=True, timeout=300)
        for name, text in DEBIAN_FILES.items():
            path = cls.tree / "debian" / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")

    def test_reuse_passes_on_the_project_files_of_the_tarball(self):
        # What reuse alone would trip over is there.
        self.assertFalse(is_git_checkout(self.tree))
        self.assertTrue((self.build / "CMakeCache.txt").is_file())
        status, report = reuse_check(self.tree, self.build)
        self.assertEqual(status, 0, report)
        self.assertIn("no git checkout", report)

    def test_reuse_still_lints_every_project_file_of_the_tarball(self):
        # A source file without a licence, next to the others: the check must not have skipped
        # the project's own folders along with the build and packaging folders.
        unlicensed = self.tree / "core" / "unlicensed.cpp"
        unlicensed.write_text("int unlicensed() { return 0; }\n", encoding="utf-8")
        self.addCleanup(unlicensed.unlink)
        status, report = reuse_check(self.tree, self.build)
        self.assertNotEqual(status, 0, report)
        self.assertIn("core/unlicensed.cpp", report)
        self.assertNotIn("CMakeCache.txt", report)
        self.assertNotIn("debian/rules", report)


if __name__ == "__main__":
    unittest.main()
