#!/usr/bin/env bash
# The Debian package that CPack makes of this build: control data, lintian, and an install with
# dpkg -i into a fresh root whose package database holds just the package's dependencies, as
# this machine has them installed (so dpkg checks Depends for real); then its removal.
# Arguments: BUILD_DIR VERSION EXPECTED_FILES (the cmake --install layout)
VERSION=$2
source "$(dirname "$0")/dist_checks.sh"
need cpack dpkg dpkg-deb dpkg-query dpkg-shlibdeps lintian

cpack --config "$1/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack"; }
arch=$(dpkg --print-architecture)
deb=$work/cpack/ratefix_${VERSION}_$arch.deb
[ -f "$deb" ] || fail "cpack wrote no $deb"

field() { dpkg-deb -f "$deb" "$1"; }
for expected in "Package=ratefix" "Version=$VERSION" "Architecture=$arch" "Section=games"; do
  [ "$(field "${expected%%=*}")" = "${expected#*=}" ] ||
    fail "control field ${expected%%=*} is '$(field "${expected%%=*}")'"
done
[[ "$(field Maintainer)" =~ ^.+\ \<.+@.+\>$ ]] || fail "Maintainer '$(field Maintainer)'"
[ -n "$(field Description | sed 1d)" ] || fail "no long description"
# Names of the dependencies, without versions and alternatives.
mapfile -t depends < <(field Depends | tr ',' '\n' | sed 's/[(|].*//; s/ //g')
# Found by dpkg-shlibdeps in the programs, and named for what the game opens at run time.
for dep in libqt6widgets6 libsdl2-2.0-0 libchm1 fonts-liberation2 qt6-translations-l10n; do
  printf '%s\n' "${depends[@]}" | grep -qx "$dep" || fail "Depends lacks $dep: $(field Depends)"
done

lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian"; }

root=$work/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
: >"$admin/available"
for dep in "${depends[@]}"; do
  # Their conffile lists would name files the root does not hold.
  dpkg-query -s "$dep" | sed '/^Conffiles:/,/^[^ ]/{/^Conffiles:/d;/^ /d}'
  echo
  : >"$admin/info/$dep.list"
done >"$admin/status"
dpkg_root() { dpkg --root="$root" --force-not-root --log=/dev/null "$@" >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log" >&2; fail "dpkg $*"; }; }
dpkg_root -i "$deb"
[ "$(dpkg-query --root="$root" -W -f='${Status}' ratefix)" = "install ok installed" ] ||
  fail "dpkg does not list ratefix as installed"

# Debian keeps the programs of games in /usr/games; the rest is the cmake --install layout.
expected=$( (grep -v '^#' "$3" | sed 's|^bin/ratefix$|games/ratefix|'; echo share/lintian/overrides/ratefix) |
  LC_ALL=C sort)
expect_files "$root/usr" "$expected"
[ "$(readlink "$root/usr/games/ratefix")" = ../lib/ratefix/ratefix ] ||
  fail "/usr/games/ratefix is no relative link to ../lib/ratefix/ratefix"
check_programs "$root/usr/games/ratefix" "$root/usr/bin"
check_game_starts "$root/usr/games/ratefix" "$root/usr/lib/ratefix"
check_question_file "$root/usr/bin/lmq" "$root/usr/lib/ratefix/Quizfragen.lmq"

dpkg_root -r ratefix
left=$(find "$root" \( -type f -o -type l \) -not -path "$admin/*" -printf '%P\n')
[ -z "$left" ] || fail "left after dpkg -r: $left"
