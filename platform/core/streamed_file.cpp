/*
 * Collects the pieces in a temporary file in the target's own folder, because a rename works only
 * within one file system. fd_ holds the state: while it is open the destructor closes and deletes
 * the temporary file; once commit has set it to -1, commit does its own clean-up. Each append must
 * come before commit.
 */
#include "platform/core/streamed_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/descriptor_io.h"
#include "platform/core/error_text.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"

namespace platform {

namespace {

[[noreturn]] void raise(const char* what, const std::filesystem::path& target, int errnum) {
  throw AppError(std::string(what) + " \"" + systemPath(target) + "\": " + localizedErrorText(errnum));
}

}  // namespace

StreamedFile::StreamedFile(const std::filesystem::path& target) : target_(target) {
  const std::filesystem::path folder = target.parent_path();
  // A bare name has no parent folder: "a.bin" becomes "./.a.bin.XXXXXX", whose X's mkstemp fills
  // in.
  temporary_ = (folder.empty() ? std::string(".") : folder.native()) + "/." + target.filename().native() + ".XXXXXX";
  fd_ = ::mkstemp(temporary_.data());
  if (fd_ < 0) raise("Datei kann nicht erstellt werden:", target_, errno);
  // The umask can be read only by setting it, so it is put back at once; 022 gives mode 0644.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd_, 0666 & ~mask);  // as a plain new file, not mkstemp's 0600
}

StreamedFile::~StreamedFile() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temporary_.c_str());
}

void StreamedFile::append(std::string_view bytes) {
  if (!writeAll(fd_, bytes)) raise("Schreibfehler in", target_, errno);
}

void StreamedFile::commit() {
  // Flushed before the rename, so the target's name does not pass to content still unwritten.
  if (::fsync(fd_) != 0) raise("Schreibfehler in", target_, errno);
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    int error = errno;
    ::unlink(temporary_.c_str());
    raise("Schreibfehler in", target_, error);
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    int error = errno;
    ::unlink(temporary_.c_str());
    raise("Datei kann nicht ersetzt werden:", target_, error);
  }
}

}  // namespace platform
