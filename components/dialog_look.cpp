/*
 * Gives dialogs their common look and keeps a caption strip and its panel edge to edge.
 * MakeCaptionedArea sets up the strip first, then hands both widgets to a PanelBesideStrip, which
 * watches the strip's events and places the panel again when the strip moves or changes size. The
 * other two functions configure a dialog and a new button.
 */
#include "components/dialog_look.h"

#include <QEvent>

#include "platform/qt/colours.h"
#include "platform/qt/font.h"

namespace {

class PanelBesideStrip : public QObject {
 public:
  // Owned by the panel, so it goes when the panel does. The first place() is needed because the
  // strip has fitted its width before this filter is installed.
  PanelBesideStrip(TLabel90* strip, QWidget* panel, QRect area)
      : QObject(panel), strip_(strip), panel_(panel), area_(area) {
    strip->installEventFilter(this);
    place();
  }

  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize || e->type() == QEvent::Move) place();
    return false;
  }

 private:
  void place() {
    // QRect::right() is the last column inside, hence the + 1: a strip 40 wide at 0 ends at 39, so
    // in an area 400 wide the panel starts at 40 and gets 399 + 1 - 40 = 360.
    int left = strip_->geometry().right() + 1;
    panel_->setGeometry(left, area_.top(), area_.right() + 1 - left, area_.height());
  }

  TLabel90* strip_;
  QWidget* panel_;
  QRect area_;
};

}  // namespace

void MakeFixedDialog(QDialog& dialog, int width, int height) {
  // Changing the flags hides a visible window, so this belongs before the dialog is shown.
  dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  dialog.setFixedSize(width, height);
  dialog.setFont(platform::Font::points("MS Sans Serif", 8).toQFont());
}

CaptionedArea MakeCaptionedArea(QWidget* parent, QRect area, int stripWidth, const std::string& caption,
                                int captionPixels, const char* panelName) {
  CaptionedArea a;
  a.strip = new TLabel90(parent);
  a.strip->setObjectName("Label901");
  // stripWidth is provisional: setFont and setCaption below refit the width.
  a.strip->setGeometry(area.left(), area.top(), stripWidth, area.height());
  a.strip->setFont(platform::Font::pixels("Arial Rounded MT Bold", captionPixels, platform::clSilver));
  a.strip->setBgColor(platform::clGray);
  a.strip->setStyle(tstil::Bottom);
  a.strip->setAniniation(true);
  a.strip->setCaption(caption);
  a.panel = new TTexturpanel(parent);
  a.panel->setObjectName(panelName);
  new PanelBesideStrip(a.strip, a.panel, area);
  return a;
}

TLMButton* MakeDialogButton(QWidget* parent, const std::string& caption, QColor colour, QRect place) {
  auto* b = new TLMButton(parent);
  b->setGeometry(place);
  b->setCaption(caption);
  b->setColor(colour);
  b->setFont(platform::Font::pixels("Arial", 12, platform::clBlack));
  b->setSchatten(false);
  b->setNewStyle(false);
  return b;
}
