/*
 * Shows message requests as modal Qt dialogs. installQtMessageBoxHandler() registers runBox(),
 * which translates the icon and button set for Qt, waits for the answer and maps it back to a
 * MsgResult. loadGermanTranslations() is independent of that and covers the texts Qt supplies
 * itself.
 */
#include "platform/qt/message_box_qt.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "platform/core/message_box.h"
#include "platform/qt/qt_text.h"

namespace platform {
namespace {

QMessageBox::Icon toQtIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

MsgResult runBox(const MessageBoxRequest& r) {
  QString text = toQString(r.text);
  // The pair goes first: replacing a lone '\r' before it would turn each "\r\n" into two line
  // breaks.
  text.replace("\r\n", "\n").replace('\r', '\n');
  QMessageBox box(toQtIcon(r.icon), toQString(r.caption), text, QMessageBox::NoButton,
                  QApplication::activeWindow());
  // Button texts set here, so they are German even without the translation file.
  struct B { QMessageBox::StandardButton id; const char* text; MsgResult result; };
  // One table serves both directions: it creates the buttons and later turns the id from exec()
  // into the result. Its order matters, since the first entry becomes the default button.
  std::vector<B> buttons;
  switch (r.buttons) {
    case MsgButtons::Ok: buttons = {{QMessageBox::Ok, "OK", MsgResult::Ok}}; break;
    case MsgButtons::OkCancel:
      buttons = {{QMessageBox::Ok, "OK", MsgResult::Ok}, {QMessageBox::Cancel, "Abbrechen", MsgResult::Cancel}};
      break;
    case MsgButtons::YesNo:
      buttons = {{QMessageBox::Yes, "&Ja", MsgResult::Yes}, {QMessageBox::No, "&Nein", MsgResult::No}};
      break;
    case MsgButtons::YesNoCancel:
      buttons = {{QMessageBox::Yes, "&Ja", MsgResult::Yes}, {QMessageBox::No, "&Nein", MsgResult::No},
                 {QMessageBox::Cancel, "Abbrechen", MsgResult::Cancel}};
      break;
  }
  for (const B& b : buttons) box.addButton(b.id)->setText(QString::fromUtf8(b.text));
  // front() relies on the switch above having filled the list.
  box.setDefaultButton(buttons.front().id);
  // Ties Esc and the frame's close button to No.
  if (r.buttons == MsgButtons::YesNo) box.setEscapeButton(QMessageBox::No);
  int answer = box.exec();
  for (const B& b : buttons)
    if (answer == b.id) return b.result;
  // Closed by the window frame: what Esc means for these buttons.
  switch (r.buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::YesNo: return MsgResult::No;
    default: return MsgResult::Cancel;
  }
}

}  // namespace

void installQtMessageBoxHandler() { setMessageBoxHandler(runBox); }

bool loadGermanTranslations(QCoreApplication& app) {
  // The application is the parent and owns the translator, which must stay alive while installed;
  // only a failed load deletes it here.
  auto* translator = new QTranslator(&app);
  if (!translator->load("qtbase_de", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  app.installTranslator(translator);
  return true;
}

}  // namespace platform
