#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Kelmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Starts the tool where it cannot open its window and checks that it says what failed in one
# line on stderr, with Qt's own explanation on that line, and exits with status 255, without
# crashing or leaving a core file.
#
# Usage: start_failure_test.sh APP CASE [XCB_PLUGIN]
#   no_display          a display number that no server serves
#   no_wayland_socket   the Wayland platform with a socket name nobody listens on
#   missing_plugin      QT_QPA_PLATFORM names a platform plugin that does not exist
#   broken_plugin       the xcb plugin is there but cannot be loaded (a library it needs is gone)
# XCB_PLUGIN is Qt's xcb platform plugin; exit status 77 means the case could not be set up here.
set -uo pipefail
app=$1
case=$2
xcb_plugin=${3:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
# Let a crash write its core here, where it would be found.
ulimit -c unlimited 2>/dev/null || true

# Nothing of the caller's display or platform settings, so each case sets only its own.
start=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE
       -u QT_PLUGIN_PATH -u QT_QPA_PLATFORM_PLUGIN_PATH -u QT_DEBUG_PLUGINS
       XDG_RUNTIME_DIR="$work")
# What the line must name (an extended regular expression) and a piece of Qt's own words.
case $case in
  no_display)
    start+=(DISPLAY=:65000 "$app")
    cause='no usable display was found \(is DISPLAY or WAYLAND_DISPLAY set\?\)'
    qt_words='could not connect to display :65000'
    ;;
  no_wayland_socket)
    if [ ! -e "$(dirname "$xcb_plugin")/libqwayland-generic.so" ]; then
      echo "skipped: Qt's Wayland platform plugin (qt6-wayland) is not installed"
      exit 77
    fi
    start+=(QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=kelmora-nobody-listens "$app")
    cause='no usable display was found'
    qt_words='Failed to create wl_display'
    ;;
  missing_plugin)
    start+=(QT_QPA_PLATFORM=bogus "$app")
    cause='the Qt platform plugin "bogus" is not installed'
    qt_words='Available platform plugins are: .*xcb'
    ;;
  broken_plugin)
    # A copy of the program whose qt.conf points at a plugin folder of our own, holding the xcb
    # plugin with the name of a library it needs changed to one that does not exist.
    mkdir -p plugins/platforms
    cp "$app" ./kelmora
    printf '[Paths]\nPlugins=%s/plugins\n' "$work" >qt.conf
    perl -pe 's/libQt6XcbQpa\.so\.6/libQt6XcbQpX.so.6/' "$xcb_plugin" >plugins/platforms/libqxcb.so
    if ! grep -q 'libQt6XcbQpX\.so\.6' plugins/platforms/libqxcb.so; then
      echo "FAIL: could not break the copy of $xcb_plugin"
      exit 1
    fi
    # DISPLAY is set, but the plugin fails to load before it would look for the display.
    start+=(DISPLAY=:65000 QT_QPA_PLATFORM=xcb ./kelmora)
    cause='the Qt platform plugin "xcb" is installed but could not be loaded'
    qt_words='Could not load the Qt platform plugin "xcb"'
    ;;
  *)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac

"${start[@]}" >stdout 2>stderr
status=$?

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

[ "$status" -eq 255 ] || fail "exit status $status, expected 255"
# Bash reports death by signal N as 128 + N; 255 is none of those, anything else above 128 is.
if [ "$status" -gt 128 ] && [ "$status" -ne 255 ]; then
  fail "killed by signal $((status - 128))"
fi
lines=$(wc -l <stderr)
[ "$lines" -eq 1 ] || fail "$lines lines on stderr, expected exactly one"
[ "$(tail -c 1 stderr | od -An -c | tr -d ' ')" = '\n' ] || fail "the stderr line is not ended"
grep -qE "^kelmora: cannot open the main window: $cause" stderr ||
  fail "the stderr line does not begin by naming the cause: $cause"
grep -qE "; Qt says: .*$qt_words" stderr || fail "the stderr line leaves out Qt's own words: $qt_words"
[ ! -s stdout ] || fail "something was written to stdout"
cores=$(find . -maxdepth 1 -name 'core*' | wc -l)
[ "$cores" -eq 0 ] || fail "a core file was written"

echo "status: $status"
echo "stderr: $(cat stderr)"
echo "core pattern: $(cat /proc/sys/kernel/core_pattern 2>/dev/null || echo unknown)"
exit "$failed"
