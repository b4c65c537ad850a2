#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: the normal build,
# the same suite under AddressSanitizer and UndefinedBehaviorSanitizer, and a
# bounded fuzzing run of the RTF reader and its adapter to the control. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --test

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
jobs=$(nproc)

echo "== build and test"
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
BUILD_DIR=build-sanitize bash scripts/build.sh -DQUILLMERE_SANITIZE=ON -DQUILLMERE_BENCH=OFF
# The web engine's own processes are not ours to check for leaks.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

if [ -x fuzz/run.sh ]; then
  echo "== fuzz the RTF reader"
  bash fuzz/run.sh
fi
