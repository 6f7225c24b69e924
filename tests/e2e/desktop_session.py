# SPDX-FileCopyrightText: 2026 The Kelmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A private desktop session for one test: its own Xvfb, window manager and session bus, in a
fresh home with a clean environment, so no test sees another's windows, focus, clipboard or bus,
and nothing a session starts outlives it."""

import contextlib
import os
import signal
import subprocess
import tempfile
import time
from pathlib import Path

from screen import Image
from waiting import DEADLINE, POLL, read_reported_line, wait_for


def installed_prefix():
    prefix = Path(os.environ.get("KELMORA_E2E_PREFIX", ""))
    binary = prefix / "bin" / "kelmora"
    if not binary.is_file():
        raise RuntimeError(f"no installed kelmora at {binary}: set KELMORA_E2E_PREFIX to an install prefix")
    return prefix


def artifacts_dir():
    path = Path(os.environ.get("KELMORA_E2E_ARTIFACTS", tempfile.gettempdir()))
    path.mkdir(parents=True, exist_ok=True)
    return path


def clean_environment(home, runtime_dir, prefix):
    """What a desktop session hands a program, with nothing of the developer's own."""
    env = {
        key: value
        for key, value in os.environ.items()
        if not key.startswith(("QT_", "XDG_", "WAYLAND_", "DISPLAY", "KELMORA_", "DBUS_"))
    }
    env.update(
        HOME=str(home),
        XDG_RUNTIME_DIR=str(runtime_dir),
        XDG_CONFIG_HOME=str(home / ".config"),
        XDG_CACHE_HOME=str(home / ".cache"),
        XDG_DATA_HOME=str(home / ".local/share"),
        XDG_DATA_DIRS=f"{prefix / 'share'}:/usr/local/share:/usr/share",
        PATH=f"{prefix / 'bin'}:{os.environ.get('PATH', '/usr/bin:/bin')}",
        LANG="C.UTF-8",
        LC_ALL="C.UTF-8",
    )
    return env


def start_session_bus(stack, env, cwd, log):
    """Starts a private session bus for a desktop; returns its address.

    Without one, every program the session starts that looks for a session bus (Qt's
    accessibility and theme code, among others) autolaunches a bus of its own through
    dbus-launch, which outlives the session. The bus leads a process group of its own, so it and
    what it starts on demand (the accessibility bus and registry) end together when the stack
    closes."""
    read_end, write_end = os.pipe()
    try:
        bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--print-address={write_end}"],
            env=env, pass_fds=(write_end,), start_new_session=True, cwd=cwd,
            stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
    except BaseException:
        os.close(read_end)
        raise
    finally:
        os.close(write_end)
    stack.callback(end_process_group, bus)
    return read_reported_line(read_end, "the session bus did not report its address")


def processes_with_environment(entry):
    """The ids of the processes whose environment holds entry ("NAME=value")."""
    wanted = entry.encode()
    found = []
    for proc in Path("/proc").iterdir():
        if not proc.name.isdigit():
            continue
        try:
            environment = (proc / "environ").read_bytes().split(b"\0")
        except OSError:  # ended meanwhile, or not ours to read
            continue
        if wanted in environment:
            found.append(int(proc.name))
    return found


# How each window manager is started in a session of its own: no session manager, no compositor.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "fluxbox": ["fluxbox"],
    "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
    "mutter": ["mutter", "--x11", "--replace", "--sm-disable"],
    "icewm": ["icewm"],
    "kwin_x11": ["kwin_x11", "--replace"],
}

# What a window manager needs in a fresh home to start as on a set-up desktop. fluxbox's default
# style sets a wallpaper through a helper that fails on a bare X server and says so in a window
# of its own, which then takes the focus from the window under test.
WINDOW_MANAGER_HOME_FILES = {
    "fluxbox": {".fluxbox/overlay": "background: none\n"},
}


