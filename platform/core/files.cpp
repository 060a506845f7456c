/*
 * Turns the system's Windows-1252 paths into file-system paths and does simple queries and
 * whole-file reads on them. fileExists, mayWrite and readFile all go through nativePath, so a
 * drive letter raises AppError in each of them, even in the two that answer with a bool.
 */
#include "platform/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/error_text.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace platform {

std::string systemErrorText(int errnum) { return localizedErrorText(errnum); }

void raiseFileError(std::string_view what, std::string_view path, int errnum) {
  throw AppError(std::string(what) + " \"" + std::string(path) + "\": " + systemErrorText(errnum));
}

namespace {

bool hasDriveLetter(std::string_view p) {
  return p.size() >= 2 && p[1] == ':' &&
         ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

}  // namespace

std::filesystem::path nativePath(std::string_view path) {
  if (hasDriveLetter(path))
    throw AppError("Der Pfad \"" + std::string(path) +
                   "\" enth\xE4lt eine Laufwerksangabe und ist hier ung\xFCltig.");
  std::string p(path);
  for (char& c : p)
    if (c == '\\') c = '/';
  return std::filesystem::path(win1252ToUtf8(p));
}

std::string systemPath(const std::filesystem::path& p) { return utf8ToWin1252(p.string()); }

std::string programFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // When the link cannot be read, the current folder stands in, with the same trailing '/'.
  if (ec) return "./";
  std::string folder = systemPath(exe.parent_path());
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

bool fileExists(std::string_view path) {
  std::error_code ec;
  // With an error_code, a missing file or a folder that may not be searched gives false instead of
  // an exception.
  return std::filesystem::is_regular_file(nativePath(path), ec);
}

bool mayWrite(std::string_view path) { return ::access(nativePath(path).c_str(), W_OK) == 0; }

std::string readFile(std::string_view path) {
  auto native = nativePath(path);
  int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) raiseFileError("Datei kann nicht ge\xF6" "ffnet werden:", path, errno);
  // One read into a buffer of the file's size: the game reads whole question files at every
  // new game. A file that grows meanwhile is read on to its end.
  struct stat st{};
  std::string data;
  // Only a regular file's size is a useful start; otherwise the buffer begins empty and the loop
  // makes it.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) data.resize(size_t(st.st_size));
  size_t done = 0;
  while (true) {
    // A full buffer does not prove the end, only a read of 0 does, and that needs room to read
    // into. So a 100-byte file grows the buffer to 65536 here, a 40000-byte one to 80000, before
    // the last read.
    if (done == data.size()) data.resize(std::max<size_t>(2 * data.size(), 65536));
    ssize_t n = ::read(fd, data.data() + done, data.size() - done);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      // close may change errno, so it is kept for the message.
      int e = errno;
      ::close(fd);
      raiseFileError("Lesefehler in", path, e);
    }
    done += size_t(n);
  }
  ::close(fd);
  data.resize(done);
  return data;
}

}  // namespace platform
