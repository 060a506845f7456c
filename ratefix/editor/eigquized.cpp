#include "ratefix/editor/eigquized.h"

#include "platform/qt/qt_text.h"
#include "platform/qt/window_placement.h"
#include "ratefix/editor/single_line.h"

namespace {
constexpr int StripWidth = 22;
}

Tquizediteigen::Tquizediteigen(QWidget* parent) : QDialog(parent) {
  setObjectName("quizediteigen");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(platform::toQString("Datei-Eigenschaften"));
  setFixedSize(ClientWidth, ClientHeight);
  setFont(platform::Font::pixels("MS Sans Serif", 11).toQFont());

  Label901 = new TLabel90(this);
  Label901->setObjectName("Label901");
  Label901->setGeometry(0, 0, StripWidth, ClientHeight);
  Label901->setCaption(" Eigenschaften");
  Label901->setFont(platform::Font::pixels("Arial Rounded MT Bold", 27, QColor(192, 192, 192)));
  Label901->setBgColor(QColor(128, 128, 128));
  Label901->setStyle(tstil::Bottom);
  Label901->setAniniation(true);

  Texturpanel1 = new TTexturpanel(this);
  Texturpanel1->setObjectName("Texturpanel1");
  Texturpanel1->setGeometry(StripWidth, 0, ClientWidth - StripWidth, ClientHeight);

  Edit1 = new QLineEdit(Texturpanel1);
  Edit1->setObjectName("Edit1");
  Edit1->setGeometry(16, 64, 161, 21);
  ratefix::KeepSingleLine(Edit1);

  Label1 = new QLabel(platform::toQString("Autor dieser Quizdatei"), Texturpanel1);
  Label1->setObjectName("Label1");
  Label1->move(16, 88);
  Label1->adjustSize();

  Bevel1 = new QFrame(Texturpanel1);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(8, 232, Texturpanel1->width() - 16, 10);

  LMButton1 = new TLMButton(Texturpanel1);
  LMButton1->setObjectName("LMButton1");
  LMButton1->setGeometry(8, 248, 89, 22);
  LMButton1->setCaption("Schlie\xDF" "en");
  LMButton1->setColor(QColor(0, 255, 0));
  LMButton1->setFont(platform::Font::pixels("Arial", 12));
  LMButton1->setSchatten(false);
  LMButton1->setNewStyle(false);
  LMButton1->setDefault(true);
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
  return platform::fromQString(Edit1->text());
}
