#pragma once
// The desktop's special folders of the current user, after the XDG rules.
#include <filesystem>

namespace platform {

// The user's home folder.
std::filesystem::path homeFolder();

// Where start-menu entries live: $XDG_DATA_HOME/applications (default ~/.local/share/...).
std::filesystem::path startMenuFolder();

// The desktop: XDG_DESKTOP_DIR of user-dirs.dirs, default ~/Desktop.
std::filesystem::path desktopFolder();

}  // namespace platform
