/*
 * Lets the user edit one line of text in a modal dialog and returns it. EditAuthor fills the
 * field, runs the dialog and reads the field back only if the dialog was accepted, which is what
 * the button's click does. The controls are built once and reused, so each call overwrites the
 * text left from the one before.
 */
#include "ratefix/editor/eigquized.h"

#include <QToolTip>

#include "components/dialog_look.h"
#include "platform/qt/colours.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/window_placement.h"
#include "ratefix/editor/field_input.h"

namespace {
constexpr int StripWidth = 22;
}

Tquizediteigen::Tquizediteigen(QWidget* parent) : QDialog(parent) {
  setObjectName("quizediteigen");
  MakeFixedDialog(*this, ClientWidth, ClientHeight);
  setWindowTitle(platform::toQString("Datei-Eigenschaften"));
  CaptionedArea area = MakeCaptionedArea(this, rect(), StripWidth, " Eigenschaften", 27);
  Label901 = area.strip;
  Texturpanel1 = area.panel;

  Edit1 = new QLineEdit(Texturpanel1);
  Edit1->setObjectName("Edit1");
  Edit1->setGeometry(16, 64, 161, 21);
  // This dialog has no status bar, so refused characters are reported in a tooltip just below the
  // field.
  ratefix::LimitToQuestionText(Edit1, [this](const QString& refused) {
    QToolTip::showText(Edit1->mapToGlobal(QPoint(0, Edit1->height())), ratefix::RefusedNote(refused), Edit1);
  });

  Label1 = new QLabel(platform::toQString("Autor dieser Quizdatei"), Texturpanel1);
  Label1->setObjectName("Label1");
  Label1->move(16, 88);
  Label1->adjustSize();

  Bevel1 = new QFrame(Texturpanel1);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(8, 232, Texturpanel1->width() - 16, 10);

  LMButton1 = MakeDialogButton(Texturpanel1, "Schlie\xDF" "en", platform::clLime, {8, 248, 89, 22});
  LMButton1->setObjectName("LMButton1");
  LMButton1->setDefault(true);
  // Esc therefore accepts and keeps the typed text, where a plain QDialog would reject.
  LMButton1->setCancel(true);
  LMButton1->OnClick = [this](QObject*) { LMButton1Click(); };

  Edit1->setFocus();
}

void Tquizediteigen::setTexture(TImage* picture) { Texturpanel1->setTexturbild(picture); }

void Tquizediteigen::LMButton1Click() { accept(); }

std::optional<std::string> Tquizediteigen::EditAuthor(const std::string& author) {
  Edit1->setText(platform::toQString(author));
  platform::centreOnScreen(*this);
  if (exec() != QDialog::Accepted) return std::nullopt;
  // An emptied field gives an empty string, which differs from nullopt.
  return platform::fromQString(Edit1->text());
}
