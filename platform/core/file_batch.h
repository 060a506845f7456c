#pragma once
// Writing many files quickly and durably, as an install does: a new file is written directly, an
// existing one is replaced through a temporary file renamed over it, and nothing is flushed one
// by one; flush() makes everything written so far durable with one flush per file system
// (contents, renames and the new folder entries alike). Folders known to exist are not looked
// up again.
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/core/file_reader.h"

namespace platform {

// What to write: `size` bytes of `file` from `offset`, or `bytes` when there is no file.
struct FileContent {
  const FileReader* file = nullptr;
  uint64_t offset = 0;
  uint64_t size = 0;
  std::string_view bytes;
  std::string shownSource;  // names the file in read errors
};

class FileBatch {
 public:
  FileBatch() = default;
  ~FileBatch();
  FileBatch(const FileBatch&) = delete;
  FileBatch& operator=(const FileBatch&) = delete;

  // Makes sure `folder` (a file-system path) exists, creating it (one level) when it does not. 0
  // when it exists now, else the reason (errno); `created` says whether this call made it.
  int makeFolder(const std::string& folder, bool& created);
  bool knownFolder(const std::string& folder) const { return knownFolders_.count(folder) > 0; }
  // Folders may have gone (an install undone): look them up again.
  void forgetFolders() { knownFolders_.clear(); }

  // Writes `content` to `target`, with execute rights where read rights are when `executable`.
  // A file that is replaced keeps its rights. Failures raise AppError naming the target as
  // `shown` (Windows-1252) and leave no partial file behind. False when the source ended
  // before `size` bytes: nothing is left at the target then either.
  bool write(const std::string& target, const FileContent& content, bool executable, const std::string& shown);

  // One flush of each file system written to since the last flush. Raises AppError.
  void flush();
  bool pending() const { return !fileSystems_.empty(); }

 private:
  void remember(int fd, const std::string& folder);
  void noteWritten(uint64_t bytes);
  void finishEarlyFlush();

  std::unordered_set<std::string> knownFolders_;
  struct FileSystem {
    dev_t device;
    int folderFd;  // kept open for the flush
  };
  std::vector<FileSystem> fileSystems_;
  // What was written is flushed in the background now and then while writing goes on, so the
  // final flush finds little left to do.
  std::thread earlyFlush_;
  std::atomic<bool> earlyFlushRunning_{false};
  uint64_t bytesSinceFlush_ = 0, filesSinceFlush_ = 0;
};

}  // namespace platform
