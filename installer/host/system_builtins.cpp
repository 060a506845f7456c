/*
 * Carries out script calls that install files, make folders, shortcuts and registry values, and
 * start programs. The handlers at the end unpack the script's arguments and mostly pass them on to
 * the functions above, along with the host's package, uninstall record and file batch. Record and
 * batch are shared by the whole run: the batch knows folders already made and has writes that
 * still need a flush, the record lists what was changed. A change is made first and noted
 * afterwards, so a file that failed to be written is not listed. Undoing reads the record back and
 * must also clear the batch's folder memory.
 */
#include "installer/host/system_builtins.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "installer/host/desktop_entry.h"
#include "installer/host/uninstaller.h"
#include "platform/core/error_text.h"
#include "platform/core/errors.h"
#include "platform/core/file_reader.h"
#include "platform/core/files.h"
#include "platform/core/free_space.h"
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
constexpr const char* kUninstallerName = "deinstallieren";
// Starts with a backslash, the same form of key path that registryTarget builds.
constexpr const char* kCurrentVersionKey = "\\Software\\Microsoft\\Windows\\CurrentVersion";

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Stops at one character, so the root "/" survives: "/home/u//" becomes "/home/u", but "/" stays
// "/". An empty text stays empty.
std::string withoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && isSeparator(path.back())) path.pop_back();
  return path;
}

std::string folderText(const fs::path& folder) { return withoutTrailingSeparator(platform::systemPath(folder)); }

// Keeps empty parts and returns at least one: "a\\b" with two backslashes gives "a", "" and "b", a
// trailing backslash gives a last part "", and "" gives one empty part. registryTarget relies on
// this when it takes the first and the last part unchecked.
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
  // The length test must come first: for a shorter text the subtraction below would wrap around
  // and substr would throw.
  return s.size() >= suffix.size() &&
         platform::equalsIgnoreCase(std::string_view(s).substr(s.size() - suffix.size()), suffix);
}

// The package keeps no file modes; programs (ELF images and scripts) must stay startable.
bool looksExecutable(std::string_view bytes) {
  // The literal is in two pieces because E is a hex digit and would otherwise be read as part of
  // the \x escape. Files shorter than the mark simply compare unequal.
  return bytes.substr(0, 4) == "\x7F" "ELF" || bytes.substr(0, 2) == "#!";
}

// Execute rights for whoever may read the file.
void makeExecutable(const fs::path& file) {
  std::error_code ec;
  const fs::perms mode = fs::status(file, ec).permissions();
  if (ec) return;
  // Each read bit brings its execute bit: mode 0644 becomes 0755, 0600 becomes 0700. The bits are
  // added to the existing ones, and a failure is ignored, leaving the file in place but not
  // startable.
  fs::perms add = fs::perms::none;
  if ((mode & fs::perms::owner_read) != fs::perms::none) add |= fs::perms::owner_exec;
  if ((mode & fs::perms::group_read) != fs::perms::none) add |= fs::perms::group_exec;
  if ((mode & fs::perms::others_read) != fs::perms::none) add |= fs::perms::others_exec;
  fs::permissions(file, add, fs::perm_options::add, ec);
}

// Script arrays are filled from index 1: item 0 goes to index 1 and item n - 1 to index n. An
// empty list stores no element.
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
  // Walks both spellings in step, the script's for the record and the native one for the file
  // system. For "a\b\c.txt" and "a/b/c.txt" it makes "a/" and "a/b/" and records "a\" and "a\b\";
  // "c.txt" has no separator after it and is left alone. The n-th separator of one must be the
  // n-th '/' of the other, or the wrong folder would be made.
  std::optional<FolderFailure> failure;
  size_t slash = 0;
  for (size_t i = 0; i < folderPart.size(); ++i) {
    if (!isSeparator(folderPart[i])) continue;
    slash = native.find('/', slash);
    const std::string folder = native.substr(0, slash + 1);
    ++slash;
    bool created = false;
    int error = files.makeFolder(folder, created);
    // The first failure is kept because the deeper folders fail as a consequence of it; the loop
    // still goes on to the end.
    if (error && !failure) failure = FolderFailure{folderPart.substr(0, i + 1), error};
    // A folder that was there before gives neither `created` nor an error and stays out of the
    // record, so an undo does not try to remove it.
    if (created || error) uninstall.Add("ordner", folderPart.substr(0, i + 1));
  }
  return failure;
}

}  // namespace

