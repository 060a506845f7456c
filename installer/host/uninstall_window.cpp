/*
 * Reads a record into a removal plan, puts that plan to the user in a modal dialog and reports the
 * outcome in message boxes. One RemovalPlan links the steps: runUninstall fills it, the window
 * only reads it to build its list, and carryOut gets the same object afterwards. carryOut is
 * reached only when the plan is usable, not empty and accepted in the dialog.
 */
#include "installer/host/uninstall_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/message_box.h"
#include "platform/qt/font.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/window_placement.h"

using installer::RemovalEntry;
using installer::RemovalPlan;

namespace {

constexpr size_t kLeftoversShown = 12;

std::string caption(const RemovalPlan& plan) { return installer::programName(plan) + " entfernen"; }

// The record writes a key as ROOT\\PATH; people know it as ROOT\PATH.
std::string shownLine(const RemovalEntry& e) {
  // Only registry lines are shortened, and only at their first double backslash: for ROOT\\PATH
  // cut is 4, and "ROOT" joined with "\PATH" drops one backslash. Without such a pair the line
  // stays as recorded.
  const size_t cut = e.section == "registry" ? e.line.find("\\\\") : std::string::npos;
  return cut == std::string::npos ? e.line : e.line.substr(0, cut) + e.line.substr(cut + 1);
}

QString shownEntry(const RemovalEntry& e) {
  if (e.section == "registry") return "Registrierung: " + platform::toQString(shownLine(e));
  if (e.section == "ordner") return "Ordner, wenn er leer ist: " + platform::toQString(e.line);
  return platform::toQString(e.line);
}

}  // namespace

TUninstallWindow::TUninstallWindow(const RemovalPlan& plan) {
  setWindowTitle(platform::toQString(caption(plan)));
  setFont(platform::Font::pixels("MS Sans Serif", 11).toQFont());
  // The layout belongs to the window and hands it the widgets added below, so nothing here needs a
  // delete.
  auto* layout = new QVBoxLayout(this);
  auto* question = new QLabel(platform::toQString("Das Setup hat diese Dateien, Ordner und Einstellungen von " +
                                                  installer::programName(plan) + " angelegt. Sollen sie entfernt werden?"));
  question->setWordWrap(true);
  layout->addWidget(question);
  List = new QPlainTextEdit;
  List->setReadOnly(true);
  List->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Same order as the removal: files, keys, then folders, which can only be empty once their files
  // are gone.
  for (const auto* part : {&plan.files, &plan.keys, &plan.folders})
    for (const RemovalEntry& e : *part) List->appendPlainText(shownEntry(e));
  layout->addWidget(List);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  RemoveButton = new QPushButton("Entfernen");
  CancelButton = new QPushButton("Abbrechen");
  RemoveButton->setDefault(true);
  buttons->addWidget(RemoveButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons);
  // These slots set the result of exec(), which runUninstall compares with Accepted.
  connect(RemoveButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  resize(560, 360);
  platform::centreOnScreen(*this);
}

int runUninstall(const std::string& recordPath) {
  const std::string title = "Deinstallation";
  RemovalPlan plan;
  try {
    plan = installer::planRemoval(installer::readRecord(recordPath));
  } catch (const platform::AppError& e) {
    platform::showMessage(e.what(), title, platform::MsgIcon::Error);
    return 1;
  }
  // A record that names a path it cannot pin down could name anything: none of it is used.
  if (!plan.unusable.empty()) {
    platform::showMessage("Die Deinstallationsdatei \"" + recordPath + "\" nennt den Pfad \"" + plan.unusable.front().line +
                              "\", der nicht eindeutig ist (relativ oder mit \"..\").\rEs wird nichts entfernt.",
                          title, platform::MsgIcon::Error);
    return 1;
  }
  // empty() ignores unusable paths, so their test has to come first; a record holding nothing else
  // would otherwise end here with code 0.
  if (plan.empty()) {
    platform::showMessage("Die Deinstallationsdatei \"" + recordPath + "\" nennt nichts, was zu entfernen w\xE4re.", title,
                          platform::MsgIcon::Information);
    return 0;
  }
  TUninstallWindow window(plan);
  if (window.exec() != QDialog::Accepted) return 0;
  std::vector<installer::Leftover> left = installer::carryOut(plan);
  if (left.empty()) {
    platform::showMessage(installer::programName(plan) + " wurde entfernt.", caption(plan), platform::MsgIcon::Information);
    return 0;
  }
  std::string text = "Nicht entfernt wurde:";
  for (size_t i = 0; i < left.size() && i < kLeftoversShown; ++i)
    text += "\r" + shownLine(left[i].entry) + " (" + left[i].reason + ")";
  // With 15 leftovers, 12 are listed and "... und 3 weitere" follows; with exactly 12 this line is
  // left out.
  if (left.size() > kLeftoversShown) text += "\r... und " + std::to_string(left.size() - kLeftoversShown) + " weitere";
  platform::showMessage(text, caption(plan), platform::MsgIcon::Warning);
  // Leftovers do not change the exit code; only the message tells of them.
  return 0;
}
