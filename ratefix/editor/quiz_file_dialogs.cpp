/*
 * Builds the four file choices the quiz editor calls, two for question files and two for their
 * text form. Each runs a modal Qt dialog through open or save and turns the chosen path into the
 * editor's text encoding; cancelling gives nullopt. The save side repeats its dialog until the
 * target is acceptable or the user gives up.
 */
#include "ratefix/editor/quiz_file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include "platform/core/files.h"
#include "platform/core/message_box.h"
#include "platform/qt/qt_text.h"

namespace ratefix {
namespace {

// Shown as "Quizdateien *.lmq": the pattern in brackets is hidden (HideNameFilterDetails).
// The titles are those of the system's own dialogs.
struct Kind {
  const char* filter;
  const char* extension;
};
const Kind kQuestionFile{"Quizdateien *.lmq (*.lmq)", "lmq"};
const Kind kQuestionText{"Textdateien *.txt (*.txt)", "txt"};

const char* const kReadOnlyText = "\rDiese Datei ist schreibgesch\xFCtzt.\rVerwenden Sie einen anderen Dateinamen.";
// The literal is split after its hex escapes because "b", "e" and "f" are hex digits themselves
// and would be read as part of the escape.
const char* const kNoFolderText =
    "\rDer Pfad existiert nicht.\r\xDC" "berpr\xFC" "fen Sie, ob der richtige Pfad angegeben wurde.";

bool writableIfPresent(const QString& path) {
  // A file that does not exist yet passes; its folder is checked separately.
  return !QFileInfo::exists(path) || platform::mayWrite(platform::fromQString(path));
}

void prepare(QFileDialog& dialog, const Kind& kind) {
  dialog.setNameFilter(kind.filter);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  // Qt appends this extension to a name typed without one.
  dialog.setDefaultSuffix(kind.extension);
}

std::optional<std::string> open(QWidget* owner, const Kind& kind, const std::string& initialFolder) {
  QFileDialog dialog(owner, platform::toQString("\xD6" "ffnen"), platform::toQString(initialFolder));
  prepare(dialog, kind);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return platform::fromQString(dialog.selectedFiles().first());
}

std::optional<std::string> save(QWidget* owner, const Kind& kind) {
  QFileDialog dialog(owner, platform::toQString("Speichern unter"));
  prepare(dialog, kind);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // After a refusal the same dialog object is shown again, so the user can correct the choice
  // instead of starting over.
  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    QString chosen = dialog.selectedFiles().first();
    // Qt's dialog lets a name in a folder that does not exist through; that would only fail
    // later, when writing.
    const bool folderExists = QFileInfo(chosen).absoluteDir().exists();
    if (folderExists && writableIfPresent(chosen)) return platform::fromQString(chosen);
    // A write-protected file is named without its path, while a missing folder needs the full path
    // to show what is wrong.
    const std::string refusal = folderExists ? platform::fromQString(QFileInfo(chosen).fileName()) + kReadOnlyText
                                             : platform::fromQString(chosen) + kNoFolderText;
    platform::showMessage(refusal, platform::fromQString(dialog.windowTitle()), platform::MsgIcon::Warning);
  }
}

}  // namespace

TQuizFileDialogs QtQuizFileDialogs(QWidget* parent) {
  // The functions may outlive the parent widget. QPointer turns null when it is destroyed, and the
  // dialogs then open without an owner instead of using a dangling pointer.
  QPointer<QWidget> owner(parent);
  TQuizFileDialogs d;
  d.Open = [owner](const std::string& initialFolder) { return open(owner, kQuestionFile, initialFolder); };
  d.Save = [owner] { return save(owner, kQuestionFile); };
  d.OpenText = [owner] { return open(owner, kQuestionText, {}); };
  d.SaveText = [owner] { return save(owner, kQuestionText); };
  return d;
}

}  // namespace ratefix
