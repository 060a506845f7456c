#include "platform/core/save_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/core/errors.h"
#include "platform/core/files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinkDepth = 40;  // as the kernel allows before ELOOP

[[noreturn]] void raiseNotRegular(std::string_view shown) {
  throw AppError("Datei kann nicht gespeichert werden: \"" + std::string(shown) +
                 "\": keine gew\xF6hnliche Datei");
}

// The file the path finally names, following links one by one (a link to a missing file
// resolves to that missing file, which the save then creates).
fs::path resolveLinks(fs::path p, std::string_view shown) {
  for (int depth = 0;; ++depth) {
    struct stat st{};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    if (depth == kMaxLinkDepth) raiseFileError("Datei kann nicht erstellt werden:", shown, ELOOP);
    std::error_code ec;
    fs::path target = fs::read_symlink(p, ec);
    if (ec) raiseFileError("Datei kann nicht erstellt werden:", shown, ec.value());
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
}

bool writeAll(int fd, std::string_view bytes, off_t offset) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + off_t(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

// A new, empty file beside `target` that no one else uses. Created with mode 0666 so the umask
// gives a new file the rights a plain create would give it.
int createTemporary(const fs::path& target, std::string& name) {
  const fs::path folder = target.parent_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[6];
    if (::getrandom(random, sizeof random, 0) != sizeof random) return -1;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%02x%02x%02x%02x%02x%02x", random[0], random[1],
                  random[2], random[3], random[4], random[5]);
    name = (folder / ("." + target.filename().string() + suffix)).string();
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Into the existing file itself, for when replacing it would cost the user something. The
// file grows to its new size before any byte of it changes, so a full disk or a file-size limit
// is found while the old content is still whole.
void writeInPlace(const fs::path& target, std::string_view bytes, std::string_view shown) {
  int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) raiseFileError("Datei kann nicht geschrieben werden:", shown, errno);
  auto fail = [&](int e) {
    ::close(fd);
    raiseFileError("Schreibfehler in", shown, e);
  };
  struct stat st{};
  if (::fstat(fd, &st) != 0) fail(errno);
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    raiseNotRegular(shown);
  }
  const off_t oldSize = st.st_size;
  const off_t newSize = off_t(bytes.size());
  if (newSize > oldSize) {
    if (int e = ::posix_fallocate(fd, oldSize, newSize - oldSize); e != 0) {
      // Drop whatever part was reserved; the allocation's error is the one to report.
      [[maybe_unused]] const int dropped = ::ftruncate(fd, oldSize);
      fail(e);
    }
  }
  if (!writeAll(fd, bytes, 0)) fail(errno);
  if (::ftruncate(fd, newSize) != 0) fail(errno);
  if (::fsync(fd) != 0) fail(errno);
  if (::close(fd) != 0) raiseFileError("Schreibfehler in", shown, errno);
}

bool mayNotCreate(int e) { return e == EACCES || e == EPERM; }

enum class Replace { Done, NoNewFile, OwnerNotKept, NoRename };
struct Replaced {
  Replace result;
  int error = 0;  // errno of NoNewFile and NoRename
};

// Writes the bytes into a complete, flushed temporary file beside `target` with the rights of
// `old` (null: a new file) and renames it over `target`. With `keepOwner` it also takes the
// owner of `old`, and stops before the rename where it cannot. Raises when
// writing fails; the other failures are returned. Nothing temporary is left either way.
Replaced replaceThroughTemporary(const fs::path& target, std::string_view bytes,
                                 std::string_view shown, const struct stat* old, bool keepOwner) {
  std::string temporary;
  int fd = createTemporary(target, temporary);
  if (fd < 0) return {Replace::NoNewFile, errno};
  auto discard = [&] {
    ::close(fd);
    ::unlink(temporary.c_str());
  };
  auto fail = [&](const char* what, int e) {
    discard();
    raiseFileError(what, shown, e);
  };
  if (old) {
    struct stat created{};
    if (::fstat(fd, &created) != 0) fail("Datei kann nicht erstellt werden:", errno);
    if (keepOwner && (created.st_uid != old->st_uid || created.st_gid != old->st_gid) &&
        ::fchown(fd, old->st_uid, old->st_gid) != 0) {
      discard();
      return {Replace::OwnerNotKept};
    }
    if (::fchmod(fd, old->st_mode & 07777) != 0) fail("Datei kann nicht erstellt werden:", errno);
  }
  if (!writeAll(fd, bytes, 0)) fail("Schreibfehler in", errno);
  if (::fsync(fd) != 0) fail("Schreibfehler in", errno);
  if (::close(fd) != 0) {
    int e = errno;
    ::unlink(temporary.c_str());
    raiseFileError("Schreibfehler in", shown, e);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    int e = errno;
    ::unlink(temporary.c_str());
    return {Replace::NoRename, e};
  }
  return {Replace::Done};
}

void save(const fs::path& named, std::string_view bytes, std::string_view shown) {
  const fs::path target = resolveLinks(named, shown);
  struct stat old{};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) raiseFileError("Datei kann nicht erstellt werden:", shown, errno);
  if (exists) {
    if (!S_ISREG(old.st_mode)) raiseNotRegular(shown);
    // A rename would replace a write-protected file as easily as any other.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
      raiseFileError("Datei kann nicht geschrieben werden:", shown, errno);
    if (old.st_nlink > 1) return writeInPlace(target, bytes, shown);
  }
  const Replaced r = replaceThroughTemporary(target, bytes, shown, exists ? &old : nullptr, true);
  switch (r.result) {
    case Replace::Done:
      return;
    case Replace::OwnerNotKept:
      return writeInPlace(target, bytes, shown);
    case Replace::NoNewFile:
      if (exists && mayNotCreate(r.error)) return writeInPlace(target, bytes, shown);
      raiseFileError("Datei kann nicht erstellt werden:", shown, r.error);
    case Replace::NoRename:
      // A sticky folder or a file mounted in place cannot be renamed over, but still written.
      if (exists && (mayNotCreate(r.error) || r.error == EBUSY))
        return writeInPlace(target, bytes, shown);
      raiseFileError("Datei kann nicht ersetzt werden:", shown, r.error);
  }
}

// Whatever stands at the path is replaced, a link as well as a file.
void replace(const fs::path& native, std::string_view bytes, std::string_view shown) {
  struct stat old{};
  const bool exists = ::stat(native.c_str(), &old) == 0;
  const Replaced r = replaceThroughTemporary(native, bytes, shown, exists ? &old : nullptr, false);
  if (r.result == Replace::NoNewFile)
    raiseFileError("Datei kann nicht erstellt werden:", shown, r.error);
  if (r.result == Replace::NoRename)
    raiseFileError("Datei kann nicht ersetzt werden:", shown, r.error);
}

}  // namespace

void saveFile(std::string_view path, std::string_view bytes) {
  save(nativePath(path), bytes, path);
}

void saveNativeFile(const std::filesystem::path& native, std::string_view bytes) {
  save(native, bytes, systemPath(native));
}

void writeFileAtomically(std::string_view path, std::string_view bytes) {
  replace(nativePath(path), bytes, path);
}

void writeNativeFileAtomically(const std::filesystem::path& native, std::string_view bytes) {
  replace(native, bytes, systemPath(native));
}

}  // namespace platform
