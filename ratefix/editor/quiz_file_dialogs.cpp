#include "ratefix/editor/quiz_file_dialogs.h"

#include <unistd.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include "platform/core/message_box.h"
#include "platform/qt/qt_text.h"

namespace ratefix {
namespace {

// Shown as "Quizdateien *.lmq": the pattern in brackets is hidden (HideNameFilterDetails).
// The titles are those of the system's own dialogs.
const char* const kFilter = "Quizdateien *.lmq (*.lmq)";
const char* const kExtension = "lmq";
const char* const kReadOnlyText = "\rDiese Datei ist schreibgesch\xFCtzt.\rVerwenden Sie einen anderen Dateinamen.";
const char* const kNoFolderText =
    "\rDer Pfad existiert nicht.\r\xDC" "berpr\xFC" "fen Sie, ob der richtige Pfad angegeben wurde.";

bool writableIfPresent(const QString& path) {
  QFileInfo info(path);
  return !info.exists() || ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

}  // namespace

TQuizFileDialogs QtQuizFileDialogs(QWidget* parent) {
  QPointer<QWidget> owner(parent);
  TQuizFileDialogs d;
  d.Open = [owner](const std::string& initialFolder) -> std::optional<std::string> {
    QFileDialog dialog(owner, platform::toQString("\xD6" "ffnen"), platform::toQString(initialFolder), kFilter);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(kExtension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return platform::fromQString(dialog.selectedFiles().first());
  };
  d.Save = [owner]() -> std::optional<std::string> {
    QFileDialog dialog(owner, platform::toQString("Speichern unter"), QString(), kFilter);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(kExtension);
    for (;;) {
      if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
      QString chosen = dialog.selectedFiles().first();
      // Qt's dialog lets a name in a folder that does not exist through; that would only fail
      // later, when writing.
      const bool folderExists = QFileInfo(chosen).absoluteDir().exists();
      if (folderExists && writableIfPresent(chosen)) return platform::fromQString(chosen);
      const std::string refusal = folderExists ? platform::fromQString(QFileInfo(chosen).fileName()) + kReadOnlyText
                                               : platform::fromQString(chosen) + kNoFolderText;
      platform::showMessage(refusal, platform::fromQString(dialog.windowTitle()), platform::MsgIcon::Warning);
    }
  };
  return d;
}

}  // namespace ratefix
