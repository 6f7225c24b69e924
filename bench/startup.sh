#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Kelmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Start-up of the tool beside a bare Qt window, alternated run by run, in the C.UTF-8 and the
# zh_CN.UTF-8 locale, on a private Xvfb display and on a private weston (headless backend); then,
# on the Xvfb display, the instructions each program's main thread executes up to its first map,
# counted by callgrind, which the load of the machine does not move.
# Usage: bench/startup.sh BUILD_DIR [RUNS] [COUNTED_PAIRS]
set -euo pipefail
build=${1:?usage: bench/startup.sh BUILD_DIR [RUNS] [COUNTED_PAIRS]}
runs=${2:-60}
counted_pairs=${3:-3}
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

# With two cores or more, the display servers run on the first and the programs on the second:
# neither then waits for the other's core, and a program's caches hold its own work alone.
server_core=()
program_core=()
if [ "$(nproc)" -ge 2 ]; then
  server_core=(taskset -c 0)
  program_core=(taskset -c 1)
fi

# The first free display number from KELMORA_BENCH_DISPLAY (90 unless set) up.
display=${KELMORA_BENCH_DISPLAY:-90}
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
"${server_core[@]}" Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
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
XDG_RUNTIME_DIR="$runtime" WAYLAND_DEBUG=server "${server_core[@]}" weston \
  --backend=headless-backend.so --use-pixman --width=1024 --height=768 --socket="$socket" \
  --config="$runtime/weston.ini" >/dev/null 2>"$runtime/weston.log" &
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
    "${program_core[@]}" "$probe" x11 "x11 $locale" "$runs" "$tool" "$bare"
  in_locale "$locale" env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
    "${program_core[@]}" "$probe" wayland "wayland $locale" "$runs" "$tool" "$bare" \
    "$runtime/weston.log"
done

# The instructions of the main thread from exec to its first xcb_map_window (callgrind dumps its
# count just before that call); the program is then ended. Other threads (Qt's X event reader,
# D-Bus) run a few hundred thousand instructions in a whole run, alike in both programs.
instructions_to_map() {
  local locale=$1 program=$2
  local out=$runtime/callgrind-$RANDOM
  in_locale "$locale" env -u WAYLAND_DISPLAY DISPLAY=":$display" QT_QPA_PLATFORM=xcb \
    valgrind --tool=callgrind --separate-threads=yes --dump-before=xcb_map_window \
    --callgrind-out-file="$out.%p" "$program" >/dev/null 2>&1 &
  local counted=$!
  local dump=""
  for _ in $(seq 1200); do
    dump=$(compgen -G "$out.*.1-01" || true)
    [ -n "$dump" ] && break
    sleep 0.05
  done
  # The dump is complete once callgrind has gone on to the map.
  sleep 0.5
  kill "$counted" 2>/dev/null || true
  wait "$counted" 2>/dev/null || true
  if [ -z "$dump" ]; then
    echo "startup.sh: $program mapped no window under callgrind" >&2
    exit 1
  fi
  awk '/^summary:/ { print $2 }' "$dump"
  rm -f "$out".*
}

if ! command -v valgrind >/dev/null; then
  echo "startup.sh: valgrind is not installed; no instruction counts (./dev bench installs it)" >&2
  exit 0
fi
for locale in "${locales[@]}"; do
  ratios=()
  for pair in $(seq "$counted_pairs"); do
    tool_count=$(instructions_to_map "$locale" "$tool")
    bare_count=$(instructions_to_map "$locale" "$bare")
    echo "x11 $locale counted pair $pair  tool $tool_count  bare $bare_count instructions"
    ratios+=("$(awk -v t="$tool_count" -v b="$bare_count" 'BEGIN { printf "%.5f", t / b }')")
  done
  # The median of the pairs' ratios, and how far the farthest pair lies from it.
  printf '%s\n' "${ratios[@]}" | sort -g | awk -v label="x11 $locale" '
    { ratio[NR] = $1 }
    END {
      median = NR % 2 ? ratio[(NR + 1) / 2] : (ratio[NR / 2] + ratio[NR / 2 + 1]) / 2
      spread = 0
      for (i = 1; i <= NR; ++i) {
        away = ratio[i] > median ? ratio[i] - median : median - ratio[i]
        if (away > spread) spread = away
      }
      printf "ratio startup-instructions %s %.3f ±%.3f\n", label, median, spread
    }'
done
