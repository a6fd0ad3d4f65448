#!/usr/bin/env bash
# Builds the fuzz targets of the file readers and the page files' writer with clang (libFuzzer,
# AddressSanitizer) and runs each from its seed corpus.
# Usage: scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TV_FUZZ_BUILD_DIR:-$here/build-fuzz}"
seconds="${1:-60}"
bash "$here/scripts/install-deps.sh"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DTV_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"
status=0
for target in "$build"/tests/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name="$(basename "$target")"
  seeds="$here/tests/fuzz/corpus/${name#fuzz_}"
  work="$(mktemp -d)"
  [ -d "$seeds" ] && cp -r "$seeds/." "$work/"
  # The shipped files are seeds too.
  case "$name" in
    fuzz_document) cp "$here"/resources/data/template/*.tkt "$work/" ;;
    fuzz_styles) cp "$here/resources/data/Styles.data" "$work/shipped-styles" ;;
    fuzz_resources | fuzz_pagetext) cp "$here"/resources/help/*.html "$work/" ;;
  esac
  echo "== $name: ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1 "$target" -max_total_time="$seconds" -timeout=10 \
       -rss_limit_mb=2048 -print_final_stats=1 "$work" >"$work.log" 2>&1; then
    tail -n 60 "$work.log"
    status=1
  else
    grep -E '^(stat::number_of_executed_units|#[0-9]+ *DONE)' "$work.log" | tail -n 2 || true
  fi
  rm -rf "$work" "$work.log"
done
exit $status