// For callers without a native path at hand. The conversion comes before any folder is made, so a
// path it rejects changes nothing.
std::optional<FolderFailure> createMissingFolders(const std::string& folderPart, UninstallRecord& uninstall,
                                                  platform::FileBatch& files) {
  return createMissingFolders(folderPart, platform::nativePath(folderPart).native(), uninstall, files);
}

std::string folderFailureText(const FolderFailure& f) {
  // Both codes mean that something other than a folder occupies the name or a part of the path,
  // which the system's own wording would not make clear.
  const std::string reason = f.error == ENOTDIR || f.error == EEXIST ? "an seiner Stelle liegt eine Datei"
                                                                     : platform::localizedErrorText(f.error);
  return "Der Ordner \"" + f.folder + "\" kann nicht erstellt werden: " + reason + ".";
}

// The data is looked up and the target converted before folders are made, so a wrong XML path or
// an unusable target leaves nothing behind. If a later step fails, the folders made so far are
// already in the record and can be undone.
void installFile(const TXML& package, const std::string& xmlPath, const std::string& target,
                 UninstallRecord& uninstall, platform::FileBatch& files) {
  const TXMLNode* data = TXML::FindAttribute(package.Root(), xmlPath);
  if (!data)
    throw platform::AppError("Das Paket enth\xE4lt keine Daten unter \"" + xmlPath + "\".");
  const std::string native = platform::nativePath(target).native();
  // The folder that could not be made is the cause; the file would only fail after it.
  if (auto failure = createMissingFolders(target, native, uninstall, files))
    throw platform::AppError(folderFailureText(*failure));
  // Four bytes are enough for looksExecutable, so the whole value is not fetched just to choose
  // the file mode.
  const bool executable = looksExecutable(package.ValueText(data, 4));
  if (!files.write(native, package.ValueContent(data), executable, target))
    package.RaiseCutShort();
  uninstall.Add("dateien", target);
}

int32_t fileSizeFromXml(const TXML& package, const std::string& xmlPath) {
  const TXMLNode* data = TXML::FindAttribute(package.Root(), xmlPath);
  return data ? data->Value.Size : 0;
}

// "C:\a" gives "C:", "\\srv\share\dir" gives "\\srv\share", and "/home/u" gives "". A share name
// without a folder after it comes back whole, and "\\srv\" loses its last separator. The character
// before the colon is not checked to be a letter.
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

// "HKEY_LOCAL_MACHINE\Software\App\Dir" splits into four parts: the first is the root, the last
// the value name "Dir", and those between form the key "\Software\App". The root is compared
// exactly, case included; any other text selects the current user. Without a backslash the single
// part serves as both root and value name, and the key is "\".
RegistryTarget registryTarget(const std::string& path) {
  const std::vector<std::string> c = splitAtBackslash(path);
  const size_t n = c.size() - 1;
  RegistryTarget t;
  t.localMachine = c[0] == "HKEY_LOCAL_MACHINE";
  t.keyPath = "\\";
  for (size_t i = 1; i < n; ++i) t.keyPath += (i > 1 ? "\\" : "") + c[i];
  t.valueName = c[n];
  // The key path brings its own backslash, so two stand after the root:
  // "HKEY_LOCAL_MACHINE\\Software\App". Code that reads the record has to expect this form.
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
    // Returning before the Add below keeps a key that was not written out of the record.
    return false;
  }
  uninstall.Add("registry", t.recordLine);
  return true;
}

