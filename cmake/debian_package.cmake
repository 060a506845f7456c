# The Debian package of everything `cmake --install` puts down: `cpack` or
# `cmake --build <dir> --target package` writes ratefix_<version>_<arch>.deb into <dir>.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ratefix)
set(CPACK_PACKAGE_VENDOR Lumo-Software)
set(CPACK_PACKAGE_CONTACT "${RATEFIX_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${RATEFIX_HOMEPAGE}")
# Libraries the programs link are found by dpkg-shlibdeps. What they open at run time is named
# here: SDL for the sound, chmlib for the help, the fonts the pixel-exact drawing measures with,
# Qt's German texts of its own dialogs; xdg-open shows the catalogue and the homepage, the
# hicolor theme holds the window icon.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libchm1, fonts-liberation2, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, hicolor-icon-theme")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Quiz-Brettspiel für 1 bis 4 Spieler")
# Lines as they stand in the control file (at most 80 columns), a blank line between paragraphs.
set(CPACK_PACKAGE_DESCRIPTION [[
Ratefix ist ein Quiz-Brettspiel für einen bis vier Spieler an einem Computer.
Wer am Zug ist, bekommt eine Frage mit einer richtigen und zwei falschen
Antworten; eine richtige Antwort bringt die eigene Figur ein Feld weiter auf
einer Spirale aus 35 Feldern. Wer zuerst ins Ziel kommt, gewinnt. Ein
Quiz-Editor legt eigene Fragedateien an.

Dazu kommen die Werkzeuge für Fragedateien (lmq) und für Setup-Pakete
(lmsp, installer).]])
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_stage.cmake)
# CPack hands the stage script only its own CPACK_ variables.
set(CPACK_RATEFIX_LINTIAN_OVERRIDES ${PROJECT_SOURCE_DIR}/data/debian/lintian-overrides)
include(CPack)
