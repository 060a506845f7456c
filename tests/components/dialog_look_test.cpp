/*
 * Checks the helpers that give dialogs their common look: a textured panel beside a rotated
 * caption strip, and the standard button. The first test paints a whole dialog on a glaring
 * background and looks for that colour between strip and panel.
 */
#include "components/dialog_look.h"

#include <QDialog>

#include "components/image.h"
#include "components/picture.h"
#include "tests/components/widget_fixture.h"

namespace {

class DialogLookTest : public WidgetTest {};

}  // namespace

// The strip narrows to its caption on its first paint; no column of the area may show the
// parent's own background between strip and panel.
TEST_F(DialogLookTest, PanelClosesUpToTheNarrowedStrip) {
  struct Case {
    int stripWidth, captionPixels;
  };
  // Each pair gives the strip width asked for and the caption's pixel size.
  for (Case c : {Case{28, 35}, Case{22, 27}, Case{25, 32}, Case{17, 24}}) {
    QDialog dialog;
    MakeFixedDialog(dialog, 300, 200);
    dialog.setAutoFillBackground(true);
    QPalette magenta = dialog.palette();
    magenta.setColor(QPalette::Window, QColor(255, 0, 255));
    dialog.setPalette(magenta);
    QImage texture(8, 8, QImage::Format_RGB32);
    texture.fill(QColor(10, 120, 30));
    TImage picture(&dialog);
    picture.setPicture(TPicture::fromBitmap(texture));
    // Serves just as the source of the texture and must not be drawn itself.
    picture.hide();
    CaptionedArea a = MakeCaptionedArea(&dialog, QRect(0, 20, 300, 180), c.stripWidth, " Neues Spiel", c.captionPixels);
    a.panel->setTexturbild(&picture);
    // The strip takes its final width during this paint, so the geometry is read afterwards.
    QImage shot = dialog.grab().toImage();
    EXPECT_NE(a.strip->width(), c.stripWidth) << "the case narrows or widens the strip";
    EXPECT_EQ(a.panel->geometry(), QRect(a.strip->width(), 20, 300 - a.strip->width(), 180)) << c.captionPixels;
    // Row 100 lies inside the area, which covers rows 20 to 199.
    for (int x = 0; x < 300; ++x)
      ASSERT_NE(rgbAt(shot, x, 100), 0xFF00FFu) << "seam at x " << x << ", caption " << c.captionPixels;
  }
}

TEST_F(DialogLookTest, DialogButtonsArePlainBlackTwelvePixelArial) {
  QWidget parent;
  TLMButton* b = MakeDialogButton(&parent, "Abbruch", QColor(255, 0, 0), {171, 232, 97, 22});
  EXPECT_EQ(b->geometry(), QRect(171, 232, 97, 22));
  EXPECT_EQ(b->Caption(), "Abbruch");
  EXPECT_EQ(b->Font(), platform::Font::pixels("Arial", 12, Qt::black));
  EXPECT_FALSE(b->Schatten());
  EXPECT_FALSE(b->NewStyle());
}
