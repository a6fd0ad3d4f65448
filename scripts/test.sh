#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the test suites.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TV_BUILD_DIR:-$here/build}"
bash "$here/scripts/install-deps.sh"
# TV_WERROR=ON (as CI sets it) makes every warning in our own code an error.
cmake -S "$here" -B "$build" -G Ninja -DTV_BUILD_TESTS=ON -DTV_WERROR="${TV_WERROR:-OFF}" >/dev/null
cmake --build "$build"
cd "$build"
exec ctest --output-on-failure -j "$(nproc)" "$@"
