#!/usr/bin/env bash
# Builds the programs and starts the game. Arguments go to the game (e.g. --scale 2).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j "${LMS_JOBS:-$(nproc)}"
exec build/bin/ratefix "$@"
