#pragma once
// A file read at any position, for large files that are taken in pieces (packages). The file is
// never mapped: one that is cut short while it is open reads short instead of crashing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class FileReader {
 public:
  // Null when the file cannot be opened or is no regular file; `error` gets the reason (errno).
  static std::unique_ptr<FileReader> open(const std::filesystem::path& file, int& error);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  uint64_t size() const { return size_; }  // when it was opened

  // Up to `n` bytes at `offset`; fewer only where the file ends. A read error raises AppError
  // naming the file (`shown`, Windows-1252).
  size_t readAt(uint64_t offset, char* out, size_t n, const std::string& shown) const;

  // The same, but only what is in memory already: fewer bytes than asked (maybe none) when the
  // rest would first have to come from the disk.
  size_t readCachedAt(uint64_t offset, char* out, size_t n, const std::string& shown) const;

  // The file is about to be read from start to end.
  void adviseSequential() const;

  int descriptor() const { return fd_; }

 private:
  FileReader(int fd, uint64_t size) : fd_(fd), size_(size) {}
  int fd_;
  uint64_t size_;
};

}  // namespace platform
