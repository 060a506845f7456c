#pragma once
// A new file written piece by piece, too big to be held in memory first: the pieces go into a
// temporary file beside the target, which replaces the target only when commit() finds it
// complete and flushed. Until then, and when anything fails, the target stays as it was.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class StreamedFile {
 public:
  // Raises AppError (German, naming the target) when the temporary file cannot be made.
  explicit StreamedFile(const std::filesystem::path& target);
  ~StreamedFile();  // removes the temporary file unless committed
  StreamedFile(const StreamedFile&) = delete;
  StreamedFile& operator=(const StreamedFile&) = delete;

  void append(std::string_view bytes);  // raises AppError
  void commit();                        // flush and rename; raises AppError

 private:
  std::filesystem::path target_;
  std::string temporary_;
  int fd_ = -1;
};

}  // namespace platform
