/*
 * Names the current user's home, start-menu and desktop folders as std::filesystem paths, as Qt
 * reports them; it creates no folder, so a returned path need not exist.
 */
#include "platform/qt/desktop_folders.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

namespace {

std::filesystem::path location(QStandardPaths::StandardLocation which) {
  return std::filesystem::path(QStandardPaths::writableLocation(which).toStdString());
}

}  // namespace

std::filesystem::path homeFolder() { return std::filesystem::path(QDir::homePath().toStdString()); }

std::filesystem::path startMenuFolder() { return location(QStandardPaths::GenericDataLocation) / "applications"; }

std::filesystem::path desktopFolder() { return location(QStandardPaths::DesktopLocation); }

}  // namespace platform
