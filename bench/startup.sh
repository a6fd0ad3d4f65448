#!/usr/bin/env bash
# Start-up benchmark: the time from process start until the main window is shown (mapped
# and viewable on the X display), median of several runs, beside the same time for a bare
# Qt window that creates the same HTML viewer (bench_barewindow), and their ratio.
#
# Usage: bench/startup.sh [build folder]     (default: build/ of the repository)
#   RUNS=n        runs per program (default 7), after one warm-up run each
#   TV_BIN=path   take this program binary instead of the build folder's
# Needs Xvfb and xwininfo (packages xvfb, x11-utils). Runs on a private X display with a
# private HOME, so the user's settings and data are not touched.
#
# The program's splash screen waits 1000 ms by design before it creates the main window;
# the second ratio leaves that fixed wait out, and it is the one the last line judges:
#   RESULT startup ratio=<x.xx> aim=1.10 <pass|MISS>
# The two programs are started in turn, in the same state (same display, same private HOME,
# same environment), so that a change in the machine's load falls on both.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
RUNS="${RUNS:-7}"
[ "$RUNS" -ge 7 ] || { echo "startup.sh: RUNS must be at least 7" >&2; exit 2; }
AIM=1.10
SPLASH_WAIT_MS=1000
TIMEOUT_MS=60000

for tool in Xvfb xwininfo; do
  command -v "$tool" >/dev/null || { echo "startup.sh: $tool is missing" >&2; exit 2; }
done

TV="${TV_BIN:-$BUILD/mainwin/tkvelmora}"
BARE="$BUILD/bench/bench_barewindow"
if [ ! -x "$TV" ] || [ ! -x "$BARE" ]; then
  [ -f "$BUILD/CMakeCache.txt" ] || cmake -S "$ROOT" -B "$BUILD" -G Ninja >/dev/null
  targets=(bench_barewindow)
  [ -n "${TV_BIN:-}" ] || targets+=(tkvelmora)
  cmake --build "$BUILD" --target "${targets[@]}" >/dev/null
fi

WORK="$(mktemp -d)"
XVFB_PID=""
APP_PID=""
cleanup() {
  [ -n "$APP_PID" ] && kill -KILL "$APP_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# A private X display: Xvfb picks a free number and reports it. -noreset keeps the server
# up when its last client leaves, between one program and the next.
exec {dfd}<> <(:)
Xvfb -displayfd "$dfd" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
display=""
for _ in $(seq 100); do
  read -r -t 0.1 -u "$dfd" display || true
  [ -n "$display" ] && break
done
[ -n "$display" ] || { echo "startup.sh: Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$display"
# Until the server answers.
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done
xwininfo -root >/dev/null 2>&1 || { echo "startup.sh: the X server does not answer" >&2; exit 2; }

export HOME="$WORK/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
export QT_QPA_PLATFORM=xcb
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --disable-background-networking --disable-component-update"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# The id of a viewable top-level window whose xwininfo tree line matches the pattern.
viewable_window() {
  local pattern="$1" id
  for id in $(xwininfo -root -tree 2>/dev/null | grep -E -- "$pattern" | awk '{print $1}'); do
    if xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable"; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

# Starts a program and prints the milliseconds until each pattern's window is viewable
# (patterns watched in the order given), then ends the program with SIGTERM.
measure() {
  local bin="$1"; shift
  local patterns=("$@") results=() t0 now i=0
  t0=$(now_ms)
  "$bin" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  while [ "$i" -lt "${#patterns[@]}" ]; do
    if viewable_window "${patterns[$i]}" >/dev/null; then
      now=$(now_ms)
      results+=($(( now - t0 )))
      i=$(( i + 1 ))
      continue
    fi
    now=$(now_ms)
    if ! kill -0 "$APP_PID" 2>/dev/null || [ $(( now - t0 )) -gt "$TIMEOUT_MS" ]; then
      echo "startup.sh: $(basename "$bin") showed no window (log: $(tail -3 "$WORK/app.log"))" >&2
      exit 1
    fi
    sleep 0.002
  done
  kill -TERM "$APP_PID" 2>/dev/null || true
  for _ in $(seq 250); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.02; done
  kill -KILL "$APP_PID" 2>/dev/null || true
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=""
  echo "${results[*]}"
}

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : int((a[NR/2]+a[NR/2+1])/2)}'; }
# "min-max" of the values.
spread() { printf '%s\n' "$@" | sort -n | awk 'NR==1 {lo=$1} {hi=$1} END {print lo "-" hi}'; }

MAIN_PATTERN='"tkvelmora" "Tarvik Velmora"\)  633x'
SPLASH_PATTERN='"tkvelmora" "Tarvik Velmora"\)  471x286'
BARE_PATTERN='"Bare Window": \("bench_barewindow"'

# Warm-up (first start seeds the program folder; fills the disk cache).
measure "$BARE" "$BARE_PATTERN" >/dev/null
measure "$TV" "$MAIN_PATTERN" >/dev/null

bare=(); main=(); splash=()
for run in $(seq "$RUNS"); do
  bare+=("$(measure "$BARE" "$BARE_PATTERN")")
  read -r s m <<<"$(measure "$TV" "$SPLASH_PATTERN" "$MAIN_PATTERN")"
  [ -n "$s" ] && [ -n "$m" ] || { echo "startup.sh: run $run measured nothing" >&2; exit 1; }
  splash+=("$s"); main+=("$m")
  echo "run $run: bare ${bare[-1]} ms, splash $s ms, main window $m ms"
done

mb=$(median "${bare[@]}"); mm=$(median "${main[@]}"); ms=$(median "${splash[@]}")
echo
echo "median of $RUNS runs (process start -> window shown), spread min-max:"
echo "  bare window with HTML viewer:  $mb ms  ($(spread "${bare[@]}"))"
echo "  tkvelmora splash shown:        $ms ms  ($(spread "${splash[@]}"))"
echo "  tkvelmora main window shown:   $mm ms  ($(spread "${main[@]}"))"
awk -v m="$mm" -v b="$mb" -v s="$ms" -v w="$SPLASH_WAIT_MS" -v aim="$AIM" 'BEGIN {
  ratio = (m - w) / b
  printf "ratio main window / bare window:                    %.2f\n", m / b
  printf "ratio main window without the %d ms splash wait:  %.2f\n", w, ratio
  printf "ratio splash / bare window:                         %.2f\n", s / b
  printf "RESULT startup ratio=%.2f aim=%.2f %s\n", ratio, aim, (sprintf("%.2f", ratio) + 0 <= aim + 0) ? "pass" : "MISS"
}'
