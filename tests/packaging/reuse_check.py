# SPDX-FileCopyrightText: 2026 The Kelmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""`reuse lint` over the project's own files, wherever the source tree came from.

In a git checkout reuse asks git which files belong to the project. In a release tarball or a
distribution's unpacked source there is no git, and reuse would lint everything in the tree: a
build folder inside it, a distribution's debian/ folder. So the project's files are chosen here
(git's list in a checkout; otherwise the tree without build folders, packaging folders and what
.gitignore names) and copied to a scratch folder, where reuse sees nothing else.

Usage: reuse_check.py SOURCE_DIR [BUILD_DIR]
"""

import fnmatch
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

# Folders a distribution puts into an unpacked source: Debian's packaging and quilt's state.
PACKAGING_FOLDERS = ("debian", ".pc")


def git_files(source):
    """The files git counts as the project's (tracked, or new and not ignored), or None when
    source is not the top of a git checkout."""
    try:
        top = subprocess.run(["git", "-C", str(source), "rev-parse", "--show-toplevel"],
                             capture_output=True, text=True, check=False)
    except FileNotFoundError:  # no git installed, as in a distribution's build
        return None
    if top.returncode != 0 or Path(top.stdout.strip()).resolve() != source.resolve():
        return None
    listing = subprocess.run(["git", "-C", str(source), "ls-files", "-z", "--cached", "--others",
                              "--exclude-standard"], capture_output=True, check=True).stdout
    names = sorted({name for name in listing.decode().split("\0") if name})
    # A file deleted but not yet committed is no longer part of the tree.
    return [Path(name) for name in names if (source / name).is_file()]


def ignore_patterns(source):
    """.gitignore's patterns, for the plain forms the project's own file uses: `/name` is
    anchored at the top, `name/` matches folders only, anything else matches a name anywhere."""
    gitignore = source / ".gitignore"
    if not gitignore.is_file():
        return []
    patterns = []
    for line in gitignore.read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("!"):
            raise SystemExit(f"reuse_check: negated .gitignore pattern {line!r} is not handled")
        patterns.append((line.startswith("/"), line.endswith("/"), line.strip("/")))
    return patterns


def ignored(relative, is_dir, patterns):
    for anchored, dir_only, pattern in patterns:
        if dir_only and not is_dir:
            continue
        if anchored and len(relative.parts) > 1:
            continue
        if fnmatch.fnmatchcase(relative.name, pattern):
            return True
    return False


def tree_files(source, build_dirs):
    """Every file of an unpacked source tree that is the project's own."""
    patterns = ignore_patterns(source)
    skipped_dirs = {path.resolve() for path in build_dirs}
    files = []
    for folder, dirs, names in os.walk(source):
        folder = Path(folder)
        kept = []
        for name in sorted(dirs):
            path = folder / name
            relative = path.relative_to(source)
            if (name == ".git" or path.resolve() in skipped_dirs
                    or (folder == source and name in PACKAGING_FOLDERS)
                    # Any CMake build folder, whatever its name: a distribution's build runs in
                    # one of its own naming (obj-x86_64-linux-gnu, for one).
                    or (path / "CMakeCache.txt").is_file()
                    or ignored(relative, True, patterns)):
                continue
            kept.append(name)
        dirs[:] = kept
        for name in sorted(names):
            relative = (folder / name).relative_to(source)
            if name != ".git" and not ignored(relative, False, patterns):
                files.append(relative)
    return files


def project_files(source, build_dirs):
    files = git_files(source)
    if files is not None:
        print(f"reuse_check: {len(files)} files from git's list")
        return files
    files = tree_files(source, build_dirs)
    print(f"reuse_check: no git checkout at {source}; {len(files)} files from the tree")
    return files


def main(argv):
    if len(argv) not in (2, 3):
        raise SystemExit(__doc__)
    source = Path(argv[1]).resolve()
    build_dirs = [Path(argv[2])] if len(argv) == 3 else []
    with tempfile.TemporaryDirectory(prefix="kelmora-reuse-") as scratch:
        copy = Path(scratch) / "source"
        for relative in project_files(source, build_dirs):
            target = copy / relative
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(source / relative, target, follow_symlinks=False)
        # The copy has no git of its own; stop git from finding one above it (a scratch folder
        # may lie inside someone's checkout), which would make reuse skip the whole copy.
        env = dict(os.environ, GIT_CEILING_DIRECTORIES=str(scratch))
        return subprocess.run(["reuse", "--root", str(copy), "lint"], env=env,
                              check=False).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv))
