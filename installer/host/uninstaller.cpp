/*
 * Turns the lines of an uninstall record into a removal plan and carries it out on the file system
 * and the registry. readRecord checks that the file is a record, planRemoval sorts its lines by
 * section and sets aside the paths it cannot pin down, and carryOut attempts the rest. A failed
 * removal does not stop the run: the helpers return a reason as text, an empty one meaning that
 * the entry is gone, and carryOut collects the others. carryOut takes the lists in the order it
 * finds them, so it relies on planRemoval's sorting.
 */
#include "installer/host/uninstaller.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string_view>

#include "installer/host/uninstall_record.h"
#include "platform/core/error_text.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/registry/registry.h"

namespace installer {

namespace reg = platform::registry;

namespace {

bool isHeader(const std::string& line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

// The file-system path of a record line; empty when it is not absolute and plain.
std::string plainPath(const std::string& line) {
  std::string native;
  try {
    native = platform::nativePath(line).native();
  } catch (const platform::AppError&) {
    return {};  // a drive letter
  }
  if (native.empty() || native[0] != '/') return {};
  size_t start = 0;
  while (start < native.size()) {
    size_t end = native.find('/', start);
    // Parts are compared whole: "/opt/a..b" passes, "/opt/../etc" does not. Empty parts from
    // doubled slashes pass as well; Remover::remove skips them.
    std::string_view part = std::string_view(native).substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == "." || part == "..") return {};
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return native;
}

// "/opt/x//" becomes "/opt/x", while a lone "/" stays.
std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Sort key for folders: "/opt/x/y" counts 3 and "/opt/x" 2, so the inner one is removed first.
size_t depth(const std::string& path) { return size_t(std::count(path.begin(), path.end(), '/')); }

// Owns one file descriptor and closes it on every way out of Remover::remove. A negative value
// stands for a failed open and is not closed. Copies are forbidden because two owners would close
// the same descriptor twice.
class Closer {
 public:
  explicit Closer(int fd) : fd_(fd) {}
  ~Closer() {
    if (fd_ >= 0) ::close(fd_);
  }
  Closer(const Closer&) = delete;
  Closer& operator=(const Closer&) = delete;
  int get() const { return fd_; }
  // Closes the held folder first, so the next one must already have been opened through it.
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// Removing one entry of a folder, reached without following a link below the recorded folder
// that holds it.
class Remover {
 public:
  explicit Remover(const std::vector<std::string>& recordedFolders) {
    for (const std::string& f : recordedFolders) folders_.push_back(withoutTrailingSlash(f));
  }

  // "" when `path` is gone now, else why not.
  std::string remove(const std::string& path, bool folder) {
    // "/opt/app/x.txt" splits into parent "/opt/app" and name "x.txt"; "/x" has the parent "/".
    // The path must be absolute, as plainPath ensures, or there would be no slash to split at.
    const std::string target = withoutTrailingSlash(path);
    const size_t slash = target.rfind('/');
    const std::string parent = slash == 0 ? "/" : target.substr(0, slash);
    const std::string name = target.substr(slash + 1);
    if (name.empty()) return "ist die Wurzel des Dateisystems";

    // From the outermost recorded folder holding the entry, so that no part below it, recorded
    // folders included, is a link; above it, the system's own links (a home folder elsewhere)
    // are as the user has them.
    std::string anchor = parent;
    bool recorded = false;
    // The shortest match wins: with "/opt/app" and "/opt/app/data" recorded, "/opt/app/data/x"
    // starts from "/opt/app". The added "/" keeps "/opt/app" from matching "/opt/app2".
    for (const std::string& f : folders_)
      if (f != target && (parent == f || parent.rfind(f + "/", 0) == 0) && (!recorded || f.size() < anchor.size())) {
        anchor = f;
        recorded = true;
      }
    // O_PATH needs no read permission on the folder and is enough for the *at calls below.
    // O_NOFOLLOW concerns only the last part of the path, here the recorded folder itself.
    Closer dir(::open(anchor.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC | (recorded ? O_NOFOLLOW : 0)));
    // A missing folder means that the entry in it is gone too, which counts as success.
    if (dir.get() < 0) return errno == ENOENT ? "" : recorded && (errno == ELOOP || errno == ENOTDIR) ? kBehindLink : reasonFor(errno);
    // Parent "/opt/app/data/img" with anchor "/opt/app" leaves "data/img"; the loop opens "data"
    // and then "img" inside it. When the anchor is the parent itself, nothing is left to walk.
    const std::string below = parent == anchor ? std::string() : parent.substr(anchor == "/" ? 1 : anchor.size() + 1);
    for (size_t at = 0; at < below.size();) {
      size_t end = std::min(below.find('/', at), below.size());
      const std::string part = below.substr(at, end - at);
      at = end + 1;
      if (part.empty()) continue;
      // One part at a time, because with several parts in one call O_NOFOLLOW would still let
      // links in the earlier ones be followed.
      int next = ::openat(dir.get(), part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
      if (next < 0) return errno == ENOENT ? "" : errno == ELOOP || errno == ENOTDIR ? kBehindLink : reasonFor(errno);
      dir.reset(next);
    }
    // Looks at the entry itself and not at a link's target: a link recorded as a file is removed
    // as a link, one recorded as a folder is refused.
    struct stat st{};
    if (::fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? "" : reasonFor(errno);
    if (folder && !S_ISDIR(st.st_mode)) return S_ISLNK(st.st_mode) ? "ist ein symbolischer Verweis, kein Ordner" : "ist kein Ordner";
    if (!folder && S_ISDIR(st.st_mode)) return "ist ein Ordner";
    // AT_REMOVEDIR removes a folder only when it is empty, so content that the record does not
    // name keeps its folder in place.
    if (::unlinkat(dir.get(), name.c_str(), folder ? AT_REMOVEDIR : 0) != 0)
      return errno == ENOENT ? "" : errno == ENOTEMPTY || errno == EEXIST ? "ist nicht leer" : reasonFor(errno);
    return {};
  }

 private:
  static constexpr const char* kBehindLink = "liegt hinter einem symbolischen Verweis";
  static std::string reasonFor(int error) { return platform::localizedErrorText(error); }

  std::vector<std::string> folders_;
};

std::string removeKey(const std::string& line) {
  // Splits at the first backslash; without one the whole line is the root and the key path stays
  // empty.
  const size_t sep = line.find('\\');
  const std::string root = line.substr(0, sep);
  const std::string keyPath = sep == std::string::npos ? std::string() : line.substr(sep + 1);
  // As writeRegistryString wrote it: any other first part meant the current user's hive.
  try {
    switch (reg::deleteKey(root == "HKEY_LOCAL_MACHINE" ? reg::Root::LocalMachine : reg::Root::CurrentUser, keyPath)) {
      case reg::KeyRemoval::Removed:
      case reg::KeyRemoval::Missing: return {};
      case reg::KeyRemoval::HasSubkeys: return "hat Unterschl\xFCssel, die nicht im Verzeichnis stehen";
      case reg::KeyRemoval::Refused: return "ist ein Wurzelschl\xFCssel";
    }
  } catch (const platform::AppError& e) {
    return e.what();
  }
  return {};
}

}  // namespace

RemovalPlan planRemoval(const std::vector<std::string>& recordLines) {
  RemovalPlan plan;
  std::string section;
  std::set<std::pair<std::string, std::string>> seen;
  for (const std::string& line : recordLines) {
    if (isHeader(line)) {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    // Section and line together make a duplicate, so the same text may stand in two sections.
    // Lines before the first header have no section name and match no case below.
    if (line.empty() || !seen.insert({section, line}).second) continue;
    if (section == "programm") {
      plan.program = line;  // newest first: the setup names the program before anything else
    } else if (section == "registry") {
      plan.keys.push_back({section, line});
    } else if (section == "dateien" || section == "ordner") {
      // Only tested here: the plan keeps the line as recorded, for display, and carryOut converts
      // it again.
      if (plainPath(line).empty()) plan.unusable.push_back({section, line});
      else (section == "dateien" ? plan.files : plan.folders).push_back({section, line});
    }
  }
  // Innermost first, whatever order merged records brought.
  std::stable_sort(plan.folders.begin(), plan.folders.end(), [](const RemovalEntry& a, const RemovalEntry& b) {
    return depth(plainPath(a.line)) > depth(plainPath(b.line));
  });
  return plan;
}

std::vector<std::string> readRecord(const std::string& path) {
  std::vector<std::string> lines = UninstallRecord::SplitText(platform::readFile(path));
  if (lines.empty() || lines.front() != UninstallRecord::kFirstLine)
    throw platform::AppError("Die Datei \"" + path + "\" ist keine Deinstallationsdatei eines Setups.");
  return lines;
}

std::vector<Leftover> carryOut(const RemovalPlan& plan) {
  std::vector<std::string> folders;
  for (const RemovalEntry& f : plan.folders) folders.push_back(plainPath(f.line));
  // The remover gets every planned folder before the first file goes, since files too are reached
  // from the outermost recorded folder.
  Remover remover(folders);
  std::vector<Leftover> left;
  for (const RemovalEntry& f : plan.files)
    if (std::string why = remover.remove(plainPath(f.line), false); !why.empty()) left.push_back({f, why});
  for (const RemovalEntry& k : plan.keys)
    if (std::string why = removeKey(k.line); !why.empty()) left.push_back({k, why});
  // Comes last, when the files are gone; removing inner folders first can leave the outer ones
  // empty in turn.
  for (const RemovalEntry& f : plan.folders)
    if (std::string why = remover.remove(plainPath(f.line), true); !why.empty()) left.push_back({f, why});
  return left;
}

std::string programName(const RemovalPlan& plan) { return plan.program.empty() ? "das Programm" : plan.program; }

}  // namespace installer
