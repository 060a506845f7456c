#pragma once
// Where the quiz editor asks for the file to load, save, import or export. Paths are
// Windows-1252 texts; nullopt when the user cancels. Tests put their own answers here.
#include <functional>
#include <optional>
#include <string>

namespace ratefix {

struct TQuizFileDialogs {
  std::function<std::optional<std::string>(const std::string& initialFolder)> Open;  // a question file
  std::function<std::optional<std::string>()> Save;                                  // a question file
  std::function<std::optional<std::string>()> OpenText;                              // the text form
  std::function<std::optional<std::string>()> SaveText;                              // the text form
};

}  // namespace ratefix
