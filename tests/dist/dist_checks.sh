# Checks on an installed tree, shared by the install test and the package test. Sourced; the
# caller sets VERSION. Messages go to standard error; the first failed check ends the test.

set -euo pipefail

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# ctest counts exit code 77 as skipped; the reason is printed.
need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null ||
      { echo "skipped: $tool is not installed (scripts/install-deps.sh installs it)"; exit 77; }
  done
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The programs see neither the user's settings nor a display.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export LMS_HKCU_DIR=$work/registry/user LMS_HKLM_DIR=$work/registry/machine
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"

# expect_files ROOT EXPECTED: the files and links under ROOT are exactly the lines of EXPECTED.
expect_files() {
  local found
  found=$(cd "$1" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
  diff -u <(printf '%s\n' "$2") <(printf '%s\n' "$found") >&2 ||
    fail "files under $1 differ from the expected list (- expected, + found)"
}

# check_programs GAME BINDIR: --version and --help of the game and the three tools.
check_programs() {
  local program name out
  for program in "$1" "$2/installer" "$2/lmq" "$2/lmsp"; do
    name=$(basename "$program")
    out=$("$program" --version) || fail "$program --version failed"
    [ "$out" = "$name (Ratefix) $VERSION" ] || fail "$program --version printed: $out"
    out=$("$program" --help) || fail "$program --help failed"
    [[ "$out" == "$name – "* ]] || fail "$program --help does not start with its name: $out"
  done
}

# check_game_starts LINK FOLDER: the game started through its link runs as FOLDER/ratefix, the
# folder where it finds its question file, help file and catalogue.
check_game_starts() {
  local link=$1 folder=$2 exe="" status=0
  for f in ratefix Quizfragen.lmq ratefix.chm lumo-produkte.pdf; do
    [ -f "$folder/$f" ] || fail "$folder/$f is missing"
  done
  "$link" &
  local pid=$!
  # Until the exec, /proc names the shell; the game's own folder is what it names afterwards.
  for _ in $(seq 300); do
    exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || break
    [ "$exe" = "$folder/ratefix" ] && break
    sleep 0.1
  done
  [ "$exe" = "$folder/ratefix" ] || fail "the game runs as '$exe', not as $folder/ratefix"
  sleep 2
  kill -0 "$pid" 2>/dev/null || { wait "$pid" || true; fail "the game ended on its own at start"; }
  kill -TERM "$pid"
  wait "$pid" || status=$?
  # Ended by the signal, or closed normally on it.
  [ "$status" = 0 ] || [ "$status" = 143 ] || fail "the game ended with status $status after SIGTERM"
}

# check_question_file LMQ FILE: the installed question file reads back with the installed lmq.
check_question_file() {
  local out
  out=$("$1" show "$2") || fail "$1 show $2 failed"
  [ "$(grep -c '^Frage: ' <<<"$out")" -gt 0 ] || fail "$2 holds no questions"
}

# check_man_pages MANDIR: every page renders without a warning and has a NAME line that
# apropos and whatis can read, ending in the English summary in brackets.
check_man_pages() {
  local page warnings line
  for page in man1/installer.1.gz man1/lmq.1.gz man1/lmsp.1.gz man6/ratefix.6.gz; do
    [ -f "$1/$page" ] || fail "man page $page is missing"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$1/$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man page $page: $warnings"
    line=$(lexgrog "$1/$page") || fail "man page $page has no NAME line"
    [[ "$line" =~ \"[a-z]+\ -\ .+\ \([a-z].*\)\"$ ]] || fail "man page $page: NAME line $line"
  done
}

# check_desktop_files DATADIR ROOT: desktop entry and metainfo pass their validators, the metainfo
# finds its desktop entry in the tree under ROOT, every hicolor PNG has the size of its folder.
check_desktop_files() {
  local data=$1 root=$2 png size width height
  desktop-file-validate "$data/applications/ratefix.desktop" || fail "desktop-file-validate"
  appstreamcli validate --explain --no-net "$data/metainfo/example.lumo_software.ratefix.metainfo.xml" ||
    fail "appstreamcli validate"
  appstreamcli validate-tree --explain --no-net "$root" || fail "appstreamcli validate-tree"
  for png in "$data"/icons/hicolor/*x*/apps/ratefix.png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    # The width and height of a PNG: big-endian words at bytes 16 and 20.
    width=$(od -An -tu4 --endian=big -j16 -N4 "$png" | tr -d ' ')
    height=$(od -An -tu4 --endian=big -j20 -N4 "$png" | tr -d ' ')
    [ "${width}x${height}" = "$size" ] || fail "$png is ${width}x${height}, not $size"
  done
}
