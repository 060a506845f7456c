/*
 * Writes files in bulk and leaves durability to a flush per file system. Each write creates the
 * target directly or, if the name is taken, fills a temporary file beside it and renames that over
 * the target. Along the way it records one open folder descriptor per device, and these
 * descriptors are what the background flush and the final flush sync. The background thread uses
 * them too, so it is joined before they are closed.
 */
#include "platform/core/file_batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/core/descriptor_io.h"
#include "platform/core/error_text.h"
#include "platform/core/errors.h"

namespace platform {

namespace {

[[noreturn]] void raise(const char* what, const std::string& shown, int errnum) {
  throw AppError(std::string(what) + " \"" + shown + "\": " + localizedErrorText(errnum));
}

// Moves each read bit to the execute place of the same class: 0640 gives 0640 | 0110 = 0750.
mode_t withExecute(mode_t mode) { return mode | ((mode & 0444) >> 2); }

mode_t defaultMode() {
  // The mask can only be read by setting it, so the old value goes back at once. A mask of 022
  // gives 0644.
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Copies the content into `out`; the number of bytes copied, fewer only where a source file
// ends. -1 with errno on a write error.
int64_t copyContent(const FileContent& content, int out) {
  // Content from memory reports the length of bytes, which write() compares with size, so a size
  // above that length counts as a source that ended early.
  if (!content.file) return writeAll(out, content.bytes) ? int64_t(content.bytes.size()) : -1;
  const int in = content.file->descriptor();
  // copy_file_range advances this offset and the output's own position, so the buffer loop below
  // resumes exactly where the kernel copy stopped.
  off_t offset = off_t(content.offset);
  uint64_t left = content.size;
  // In the kernel first: no copy through this process, shared blocks where the file system can.
  while (left > 0) {
    ssize_t n = ::copy_file_range(in, &offset, out, nullptr, size_t(std::min<uint64_t>(left, 1u << 30)), 0);
    if (n > 0) {
      left -= uint64_t(n);
      continue;
    }
    if (n == 0) return int64_t(content.size - left);
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != EBADF) return -1;
    break;  // not between these files: through a buffer
  }
  constexpr size_t kBuffer = 1 << 20;
  std::unique_ptr<char[]> buffer;
  if (left > 0) buffer.reset(new char[kBuffer]);
  while (left > 0) {
    size_t want = size_t(std::min<uint64_t>(left, kBuffer));
    size_t got = content.file->readAt(uint64_t(offset), buffer.get(), want, content.shownSource);
    if (!writeAll(out, std::string_view(buffer.get(), got))) return -1;
    offset += off_t(got);
    left -= got;
    if (got < want) break;
  }
  return int64_t(content.size - left);
}

}  // namespace

FileBatch::~FileBatch() {
  // The background thread may still be using the descriptors closed below.
  finishEarlyFlush();
  for (const FileSystem& f : fileSystems_) {
    ::syncfs(f.folderFd);  // whatever was not flushed yet; nobody is left to hear of a failure
    ::close(f.folderFd);
  }
}

int FileBatch::makeFolder(const std::string& folder, bool& created) {
  created = false;
  const std::string& key = folder;
  if (knownFolders_.count(key)) return 0;
  if (::mkdir(key.c_str(), 0777) == 0) {
    created = true;
    knownFolders_.insert(key);
    // The new entry lives in the parent folder: its file system is flushed too.
    int fd = ::open(key.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      remember(fd, folder);
      ::close(fd);
    }
    return 0;
  }
  int error = errno;
  // An existing folder can fail to be made for other reasons too (a read-only file system).
  struct stat st{};
  if (::stat(key.c_str(), &st) == 0) {
    // EEXIST only says that the name is taken; for something other than a folder, ENOTDIR tells
    // the caller why it is unusable.
    if (!S_ISDIR(st.st_mode)) return error == EEXIST ? ENOTDIR : error;
    knownFolders_.insert(key);
    return 0;
  }
  return error;
}

namespace {

// The folder part of a file-system path ("" for a bare name).
std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

bool FileBatch::write(const std::string& path, const FileContent& content, bool executable,
                      const std::string& shown) {
  const std::string folder = folderOf(path);
  std::string temporary;  // empty while the target itself is written
  // O_EXCL makes this fail on any existing name, a symbolic link included, so a file already there
  // is never truncated in place.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, executable ? 0777 : 0666);
  if (fd < 0 && errno == EEXIST) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) raise("Datei kann nicht erstellt werden:", shown, EISDIR);
    // lstat does not follow a symbolic link, so a link gets the default rights and the rename
    // replaces the link itself, not the file it points to.
    mode_t mode = S_ISREG(st.st_mode) ? mode_t(st.st_mode & 07777) : defaultMode();
    // "/a/b.txt" gives "/a/.b.txt.XXXXXX", and a bare "b.txt" gives "./.b.txt.XXXXXX". Staying in
    // the target's folder lets rename replace the target in one step.
    temporary = (folder.empty() ? std::string(".") : folder) + "/." + path.substr(path.rfind('/') + 1) + ".XXXXXX";
    fd = ::mkstemp(temporary.data());
    // mkstemp creates the file with rights for the owner only, so the intended ones are set here.
    if (fd >= 0) ::fchmod(fd, executable ? withExecute(mode) : mode);
  }
  if (fd < 0) raise("Datei kann nicht erstellt werden:", shown, errno);

