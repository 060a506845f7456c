# Run by CPack on the installed tree before it becomes the Debian package. Debian keeps the
# programs of games in /usr/games: the game's link moves there (its relative target stays right,
# both folders lie directly in /usr). Lintian's notes on the package come along.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/bin/ratefix" "${usr}/games/ratefix")
file(MAKE_DIRECTORY "${usr}/share/lintian/overrides")
file(COPY_FILE "${CPACK_RATEFIX_LINTIAN_OVERRIDES}" "${usr}/share/lintian/overrides/ratefix")
