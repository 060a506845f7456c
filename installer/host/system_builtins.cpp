#include "installer/host/system_builtins.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/core/error_text.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/qt/desktop_folders.h"
#include "platform/qt/shell.h"
#include "platform/registry/registry.h"

namespace installer {

using script::TScriptVar;
namespace fs = std::filesystem;
namespace reg = platform::registry;

namespace {

constexpr size_t kMaxStartMenuItems = 100;
constexpr const char* kCurrentVersionKey = "\\Software\\Microsoft\\Windows\\CurrentVersion";

bool isSeparator(char c) { return c == '\\' || c == '/'; }

std::string withoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && isSeparator(path.back())) path.pop_back();
  return path;
}

std::string folderText(const fs::path& folder) { return withoutTrailingSeparator(platform::systemPath(folder)); }

std::vector<std::string> splitAtBackslash(const std::string& s) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t pos = s.find('\\', start);
    parts.push_back(s.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
    if (pos == std::string::npos) return parts;
    start = pos + 1;
  }
}

bool endsWithIgnoreCase(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() &&
         platform::equalsIgnoreCase(std::string_view(s).substr(s.size() - suffix.size()), suffix);
}

// A value of a desktop entry: its escape sequences for the characters that need them.
std::string entryValue(std::string_view utf8) {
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

// One argument of an Exec line, quoted so that no character of the path means anything there.
std::string execArgument(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

std::string desktopEntry(const std::string& nameUtf8, const fs::path& target) {
  std::error_code ec;
  // An executable, or a target not installed yet, is started directly; documents and folders
  // are opened as the desktop opens them.
  bool opened = fs::is_directory(target, ec) ||
                (fs::exists(target, ec) && (fs::status(target, ec).permissions() & fs::perms::owner_exec) ==
                                               fs::perms::none);
  std::string exec = (opened ? "xdg-open " : "") + execArgument(target.string());
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" + entryValue(nameUtf8) + "\n"
         "Exec=" + entryValue(exec) + "\n"
         "Comment=Link by Lumo\n";
}

// The package keeps no file modes; programs (ELF images and scripts) must stay startable.
bool looksExecutable(std::string_view bytes) {
  return bytes.substr(0, 4) == "\x7F" "ELF" || bytes.substr(0, 2) == "#!";
}

// Execute rights for whoever may read the file.
void makeExecutable(const fs::path& file) {
  std::error_code ec;
  const fs::perms mode = fs::status(file, ec).permissions();
  if (ec) return;
  fs::perms add = fs::perms::none;
  if ((mode & fs::perms::owner_read) != fs::perms::none) add |= fs::perms::owner_exec;
  if ((mode & fs::perms::group_read) != fs::perms::none) add |= fs::perms::group_exec;
  if ((mode & fs::perms::others_read) != fs::perms::none) add |= fs::perms::others_exec;
  fs::permissions(file, add, fs::perm_options::add, ec);
}

std::unique_ptr<TScriptVar> stringArray(const std::vector<std::string>& items) {
  auto value = std::make_unique<TScriptVar>();
  int32_t n = int32_t(items.size());
  value->InitArray(script::kTypeString, n, n + 1);
  for (int32_t i = 0; i < n; ++i) value->SetStringAt(i + 1, items[size_t(i)]);
  return value;
}

}  // namespace

namespace {

// `native` is `folderPart` as a file-system path: each separator of the script's path is one '/'.
std::optional<FolderFailure> createMissingFolders(const std::string& folderPart, const std::string& native,
                                                  UninstallRecord& uninstall, platform::FileBatch& files) {
  // A file into a folder known to exist: all folders above it are known too.
  if (files.knownFolder(native.substr(0, native.rfind('/') + 1))) return std::nullopt;
  std::optional<FolderFailure> failure;
  size_t slash = 0;
  for (size_t i = 0; i < folderPart.size(); ++i) {
    if (!isSeparator(folderPart[i])) continue;
    slash = native.find('/', slash);
    const std::string folder = native.substr(0, slash + 1);
    ++slash;
    bool created = false;
    int error = files.makeFolder(folder, created);
    if (error && !failure) failure = FolderFailure{folderPart.substr(0, i + 1), error};
    if (created || error) uninstall.Add("ordner", folderPart.substr(0, i + 1));
  }
  return failure;
}

}  // namespace

std::optional<FolderFailure> createMissingFolders(const std::string& folderPart, UninstallRecord& uninstall,
                                                  platform::FileBatch& files) {
  return createMissingFolders(folderPart, platform::nativePath(folderPart).native(), uninstall, files);
}

std::string folderFailureText(const FolderFailure& f) {
  const std::string reason = f.error == ENOTDIR || f.error == EEXIST ? "an seiner Stelle liegt eine Datei"
                                                                     : platform::localizedErrorText(f.error);
  return "Der Ordner \"" + f.folder + "\" kann nicht erstellt werden: " + reason + ".";
}

void installFile(const TXML& package, const std::string& xmlPath, const std::string& target,
                 UninstallRecord& uninstall, platform::FileBatch& files) {
  const TXMLNode* data = TXML::FindAttribute(package.Root(), xmlPath);
  if (!data)
    throw platform::AppError("Das Paket enth\xE4lt keine Daten unter \"" + xmlPath + "\".");
  const std::string native = platform::nativePath(target).native();
  // The folder that could not be made is the cause; the file would only fail after it.
  if (auto failure = createMissingFolders(target, native, uninstall, files))
    throw platform::AppError(folderFailureText(*failure));
  const bool executable = looksExecutable(package.ValueText(data, 4));
  if (!files.write(native, package.ValueContent(data), executable, target))
    package.RaiseCutShort();
  uninstall.Add("dateien", target);
}

int32_t fileSizeFromXml(const TXML& package, const std::string& xmlPath) {
  const TXMLNode* data = TXML::FindAttribute(package.Root(), xmlPath);
  return data ? data->Value.Size : 0;
}

std::string extractFileDrive(const std::string& name) {
  if (name.size() >= 2 && name[1] == ':') return name.substr(0, 2);
  if (name.size() < 2 || !isSeparator(name[0]) || !isSeparator(name[1])) return {};
  auto nextSeparator = [&](size_t from) {
    for (size_t i = from; i < name.size(); ++i)
      if (isSeparator(name[i])) return i;
    return std::string::npos;
  };
  size_t serverEnd = nextSeparator(2);
  if (serverEnd == std::string::npos) return name;
  size_t shareEnd = nextSeparator(serverEnd + 1);
  if (shareEnd == std::string::npos) return withoutTrailingSeparator(name);
  return name.substr(0, shareEnd);
}

RegistryTarget registryTarget(const std::string& path) {
  const std::vector<std::string> c = splitAtBackslash(path);
  const size_t n = c.size() - 1;
  RegistryTarget t;
  t.localMachine = c[0] == "HKEY_LOCAL_MACHINE";
  t.keyPath = "\\";
  for (size_t i = 1; i < n; ++i) t.keyPath += (i > 1 ? "\\" : "") + c[i];
  t.valueName = c[n];
  t.recordLine = c[0] + "\\" + t.keyPath;
  return t;
}

bool writeRegistryString(const std::string& path, const std::string& text, UninstallRecord& uninstall) {
  const RegistryTarget t = registryTarget(path);
  try {
    reg::writeString(t.localMachine ? reg::Root::LocalMachine : reg::Root::CurrentUser, t.keyPath, t.valueName, text);
  } catch (const platform::AppError&) {
    platform::showMessage(
        "Setup konnte keine Daten in die Windows-Registrierdatenbank schreiben.\r"
        "Wahrscheinlich haben Sie nicht die n\xF6tigen Rechte.\r"
        "Melden Sie sich als Administrator an, oder fragen Sie Ihren Systemadministrator",
        "Unkritischer Fehler", platform::MsgIcon::Error);
    return false;
  }
  uninstall.Add("registry", t.recordLine);
  return true;
}

std::string programFilesDir() {
  try {
    return withoutTrailingSeparator(
        reg::readString(reg::Root::LocalMachine, kCurrentVersionKey, "ProgramFilesDir").value_or(""));
  } catch (const platform::AppError&) {
    platform::showMessage("Konnte Programm-Ordner nicht finden!", "Fehler", platform::MsgIcon::Error);
    return {};
  }
}

std::string startMenuDir() { return folderText(platform::startMenuFolder()); }

std::string desktopDir() { return folderText(platform::desktopFolder()); }

std::vector<std::string> startMenuItems() {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(platform::nativePath(startMenuDir()), ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code typeError;
    if (it->is_directory(typeError)) names.push_back(platform::systemPath(it->path().filename()));
  }
  // The file system's order is arbitrary; sorted, the same folders come first in every run.
  std::sort(names.begin(), names.end());
  if (names.size() > kMaxStartMenuItems) names.resize(kMaxStartMenuItems);
  return names;
}

std::string createLink(const std::string& shortcut, const std::string& target, UninstallRecord& uninstall,
                       platform::FileBatch& files) {
  std::string written = shortcut;
  if (endsWithIgnoreCase(written, ".lnk")) written.resize(written.size() - 4);
  written += ".desktop";
  const fs::path linkFile = platform::nativePath(written);
  std::error_code ec;
  const fs::path targetFile = fs::absolute(platform::nativePath(target), ec);
  createMissingFolders(shortcut, uninstall, files);
  std::string name = linkFile.stem().string();
  try {
    platform::writeFileAtomically(written, desktopEntry(name, targetFile));
  } catch (const platform::AppError&) {
    return {};  // like a shell link that cannot be saved: no file, nothing recorded
  }
  makeExecutable(linkFile);  // desktops start only entries marked executable
  uninstall.Add("dateien", written);
  return written;
}

bool shellExecute(const std::string& file, const std::string& parameters, const std::string& directory) {
  return platform::shellOpen(file, parameters, directory);
}

namespace builtins {

using script::TCInterpreterEx;

BuiltinResult installFile(BuiltinCall& c) {
  installer::installFile(c.host.package, c.str("s1"), c.str("s2"), c.host.uninstall, c.host.files);
  return nullptr;
}

BuiltinResult getFileSizeFromXML(BuiltinCall& c) {
  return TCInterpreterEx::NewIntValue(fileSizeFromXml(c.host.package, c.str("s1")));
}

BuiltinResult getStringFromXML(BuiltinCall& c) {
  return TCInterpreterEx::NewStringValue(c.host.package.GetText(c.host.package.Root(), c.str("s1")));
}

BuiltinResult getTokenNumber(BuiltinCall& c) {
  return TCInterpreterEx::NewIntValue(c.host.package.CountNodes(c.host.package.Root(), c.str("s1")));
}

BuiltinResult directoryExists(BuiltinCall& c) {
  bool exists = false;
  try {
    std::error_code ec;
    exists = fs::is_directory(platform::nativePath(c.str("dir")), ec);
  } catch (const platform::AppError&) {
    // a drive letter names no folder here; asking is no error
  }
  return TCInterpreterEx::NewBoolValue(exists);
}

BuiltinResult extractFileDrive(BuiltinCall& c) {
  return TCInterpreterEx::NewStringValue(installer::extractFileDrive(c.str("name")));
}

BuiltinResult getProgramFilesDir(BuiltinCall&) { return TCInterpreterEx::NewStringValue(programFilesDir()); }

BuiltinResult getStartmenuDir(BuiltinCall&) { return TCInterpreterEx::NewStringValue(startMenuDir()); }

BuiltinResult getDesktopDir(BuiltinCall&) { return TCInterpreterEx::NewStringValue(desktopDir()); }

BuiltinResult getStartmenuItems(BuiltinCall&) { return stringArray(startMenuItems()); }

BuiltinResult showFolderDialog(BuiltinCall& c) {
  std::string folder = c.host.chooseFolder ? c.host.chooseFolder() : std::string();
  if (!folder.empty() && !isSeparator(folder.back())) folder += '\\';
  return TCInterpreterEx::NewStringValue(folder);
}

BuiltinResult createLink(BuiltinCall& c) {
  installer::createLink(c.str("s1"), c.str("s2"), c.host.uninstall, c.host.files);
  return nullptr;
}

BuiltinResult writeRegistryString(BuiltinCall& c) {
  installer::writeRegistryString(c.str("s1"), c.str("s2"), c.host.uninstall);
  return nullptr;
}

BuiltinResult shellExecute(BuiltinCall& c) {
  c.host.files.flush();  // what the program may read is on disk before it starts
  if (c.host.startProgram)
    c.host.startProgram(c.str("file"), c.str("parameters"), c.str("directory"));
  else
    installer::shellExecute(c.str("file"), c.str("parameters"), c.str("directory"));
  return nullptr;
}

BuiltinResult addToUninstallData(BuiltinCall& c) {
  c.host.uninstall.Add(c.str("s1"), c.str("s2"));
  return nullptr;
}

BuiltinResult saveUninstallData(BuiltinCall& c) {
  c.host.files.flush();  // the record never names files that a crash could still take away
  c.host.uninstall.Save(c.str("s1"));
  return nullptr;
}

}  // namespace builtins

}  // namespace installer
