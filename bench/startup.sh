#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Kelmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Start-up of the tool beside a bare Qt window, alternated run by run, in the C.UTF-8 and the
# zh_CN.UTF-8 locale, on a private Xvfb display and on a private weston (headless backend).
# Usage: bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?usage: bench/startup.sh BUILD_DIR [RUNS]}
runs=${2:-60}
locales=(C.UTF-8 zh_CN.UTF-8)

for wanted in "${locales[@]}"; do
  # locale -a spells "zh_CN.UTF-8" as "zh_CN.utf8".
  if ! locale -a | grep -qix "${wanted/UTF-8/utf8}"; then
    echo "startup.sh: the locale $wanted is not generated (./dev bench generates it)" >&2
    exit 1
  fi
done

runtime=$(mktemp -d)
chmod 700 "$runtime"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$runtime"
}
trap cleanup EXIT

# The first free display number from KELMORA_BENCH_DISPLAY (90 unless set) up.
display=${KELMORA_BENCH_DISPLAY:-90}
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)

# weston as the Wayland suite runs it, logging every request it receives: the probe reads the
# first frame's commit, with weston's own time stamp, from there.
cat >"$runtime/weston.ini" <<'EOF'
[core]
idle-time=0

[shell]
background-image=
panel-position=none
locking=false
animation=none
startup-animation=none
close-animation=none
focus-animation=none
EOF
socket=kelmora-bench-$$
: >"$runtime/weston.log"
XDG_RUNTIME_DIR="$runtime" WAYLAND_DEBUG=server weston --backend=headless-backend.so \
  --use-pixman --width=1024 --height=768 --socket="$socket" --config="$runtime/weston.ini" \
  >/dev/null 2>"$runtime/weston.log" &
pids+=($!)

for _ in $(seq 200); do
  [ -e "/tmp/.X11-unix/X$display" ] && [ -S "$runtime/$socket" ] && break
  sleep 0.05
done
[ -S "$runtime/$socket" ] || { echo "startup.sh: weston did not start" >&2; exit 1; }

# The locale as the program reads it, from LANG alone.
in_locale() {
  local locale=$1
  shift
  env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES -u LANGUAGE LANG="$locale" XDG_RUNTIME_DIR="$runtime" "$@"
}

tool=$build/app/kelmora
bare=$build/bench/kelmora_bare_window
probe=$build/bench/kelmora_startup_probe
for locale in "${locales[@]}"; do
  in_locale "$locale" env -u WAYLAND_DISPLAY DISPLAY=":$display" QT_QPA_PLATFORM=xcb \
    "$probe" x11 "x11 $locale" "$runs" "$tool" "$bare"
  in_locale "$locale" env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
    "$probe" wayland "wayland $locale" "$runs" "$tool" "$bare" "$runtime/weston.log"
done
