#!/usr/bin/env bash
# Builds the Debian package build-deb/ratefix_<version>_<arch>.deb and checks it with lintian.
# A build as a Debian packager makes it: CMake's default generator, no build type of CMake's
# own, Debian's compiler and linker flags with all hardening. Further arguments go to cmake
# (CI adds -DLMS_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
dir=build-deb
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake takes the flags from the environment when it first configures a tree; it has no
# CPPFLAGS of its own.
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CFLAGS CXXFLAGS LDFLAGS
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=None -DLMS_BENCH=OFF "$@"
cmake --build "$dir" -j "${LMS_JOBS:-$(nproc)}"
rm -f "$dir"/ratefix_*.deb
cmake --build "$dir" --target package
deb=$(ls "$dir"/ratefix_*.deb)
lintian --fail-on error,warning "$deb"
echo "$deb"
