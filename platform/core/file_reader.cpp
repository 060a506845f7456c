/*
 * Opens a regular file once and serves reads at given offsets from that descriptor until the
 * destructor closes it. No read moves a shared file position, so calls do not disturb each other.
 * Interrupted reads are retried; other read failures become an AppError.
 */
#include "platform/core/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/error_text.h"
#include "platform/core/errors.h"

namespace platform {

namespace {
// Takes the reason from errno, so call it straight after the failing read.
[[noreturn]] void raiseReadError(const std::string& shown) {
  throw AppError("Lesefehler in \"" + shown + "\": " + localizedErrorText(errno));
}
}  // namespace

std::unique_ptr<FileReader> FileReader::open(const std::filesystem::path& file, int& error) {
  // Non-blocking: a fifo in the file's place must not wait for a writer.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  struct stat st{};
  // A failed fstat gives its own errno, a folder EISDIR, any other non-regular file EINVAL.
  error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : S_ISREG(st.st_mode) ? 0 : EINVAL;
  if (error) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<FileReader>(new FileReader(fd, uint64_t(st.st_size)));
}

FileReader::~FileReader() { ::close(fd_); }

size_t FileReader::readAt(uint64_t offset, char* out, size_t n, const std::string& shown) const {
  size_t got = 0;
  while (got < n) {
    // After 60 of 100 bytes, the next round asks for 40 at offset + 60.
    ssize_t r = ::pread(fd_, out + got, n - got, off_t(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) raiseReadError(shown);
    if (r == 0) break;
    got += size_t(r);
  }
  return got;
}

size_t FileReader::readCachedAt(uint64_t offset, char* out, size_t n, const std::string& shown) const {
  iovec piece{out, n};
  for (;;) {
    ssize_t r = ::preadv2(fd_, &piece, 1, off_t(offset), RWF_NOWAIT);
    if (r >= 0) return size_t(r);
    // Nothing is in memory yet; callers get the same 0 at the file's end.
    if (errno == EAGAIN) return 0;
    if (errno != EINTR) break;
  }
  // A file system that cannot tell reads it the ordinary way.
  if (errno == EOPNOTSUPP || errno == EINVAL) return readAt(offset, out, n, shown);
  raiseReadError(shown);
}

void FileReader::adviseSequential() const { ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL); }

}  // namespace platform
