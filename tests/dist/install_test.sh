#!/usr/bin/env bash
# cmake --install into a staging folder (DESTDIR) under a prefix of its own: the layout, the
# installed programs, the game started through bin/ratefix, the man pages and desktop files.
# Arguments: BUILD_DIR VERSION EXPECTED_FILES
VERSION=$2
source "$(dirname "$0")/dist_checks.sh"
need desktop-file-validate appstreamcli man lexgrog

prefix=/opt/ratefix-test
DESTDIR=$work/stage cmake --install "$1" --prefix "$prefix" >"$work/install.log" ||
  { cat "$work/install.log" >&2; fail "cmake --install"; }
root=$work/stage$prefix

expect_files "$root" "$(grep -v '^#' "$3")"
[ "$(readlink "$root/bin/ratefix")" = ../lib/ratefix/ratefix ] ||
  fail "bin/ratefix is no relative link to ../lib/ratefix/ratefix"
check_programs "$root/bin/ratefix" "$root/bin"
check_game_starts "$root/bin/ratefix" "$root/lib/ratefix"
check_question_file "$root/bin/lmq" "$root/lib/ratefix/Quizfragen.lmq"
check_man_pages "$root/share/man"
check_desktop_files "$root/share" "$root"
