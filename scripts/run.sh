#!/usr/bin/env bash
# Builds the programs and starts the game (while the game window is not built yet: shows the
# default question file).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)"
if [ -x build/bin/ratefix ]; then
  exec build/bin/ratefix
elif [ -x build/bin/lmq ] && [ -f build/bin/Quizfragen.lmq ]; then
  exec build/bin/lmq show build/bin/Quizfragen.lmq
else
  echo "Gebaut: $(ls build/bin)"
fi
