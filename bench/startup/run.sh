#!/usr/bin/env bash
# bench/startup/run.sh [BUILD_DIR] [RUNS]: the game's start to its mapped main window against a
# bare Qt window with a menu bar, started in turn on one display. Uses $DISPLAY when set, else a
# private Xvfb. Settings go to a temporary home, so the user's own are not touched.
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-20}
cmake --build "$build" --target ratefix startup_bench startup_bare_window >/dev/null
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/run
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb
"$build/bin/startup_bench" --runs "$runs" "$build/bin/ratefix" --vs "$build/bin/startup_bare_window"
