/*
 * Lets the user edit the list of question files in widgets that act as a working copy. showList
 * fills them from the game's list, ChooseClick changes a path in them, and UebernehmenClick reads
 * them back, stores the result and updates the game's list. Abbruch closes the dialog without
 * touching either.
 */
#include "ratefix/game/formwelched.h"

#include <QFileDialog>
#include <QFrame>
#include <QLabel>

#include "platform/core/files.h"
#include "platform/core/message_box.h"
#include "platform/qt/colours.h"
#include "platform/qt/qt_text.h"
#include "ratefix/game/dialog_frame.h"
#include "ratefix/game/file_list_store.h"

namespace ratefix {

Twelchedateien::Twelchedateien(TImage* texture, FileList& list, QWidget* parent)
    : QDialog(parent), list_(list) {
  setObjectName("welchedateien");
  setWindowTitle(platform::toQString("Geben Sie an, welche Dateien Sie verwenden wollen..."));
  CaptionedArea frame = MakeDialogFrame(*this, texture, 427, 273, 22, " Welche Fragedateien?", 27);
  Label901 = frame.strip;
  Texturpanel1 = frame.panel;
  QWidget* p = Texturpanel1;

  QFont bold = platform::Font::pixels("Arial", 13).toQFont();
  bold.setBold(true);
  int y = 16;
  for (const char* line : {"Die Dateien, die hier angegeben werden,", "werden f\xFCr das Spiel verwendet."}) {
    auto* l = new QLabel(platform::toQString(line), p);
    l->setFont(bold);
    l->move(16, y);
    l->adjustSize();
    y += 18;
  }

  for (int i = 0; i < kRows; ++i) {
    // Rows are 32 pixels apart: the fifth starts at 208 and ends just above the dividing line at
    // 236.
    int rowY = 80 + 32 * i;
    auto* lamp = new TBool(p);
    lamp->setObjectName(QString("Bool%1").arg(i + 1));
    lamp->setGeometry(14, rowY, 21, 21);
    lamp->setAktivFarbe(ttypfarb::afGruen);
    lamp->setStatus(false);
    Lampen[size_t(i)] = lamp;

    auto* edit = new QLineEdit(p);
    edit->setObjectName(QString("Edit%1").arg(i + 1));
    edit->setGeometry(44, rowY, 265, 21);
    // Paths cannot be typed, so a row's text comes from the list or from ChooseClick.
    edit->setReadOnly(true);
    Pfade[size_t(i)] = edit;

    TLMButton* choose = MakeDialogButton(p, "...", platform::clYellow, {316, rowY, 30, 21});
    // Numbering starts at 3 because LMButton1 and LMButton2 are the names of the two buttons at
    // the bottom.
    choose->setObjectName(QString("LMButton%1").arg(i + 3));
    // The row is captured by value, since i has moved on by the time the button is clicked.
    choose->OnClick = [this, i](QObject*) { ChooseClick(i + 1); };
    Auswahl[size_t(i)] = choose;
  }

  auto* line = new QFrame(p);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(12, 236, 381, 2);

  // The literal is split because a hex escape takes every hex digit that follows: the "be" of the
  // word would otherwise become part of the character code.
  LMButtonUebernehmen = MakeDialogButton(p, "\xDC" "bernehmen", platform::clLime, {207, 245, 97, 22});
  LMButtonUebernehmen->setObjectName("LMButton1");
  LMButtonUebernehmen->setDefault(true);
  LMButtonUebernehmen->OnClick = [this](QObject*) { UebernehmenClick(); };
  LMButtonAbbruch = MakeDialogButton(p, "Abbruch", platform::clRed, {312, 245, 81, 22});
  LMButtonAbbruch->setObjectName("LMButton2");
  LMButtonAbbruch->setCancel(true);
  LMButtonAbbruch->OnClick = [this](QObject*) { reject(); };

  showList();
}

void Twelchedateien::showList() {
  for (size_t i = 0; i < kRows; ++i) {
    Lampen[i]->setStatus(list_[i].verwenden);
    Pfade[i]->setText(platform::toQString(list_[i].Datei));
  }
}

// Refilling the widgets on showing discards edits left from an earlier opening that ended with
// Abbruch.
void Twelchedateien::showEvent(QShowEvent* e) {
  showList();
  QDialog::showEvent(e);
}

std::optional<std::string> Twelchedateien::askForFile() {
  QFileDialog dialog(this, platform::toQString("\xD6" "ffnen"),
                     QString::fromStdString(platform::nativePath(platform::programFolder()).string()),
                     platform::toQString("Quizdateien *.lmq (*.lmq)"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setDefaultSuffix("lmq");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // File names on disk are UTF-8; inside the game a path is Windows-1252 text, and a name
  // that does not fit it could never be opened again.
  QString chosen = dialog.selectedFiles().first();
  std::string path = platform::fromQString(chosen);
  // Converting there and back reveals a lost character: "ü" exists in Windows-1252 and returns
  // unchanged, a Cyrillic letter does not.
  if (platform::toQString(path) != chosen) {
    platform::showMessage("Der Name dieser Datei enth\xE4lt Zeichen, die Ratefix nicht speichern kann.\r"
                          "Bitte benennen Sie die Datei um.",
                          "Fehler", platform::MsgIcon::Error, platform::MsgButtons::Ok);
    return std::nullopt;
  }
  return path;
}

void Twelchedateien::ChooseClick(int row) {
  std::optional<std::string> path = chooser_ ? chooser_(row) : askForFile();
  // A cancelled choice or an empty path keeps the row's present file. The change stays in the text
  // field until UebernehmenClick.
  if (path && !path->empty()) Pfade.at(size_t(row) - 1)->setText(platform::toQString(*path));
}

void Twelchedateien::UebernehmenClick() {
  // The new list is assembled separately, so list_ stays whole if SaveFileList throws; the
  // assignment and accept() are then skipped.
  FileList edited;
  for (size_t i = 0; i < kRows; ++i) {
    edited[i].Datei = platform::fromQString(Pfade[i]->text());
    edited[i].verwenden = Lampen[i]->Status();
  }
  // A refused write leaves the dialog open and the game's list as it was.
  SaveFileList(edited);
  list_ = edited;
  accept();
}

}  // namespace ratefix
