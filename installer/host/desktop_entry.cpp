/*
 * Gathers an icon and menu lines for a link from files beside its target and joins them with a
 * command line into the text of a desktop entry. looksOf starts from a target and looksInFolder
 * from a program folder; both use readEntry and iconBeside to fill a LinkLooks, which desktopEntry
 * writes out. Disk lookups report through error codes, so a missing file or folder leads to a
 * fallback look instead of an exception.
 */
#include "installer/host/desktop_entry.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace installer {

namespace fs = std::filesystem;

namespace {

// A value of a desktop entry: its escape sequences for the characters that need them.
std::string entryValue(std::string_view utf8) {
  // The backslash is escaped too, so an Exec value is escaped twice: execArgument turns $ into \$,
  // and this makes it \\$. A reader of the entry undoes the two layers in the opposite order.
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out;
}

bool isProgram(const fs::path& target) {
  std::error_code ec;
  // A target not installed yet counts as a program, as it is started directly.
  if (!fs::exists(target, ec)) return true;
  return !fs::is_directory(target, ec) &&
         (fs::status(target, ec).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

std::string themeIconFor(const fs::path& target) {
  std::error_code ec;
  // Folders are sorted out first because isProgram is false for them and they would get the
  // document icon.
  if (fs::is_directory(target, ec)) return "folder";
  return isProgram(target) ? "application-x-executable" : "text-x-generic";
}

std::string iconBeside(const fs::path& folder, const std::string& stem) {
  for (const char* extension : {".png", ".svg"}) {
    std::error_code ec;
    // The extension is appended to the stem, not swapped in, so "tool.v2" looks for "tool.v2.png"
    // and keeps its ".v2".
    fs::path icon = folder / (stem + extension);
    if (fs::is_regular_file(icon, ec)) return icon.string();
  }
  return {};
}

// What a program's own desktop entry says about where it belongs in menus; its Icon as well.
void readEntry(const fs::path& entry, LinkLooks& looks, std::string& icon) {
  std::ifstream in(entry);
  std::string line;
  bool inMain = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      inMain = line == "[Desktop Entry]";
      continue;
    }
    if (!inMain) continue;
    // Cutting at '[' lets translated keys through: "GenericName[de]=Editor" has the key
    // GenericName, and the whole line is kept with its language.
    const std::string key = line.substr(0, line.find_first_of("=[ "));
    if (key == "Categories" || key == "GenericName" || key == "Keywords") looks.lines.push_back(line);
    if (line.rfind("Icon=", 0) == 0) icon = line.substr(5);
  }
}

}  // namespace

std::string execArgument(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    // A single % starts a field code in an Exec line, so "50%" is written as "50%%".
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

std::string execLine(const fs::path& target) {
  return (isProgram(target) ? "" : "xdg-open ") + execArgument(target.string());
}

LinkLooks looksOf(const fs::path& target) {
  LinkLooks looks;
  std::string entryIcon;
  const std::string stem = target.stem().string();
  std::error_code ec;
  if (fs::is_regular_file(target.parent_path() / (stem + ".desktop"), ec))
    readEntry(target.parent_path() / (stem + ".desktop"), looks, entryIcon);
  looks.icon = iconBeside(target.parent_path(), stem);
  if (looks.icon.empty()) looks.icon = entryIcon.empty() ? themeIconFor(target) : entryIcon;
  return looks;
}

LinkLooks looksInFolder(const fs::path& folder) {
  std::vector<fs::path> entries;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".desktop") entries.push_back(it->path());
  if (entries.empty()) return {};
  // Directory iteration has no defined order; sorting makes the choice of the first entry
  // repeatable.
  std::sort(entries.begin(), entries.end());
  LinkLooks looks;
  std::string entryIcon;
  readEntry(entries.front(), looks, entryIcon);
  looks.icon = iconBeside(folder, entries.front().stem().string());
  // No theme icon is chosen here, so the icon can stay empty; desktopEntry then leaves the Icon
  // line out.
  if (looks.icon.empty()) looks.icon = entryIcon;
  return looks;
}

std::string desktopEntry(const std::string& nameUtf8, const std::string& exec, const LinkLooks& looks) {
  std::string text = "[Desktop Entry]\nType=Application\nName=" + entryValue(nameUtf8) + "\nExec=" + entryValue(exec) + "\n";
  if (!looks.icon.empty()) text += "Icon=" + entryValue(looks.icon) + "\n";
  // These lines come verbatim from another desktop entry and are already escaped; entryValue would
  // double their backslashes.
  for (const std::string& line : looks.lines) text += line + "\n";
  return text + "Comment=Link by Lumo\n";
}

}  // namespace installer
