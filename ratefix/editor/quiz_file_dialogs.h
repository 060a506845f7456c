#pragma once
// Where the quiz editor asks for the file to load or to save. Paths are Windows-1252 texts;
// nullopt when the user cancels. Tests put their own answers here.
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

namespace ratefix {

struct TQuizFileDialogs {
  std::function<std::optional<std::string>(const std::string& initialFolder)> Open;
  std::function<std::optional<std::string>()> Save;
};

// The open and save dialogs for question files ("Quizdateien *.lmq", extension "lmq"). The
// save dialog asks before replacing a file, takes only existing folders and refuses a file
// that may not be written.
TQuizFileDialogs QtQuizFileDialogs(QWidget* parent);

}  // namespace ratefix
