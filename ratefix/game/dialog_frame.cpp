#include "ratefix/game/dialog_frame.h"

#include "platform/qt/window_placement.h"


namespace ratefix {

DialogFrame MakeDialogFrame(QDialog& dialog, TImage* texture, int width, int height, int stripWidth,
                            const std::string& stripCaption, int stripFontPixels) {
  dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  dialog.setFixedSize(width, height);
  dialog.setFont(platform::Font::points("MS Sans Serif", 8).toQFont());
  DialogFrame f;
  f.strip = new TLabel90(&dialog);
  f.strip->setObjectName("Label901");
  f.strip->setGeometry(0, 0, stripWidth, height);
  f.strip->setFont(platform::Font::pixels("Arial Rounded Mt Bold", stripFontPixels, QColor(192, 192, 192)));
  f.strip->setBgColor(QColor(128, 128, 128));
  f.strip->setStyle(tstil::Bottom);
  f.strip->setAniniation(true);
  f.strip->setCaption(stripCaption);
  f.panel = new TTexturpanel(&dialog);
  f.panel->setObjectName("Texturpanel1");
  f.panel->setGeometry(stripWidth, 0, width - stripWidth, height);
  f.panel->setTexturbild(texture);
  return f;
}

TLMButton* MakeDialogButton(QWidget* parent, const std::string& caption, QColor colour, int x, int y,
                            int width, int height) {
  auto* b = new TLMButton(parent);
  b->setGeometry(x, y, width, height);
  b->setCaption(caption);
  b->setColor(colour);
  b->setFont(platform::Font::pixels("Arial", 12, Qt::black));
  b->setSchatten(false);
  b->setNewStyle(false);
  return b;
}

int ExecCentred(QDialog& dialog) {
  platform::centreOnScreen(dialog);
  return dialog.exec();
}

}  // namespace ratefix
