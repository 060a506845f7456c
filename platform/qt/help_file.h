#pragma once
// A compiled help file (.chm) read through the help library, which is loaded when a file is
// opened, so a system without it still runs and only the help says what is missing.
#include <QByteArray>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// Which library to load and the name of its open function (tests name others).
struct HelpLibrary {
  std::string library = "libchm.so.1";
  std::string openFunction = "chm_open";
};

class HelpFile {
 public:
  enum class Status { Open, NoLibrary, NoFunction, NoFile };
  struct Opened {
    Status status;
    std::shared_ptr<const HelpFile> file;  // set when Open
  };
  // Loads the library, looks up its functions and opens the file at `path` on disk.
  static Opened open(const std::string& path, const HelpLibrary& library = {});

  ~HelpFile();
  HelpFile(const HelpFile&) = delete;
  HelpFile& operator=(const HelpFile&) = delete;

  // The object at that path inside the file ("/hauptue.html"); nothing when it is not there.
  std::optional<QByteArray> read(const std::string& path) const;

 private:
  struct Library;
  HelpFile(std::shared_ptr<Library> library, void* file);

  std::shared_ptr<Library> library_;  // stays loaded while the file is open
  void* file_;
};

}  // namespace platform
