#pragma once
// The desktop entries that stand for shell links: the target started as the desktop starts it,
// with the icon and menu categories of the program it starts when the program brings them.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace installer {

// What an entry shows besides its target.
struct LinkLooks {
  std::string icon;                // a file or a theme icon name (UTF-8)
  std::vector<std::string> lines;  // further "Key=value" lines, e.g. Categories
};

// The looks of a link to `target`: an icon file named like the target (".png", ".svg") and the
// categories, generic name and keywords of a desktop entry named so, both beside it; else a
// theme icon for the kind of target.
LinkLooks looksOf(const std::filesystem::path& target);

// The looks of the program whose folder `folder` is: its desktop entry there (the first by name)
// and the icon that entry names or that lies beside it.
LinkLooks looksInFolder(const std::filesystem::path& folder);

// The Exec value that starts `target`: a program directly, a document or folder with xdg-open.
std::string execLine(const std::filesystem::path& target);
// One argument of an Exec line, quoted so that no character of it means anything there.
std::string execArgument(std::string_view utf8);

std::string desktopEntry(const std::string& nameUtf8, const std::string& exec, const LinkLooks& looks);

}  // namespace installer