  const std::string& written = temporary.empty() ? path : temporary;
  auto fail = [&](const char* what, int error) {
    ::close(fd);
    ::unlink(written.c_str());
    raise(what, shown, error);
  };
  int64_t copied = 0;
  try {
    copied = copyContent(content, fd);
  } catch (...) {
    ::close(fd);
    ::unlink(written.c_str());
    throw;
  }
  if (copied < 0) fail("Schreibfehler in", errno);
  if (uint64_t(copied) < content.size) {
    ::close(fd);
    ::unlink(written.c_str());
    return false;
  }
  // Must come before the close, since the device is read from the open descriptor.
  remember(fd, folder);
  if (::close(fd) != 0) {
    // Saved first because unlink may change errno.
    int error = errno;
    ::unlink(written.c_str());
    raise("Schreibfehler in", shown, error);
  }
  if (!temporary.empty() && ::rename(temporary.c_str(), path.c_str()) != 0) {
    int error = errno;
    ::unlink(temporary.c_str());
    raise("Datei kann nicht ersetzt werden:", shown, error);
  }
  noteWritten(content.size);
  return true;
}

void FileBatch::noteWritten(uint64_t bytes) {
  bytesSinceFlush_ += bytes;
  ++filesSinceFlush_;
  // A background flush is due after 32 MiB or 4096 files, whichever comes first. While one is
  // running the counters keep growing, so the next can start with the first write after it ends.
  if ((bytesSinceFlush_ < (uint64_t(32) << 20) && filesSinceFlush_ < 4096) || earlyFlushRunning_) return;
  // The earlier thread has done its work but is still joinable, and assigning to a joinable
  // std::thread would terminate the program.
  finishEarlyFlush();
  // The thread gets its own copy of the descriptors because remember() may grow fileSystems_ while
  // it runs.
  std::vector<int> folders;
  for (const FileSystem& f : fileSystems_) folders.push_back(f.folderFd);
  bytesSinceFlush_ = filesSinceFlush_ = 0;
  earlyFlushRunning_ = true;
  earlyFlush_ = std::thread([this, folders] {
    for (int fd : folders) ::syncfs(fd);  // failures show in the final flush
    earlyFlushRunning_ = false;
  });
}

void FileBatch::finishEarlyFlush() {
  if (earlyFlush_.joinable()) earlyFlush_.join();
}

void FileBatch::remember(int fd, const std::string& folder) {
  struct stat st{};
  if (::fstat(fd, &st) != 0) return;
  // One descriptor per device is enough, as syncfs covers the whole file system it belongs to.
  for (const FileSystem& f : fileSystems_)
    if (f.device == st.st_dev) return;
  int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) fileSystems_.push_back({st.st_dev, folderFd});
}

void FileBatch::flush() {
  finishEarlyFlush();
  int error = 0;
  for (const FileSystem& f : fileSystems_) {
    // Keeps the first error but still syncs and closes the rest. The list is emptied even on
    // failure, so pending() is false afterwards and a second flush() does not retry.
    if (::syncfs(f.folderFd) != 0 && !error) error = errno;
    ::close(f.folderFd);
  }
  fileSystems_.clear();
  if (error)
    throw AppError("Die installierten Dateien konnten nicht sicher gespeichert werden: " + localizedErrorText(error));
}

}  // namespace platform
