#include "platform/registry/hive_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/core/errors.h"
#include "platform/core/files.h"

namespace platform::registry {
namespace {

const char* envOrNull(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

[[noreturn]] void raiseWriteError(const std::filesystem::path& file, int errnum) {
  throw AppError("Die Registrierungsdatei \"" + systemPath(file) +
                 "\" kann nicht geschrieben werden: " + systemErrorText(errnum));
}

// Holds a flock on the hive's lock file while alive: exclusive for writers, shared for readers,
// since a save may write the hive in place (hard links, a folder that takes no new file). The
// lock file is never replaced, so every process locks the same inode. Where the folder takes no
// new file and holds no lock file, the hive itself is locked: there it cannot be replaced by a
// rename either, so it keeps its inode too.
class HiveLock {
 public:
  HiveLock(const std::filesystem::path& hive, int operation) {
    auto lockFile = hive;
    lockFile += ".lock";
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const int createError = errno;
    if (fd_ < 0 && createError != ENOENT) fd_ = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0 && createError != ENOENT)
      fd_ = ::open(hive.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) raiseWriteError(hive, createError);
    while (::flock(fd_, operation) != 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd_);
      raiseWriteError(hive, e);
    }
  }
  ~HiveLock() { ::close(fd_); }  // closing releases the lock
  HiveLock(const HiveLock&) = delete;
  HiveLock& operator=(const HiveLock&) = delete;

 private:
  int fd_ = -1;
};

// False when the file does not exist or is no regular file (a device or fifo holds no hive,
// and the save refuses it); raises for any other failure, so a hive that exists but cannot be
// read is never overwritten with less than it holds.
bool readExisting(const std::filesystem::path& file, std::string& text) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENXIO) return false;
    throw AppError("Die Registrierungsdatei \"" + systemPath(file) +
                   "\" kann nicht gelesen werden: " + systemErrorText(errno));
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  text.clear();
  char buf[65536];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      throw AppError("Die Registrierungsdatei \"" + systemPath(file) +
                     "\" kann nicht gelesen werden: " + systemErrorText(e));
    }
    text.append(buf, size_t(n));
  }
  ::close(fd);
  return true;
}

}  // namespace

std::filesystem::path homeFolder() {
  if (const char* home = envOrNull("HOME")) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

std::filesystem::path hiveFolder(Root root) {
  if (root == Root::LocalMachine) {
    if (const char* dir = envOrNull("LMS_HKLM_DIR")) return dir;
    return "/var/lib/lumo-registry";
  }
  if (const char* dir = envOrNull("LMS_HKCU_DIR")) return dir;
  // The XDG rules ignore a relative XDG_CONFIG_HOME.
  if (const char* xdg = envOrNull("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
    return std::filesystem::path(xdg) / "lumo-registry";
  return homeFolder() / ".config" / "lumo-registry";
}

std::filesystem::path hiveFile(Root root) {
  return hiveFolder(root) / (root == Root::LocalMachine ? "machine.reg" : "user.reg");
}

Hive loadHive(Root root) {
  const auto file = hiveFile(root);
  std::string text;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return {};
  try {
    HiveLock lock(file, LOCK_SH);
    if (!readExisting(file, text)) return {};
  } catch (const AppError&) {
    return {};
  }
  return Hive::parse(text);
}

void updateHive(Root root, const std::function<bool(Hive&)>& change) {
  const auto folder = hiveFolder(root);
  const auto file = hiveFile(root);
  std::error_code ec;
  if (std::filesystem::create_directories(folder, ec) && root == Root::LocalMachine)
    ::chmod(folder.c_str(), 0755);  // readable by every user whatever the umask
  if (ec) raiseWriteError(file, ec.value());

  HiveLock lock(file, LOCK_EX);
  std::string text;
  const bool existed = readExisting(file, text);
  Hive hive = Hive::parse(text);
  if (!change(hive)) return;
  saveNativeFile(file, hive.serialize());
  if (!existed && root == Root::LocalMachine) ::chmod(file.c_str(), 0644);
}

}  // namespace platform::registry
