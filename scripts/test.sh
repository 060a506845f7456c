#!/usr/bin/env bash
# Builds everything and runs the whole test suite. With --sanitize: the same in a second build
# tree under AddressSanitizer and UndefinedBehaviorSanitizer. Further arguments go to cmake
# (CI adds -DLMS_WERROR=ON); LMS_JOBS caps the parallel jobs (default: all processors).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=${LMS_JOBS:-$(nproc)}
if [ "${1:-}" = "--sanitize" ]; then
  shift
  dir=build-asan
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLMS_SANITIZE=address,undefined -DLMS_BENCH=OFF "$@"
else
  dir=build
  cmake -S . -B "$dir" -G Ninja "$@"
fi
cmake --build "$dir" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