class Desktop:
    """A private X server with a window manager, and the tools that drive it.

    window_manager names one of WINDOW_MANAGERS (True: openbox). With window_manager=False the
    screen starts bare, as a session that starts programs before its window manager;
    start_window_manager() brings openbox in later."""

    def __init__(self, screen=(1280, 1024), window_manager=True, home_files=None):
        self.screen = screen
        self.window_manager = window_manager
        # Files of the user's own settings, by path below the home folder.
        self.home_files = home_files or {}
        self.window_manager_name = window_manager if isinstance(window_manager, str) else "openbox"
        if self.window_manager_name not in WINDOW_MANAGERS:
            raise ValueError(f"no window manager named {window_manager!r}")
        if window_manager:
            self.home_files = {**WINDOW_MANAGER_HOME_FILES.get(self.window_manager_name, {}),
                               **self.home_files}
        self._stack = contextlib.ExitStack()
        self.prefix = installed_prefix()

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self._stack.close()
            raise
        return self

    def __exit__(self, *exc):
        self._stack.close()
        return False

    def _start(self):
        self.tmp = Path(self._stack.enter_context(tempfile.TemporaryDirectory(prefix="kelmora-e2e-")))
        home = self.tmp / "home"
        runtime = self.tmp / "runtime"
        home.mkdir()
        for relative, text in self.home_files.items():
            (home / relative).parent.mkdir(parents=True, exist_ok=True)
            (home / relative).write_text(text, encoding="utf-8")
        runtime.mkdir(mode=0o700)
        self.env = clean_environment(home, runtime, self.prefix)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = start_session_bus(
            self._stack, self.env, self.tmp,
            self._stack.enter_context(open(self.tmp / "dbus.log", "ab")))
        self.display = self._start_xvfb()
        self.env["DISPLAY"] = self.display
        if self.window_manager:
            self.start_window_manager()

    def start_window_manager(self):
        name = self.window_manager_name
        self.spawn(WINDOW_MANAGERS[name], log=name)
        wait_for(self._window_manager_running, f"{name} to manage the screen")

    def _start_xvfb(self):
        # Xvfb picks a free display number itself and writes it to the descriptor.
        read_end, write_end = os.pipe()
        width, height = self.screen
        self.spawn(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset", "-fp", "built-ins"],
            log="xvfb", pass_fds=(write_end,), env=os.environ.copy(),
        )
        os.close(write_end)
        return ":" + read_reported_line(read_end, "Xvfb did not report a display number")

    def spawn(self, argv, log=None, group=False, **options):
        """Starts a process that is ended, by its own id, when the session closes. With group, it
        leads a process group of its own, and everything it started in that group is ended and
        waited for too: an input-method daemon's engines write into the session's home as they
        end, after the daemon itself."""
        out = subprocess.DEVNULL
        if log:
            out = self._stack.enter_context(open(self.tmp / f"{log}.log", "ab"))
        options.setdefault("env", self.env)
        options.setdefault("stdin", subprocess.DEVNULL)
        process = subprocess.Popen(argv, stdout=out, stderr=out, cwd=self.tmp,
                                   start_new_session=group, **options)
        self._stack.callback(end_process_group if group else end_process, process)
        return process

    def run(self, *argv, check=True, input=None, timeout=DEADLINE):
        result = subprocess.run(argv, env=self.env, capture_output=True, input=input,
                                timeout=timeout, cwd=self.tmp)
        if check and result.returncode != 0:
            raise AssertionError(f"{' '.join(argv)} failed: {result.stderr.decode(errors='replace')}")
        return result.stdout.decode(errors="replace")

    def xdotool(self, *args):
        return self.run("xdotool", *map(str, args))

    def _window_manager_running(self):
        out = self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False)
        return "window id #" in out

    def active_window(self):
        out = self.run("xprop", "-root", "_NET_ACTIVE_WINDOW", check=False)
        return int(out.rsplit("#", 1)[1].split(",")[0], 16) if "#" in out else None

    def wait_active(self, window, what):
        wait_for(lambda: self.active_window() == window, what)

    def activate(self, window):
        self.xdotool("windowactivate", "--sync", window)
        self.wait_active(window, f"window {window:#x} to become active")

    def find_window(self, process, name):
        """The first visible window of the process whose title is name, once mapped."""
        def search():
            if process.poll() is not None:
                raise AssertionError(f"the program ended with status {process.returncode} before its window showed")
            out = self.run("xdotool", "search", "--onlyvisible", "--pid", str(process.pid),
                           "--name", f"^{name}$", check=False)
            return int(out.split()[0]) if out.split() else None
        return wait_for(search, f"a window titled {name!r}")

    # Clipboard ---------------------------------------------------------------------------

    def set_clipboard(self, text, selection="clipboard"):
        """Puts text on the clipboard, or with selection="primary" on the primary selection
        that a middle-button press pastes."""
        # xclip keeps serving the selection until someone else takes it, then ends by itself.
        owner = self.spawn(["xclip", "-quiet", "-selection", selection, "-i"], log="xclip",
                           stdin=subprocess.PIPE)
        owner.stdin.write(text.encode())
        owner.stdin.close()
        wait_for(lambda: self.clipboard(selection) == text, f"the {selection} selection to hold {text!r}")

    def clipboard(self, selection="clipboard"):
        result = subprocess.run(["xclip", "-o", "-selection", selection], env=self.env,
                                capture_output=True, timeout=DEADLINE)
        return result.stdout.decode() if result.returncode == 0 else None

    # Other windows -----------------------------------------------------------------------

    def open_other_window(self):
        """A second X client, for switching away from the tool and back."""
        process = self.spawn(["xmessage", "-geometry", "+0+0", "another window"], log="xmessage")
        return self.find_window(process, "xmessage")

    def screenshot(self, window, frame=False):
        argv = ["import", "-window", str(window)] + (["-frame"] if frame else [])
        return Image(subprocess.run(argv + ["-depth", "8", "ppm:-"], env=self.env,
                                    capture_output=True, timeout=DEADLINE, check=True).stdout)

    def save_screenshot(self, window, path, frame=True):
        argv = ["import", "-window", str(window)] + (["-frame"] if frame else []) + [str(path)]
        self.run(*argv)


def end_process(process):
    """Asks a process to end, and kills it if it has not within five seconds."""
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def living_group_members(group):
    """The ids of the processes of a process group that have not ended (zombies left out)."""
    found = []
    for proc in Path("/proc").iterdir():
        if not proc.name.isdigit():
            continue
        try:
            # The state and the group follow the command name, which may hold spaces.
            fields = (proc / "stat").read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[2]) == group and fields[0] != "Z":
            found.append(int(proc.name))
    return found


def end_process_group(process):
    """Ends a process that leads its own group, and whatever it started in that group, and waits
    for all of it: a service the bus started (xfwm4's settings daemon) writes into the session's
    home as it ends, and must be done before that home is removed."""
    with contextlib.suppress(ProcessLookupError):
        os.killpg(process.pid, signal.SIGTERM)
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        with contextlib.suppress(ProcessLookupError):
            os.killpg(process.pid, signal.SIGKILL)
        process.wait()
    deadline = time.monotonic() + 5
    while living_group_members(process.pid) and time.monotonic() < deadline:
        time.sleep(POLL)
    with contextlib.suppress(ProcessLookupError):
        os.killpg(process.pid, signal.SIGKILL)