std::string programFilesDir() {
  try {
    // A value that is absent gives "" without a message; the message appears only when reading
    // raises an error.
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
  // The error_code overloads keep the listing from throwing: a missing folder gives an empty list,
  // and an error on the way ends it with the names found so far.
  for (fs::directory_iterator it(platform::nativePath(startMenuDir()), ec), end; !ec && it != end;
       it.increment(ec)) {
    // Separate from `ec`, so an entry whose type cannot be read is skipped without ending the
    // loop.
    std::error_code typeError;
    if (it->is_directory(typeError)) names.push_back(platform::systemPath(it->path().filename()));
  }
  // The file system's order is arbitrary; sorted, the same folders come first in every run.
  std::sort(names.begin(), names.end());
  // Cut after sorting; cutting earlier would let the directory order decide which names are kept.
  if (names.size() > kMaxStartMenuItems) names.resize(kMaxStartMenuItems);
  return names;
}

std::string createLink(const std::string& shortcut, const std::string& target, UninstallRecord& uninstall,
                       platform::FileBatch& files) {
  // "Apps\Tool.lnk" becomes "Apps\Tool.desktop", and "Apps\Tool" gets the same name. Only the
  // ending .lnk is removed, in upper or lower case.
  std::string written = shortcut;
  if (endsWithIgnoreCase(written, ".lnk")) written.resize(written.size() - 4);
  written += ".desktop";
  const fs::path linkFile = platform::nativePath(written);
  std::error_code ec;
  // The entry is started from some other working directory, so a relative target would not be
  // found. Both paths are converted before folders are made and outside the try block, so an
  // unusable one raises an error instead of returning "".
  const fs::path targetFile = fs::absolute(platform::nativePath(target), ec);
  // The result can be ignored: if a folder is missing, the write below fails and the function
  // returns "". The ending does not matter here, since only the part up to the last separator is
  // created.
  createMissingFolders(shortcut, uninstall, files);
  std::string name = linkFile.stem().string();
  try {
    platform::writeFileAtomically(written, desktopEntry(name, execLine(targetFile), looksOf(targetFile)));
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

std::string homeDir() { return folderText(platform::homeFolder()); }

// Rounds down to whole KiB and caps the result for the script's 32-bit integer: 1500000 bytes give
// 1464, and 4 TiB, which is 2^32 KiB, gives 2147483647. Scripts must test for -1 before comparing
// sizes.
int32_t freeDiskSpaceKiB(const std::string& dir) {
  std::optional<uint64_t> bytes;
  try {
    bytes = platform::freeSpace(platform::nativePath(dir));
  } catch (const platform::AppError&) {
    // a drive letter: no file system of that name here
  }
  if (!bytes) return -1;
  return int32_t(std::min<uint64_t>(*bytes / 1024, uint64_t(INT32_MAX)));
}

std::vector<Leftover> undoInstallation(UninstallRecord& record, platform::FileBatch& files) {
  RemovalPlan plan = planRemoval(record.Lines());
  std::vector<Leftover> left = carryOut(plan);
  for (const RemovalEntry& e : plan.unusable) left.push_back({e, "ist kein eindeutiger Pfad"});
  // The batch would otherwise still take removed folders for existing, and a later install into
  // them would skip creating them.
  files.forgetFolders();
  // What is left stays recorded, in its order.
  record = UninstallRecord();
  for (auto it = left.rbegin(); it != left.rend(); ++it) record.Add(it->entry.section, it->entry.line);
  return left;
}

// Works in two stages: first the program copy, then the entry that starts it. The copy is recorded
// as soon as it is written, so if the entry fails, an undo still finds the copy.
std::string createUninstallLink(const std::string& shortcut, const std::string& recordPath, const BuiltinHost& host,
                                UninstallRecord& uninstall, platform::FileBatch& files) {
  if (host.uninstallerProgram.empty())
    throw platform::AppError("F\xFCr eine Verkn\xFCpfung zum Entfernen fehlt hier das Deinstallationsprogramm.");
  size_t cut = recordPath.find_last_of("\\/");
  const std::string folder = cut == std::string::npos ? std::string() : recordPath.substr(0, cut + 1);
  const std::string program = folder + kUninstallerName;
  const std::string nativeProgram = platform::nativePath(program).native();
  if (auto failure = createMissingFolders(program, uninstall, files)) throw platform::AppError(folderFailureText(*failure));
  int error = 0;
  auto self = platform::FileReader::open(host.uninstallerProgram, error);
  if (!self)
    throw platform::AppError("Das Deinstallationsprogramm \"" + platform::systemPath(host.uninstallerProgram) +
                             "\" kann nicht gelesen werden: " + platform::localizedErrorText(error));
  platform::FileContent content;
  // A borrowed pointer: `self` owns the reader and must stay alive until the write below has
  // finished.
  content.file = self.get();
  content.size = self->size();
  content.shownSource = platform::systemPath(host.uninstallerProgram);
  if (!files.write(nativeProgram, content, true, program))
    throw platform::AppError("Das Deinstallationsprogramm \"" + content.shownSource + "\" hat sich beim Kopieren ge\xE4ndert.");
  uninstall.Add("dateien", program);

  std::string written = shortcut;
  if (endsWithIgnoreCase(written, ".lnk")) written.resize(written.size() - 4);
  written += ".desktop";
  const fs::path linkFile = platform::nativePath(written);
  // Absolute, because the entry may be started from any working directory. Only the path is needed
  // here; the record itself may be saved later.
  const fs::path record = fs::absolute(platform::nativePath(recordPath));
  // As in createLink a missing folder shows up in the write below, but here that error is not
  // caught and reaches the caller.
  createMissingFolders(shortcut, uninstall, files);
  const std::string exec = execArgument(nativeProgram) + " --uninstall " + execArgument(record.string());
  platform::writeFileAtomically(written, desktopEntry(linkFile.stem().string(), exec, looksInFolder(record.parent_path())));
  makeExecutable(linkFile);
  uninstall.Add("dateien", written);
  return written;
}

namespace builtins {

using script::TCInterpreterEx;

BuiltinResult installFile(BuiltinCall& c) {
  // The namespace must be named: inside `builtins` the handler of the same name hides the function
  // meant. The same holds for the other handlers that share a name with their function.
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
    // With the error_code overload a path that cannot be examined counts as not existing.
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

// Unlike the special folders, a chosen folder ends in a separator: "/home/u" becomes "/home/u\".
// The text stays empty when no folder came back or the host offers no dialog, so a script can test
// for "".
BuiltinResult showFolderDialog(BuiltinCall& c) {
  std::string folder = c.host.chooseFolder ? c.host.chooseFolder() : std::string();
  if (!folder.empty() && !isSeparator(folder.back())) folder += '\\';
  return TCInterpreterEx::NewStringValue(folder);
}

BuiltinResult createLink(BuiltinCall& c) {
  // The returned path is dropped, so the script does not learn that no link could be written.
  installer::createLink(c.str("s1"), c.str("s2"), c.host.uninstall, c.host.files);
  return nullptr;
}

BuiltinResult writeRegistryString(BuiltinCall& c) {
  // A failed write does not stop the script; the user has already seen the message.
  installer::writeRegistryString(c.str("s1"), c.str("s2"), c.host.uninstall);
  return nullptr;
}

BuiltinResult shellExecute(BuiltinCall& c) {
  c.host.files.flush();  // what the program may read is on disk before it starts
  // A host can supply its own way of starting programs; the direct start is used only without one.
  // In both cases the script gets no result.
  if (c.host.startProgram)
    c.host.startProgram(c.str("file"), c.str("parameters"), c.str("directory"));
  else
    installer::shellExecute(c.str("file"), c.str("parameters"), c.str("directory"));
  return nullptr;
}

BuiltinResult addToUninstallData(BuiltinCall& c) {
  // Section and line are taken as the script gives them, so undoInstallation later acts on these
  // entries just as on those noted here.
  c.host.uninstall.Add(c.str("s1"), c.str("s2"));
  return nullptr;
}

BuiltinResult saveUninstallData(BuiltinCall& c) {
  c.host.files.flush();  // the record never names files that a crash could still take away
  c.host.uninstall.Save(c.str("s1"));
  return nullptr;
}

BuiltinResult getHomeDir(BuiltinCall&) { return TCInterpreterEx::NewStringValue(homeDir()); }

BuiltinResult getFreeDiskSpace(BuiltinCall& c) { return TCInterpreterEx::NewIntValue(freeDiskSpaceKiB(c.str("dir"))); }

BuiltinResult undoInstallation(BuiltinCall& c) {
  // True only when nothing is left over; otherwise the remaining entries are still in the record.
  return TCInterpreterEx::NewBoolValue(installer::undoInstallation(c.host.uninstall, c.host.files).empty());
}

BuiltinResult createUninstallLink(BuiltinCall& c) {
  // Adds the program and the entry to the record in memory, so a script has to call
  // saveUninstallData afterwards for the saved record to name them.
  installer::createUninstallLink(c.str("s1"), c.str("s2"), c.host, c.host.uninstall, c.host.files);
  return nullptr;
}

}  // namespace builtins

}  // namespace installer
