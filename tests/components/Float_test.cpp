/*
 * Checks TFloat, a flat button with an icon, up to two caption lines and a frame that appears
 * under the mouse. Sizes are compared with sums of icon, text and margins, and the looks with
 * pixels of renderSurface(). The blue diagonal in the test icon is the probe: blueBox() finds
 * where it was drawn, or returns a null rectangle when the icon is absent or dimmed.
 */
#include "components/Float.h"

#include "platform/qt/canvas.h"
#include "tests/components/widget_fixture.h"

namespace {

class FloatTest : public WidgetTest {
 protected:
  // The diagonal runs from (4, 4) to (19, 19) on white, so the top left of its box lies 4 pixels
  // inside the icon's corner.
  TFloat* make() {
    auto* f = new TFloat(window);
    QImage icon(24, 24, QImage::Format_RGB32);
    icon.fill(Qt::white);
    for (int i = 4; i < 20; ++i) icon.setPixel(i, i, qRgb(0, 0, 255));
    f->setBitmap(icon);
    f->setCaption1("Neues Spiel");
    f->OnClick = [this](QObject*) { ++clicks; };
    return f;
  }
  int clicks = 0;
};

QRect blueBox(const QImage& s) {
  return boxWhere(s, [](QRgb c) { return qAlpha(c) == 255 && (c & 0xFFFFFF) == 0x0000FF; });
}

}  // namespace

TEST_F(FloatTest, ValuesAfterConstruction) {
  TFloat f;
  EXPECT_EQ(f.size(), QSize(17, 17));
  EXPECT_FALSE(f.Rand());
  EXPECT_TRUE(f.Bitmap().isNull());
  EXPECT_EQ(f.BitmapInactive().width(), 0);
  EXPECT_EQ(f.Texturpanel(), nullptr);
  EXPECT_TRUE(f.isEnabled());
}

TEST_F(FloatTest, TheDefaultFontAndASixteenPixelIconMakeAToolbarButtonOf39Pixels) {
  TFloat f;
  EXPECT_EQ(f.Font().name, "MS Sans Serif");
  EXPECT_EQ(platform::cellHeight(f.Font()), 13);
  QImage icon(32, 16, QImage::Format_RGB32);
  icon.fill(Qt::white);
  f.setBitmap(icon);
  f.setCaption1("Quizeditor");
  f.renderSurface();
  // 16 for the icon, 13 for the text line and 10 for margins make 39.
  EXPECT_EQ(f.height(), 39);
}

TEST_F(FloatTest, SizesItselfFromIconAndCaptions) {
  TFloat* f = make();
  // The one-pixel image only gives the canvas something to measure on; the expected sizes then
  // follow the button's own font.
  QImage probe(1, 1, QImage::Format_RGB32);
  platform::Canvas c(probe);
  c.font = f->Font();
  const int tw = c.textWidth("Neues Spiel"), th = c.textHeight("x");
  f->renderSurface();
  // The wider of caption and icon sets the width, plus 12; the height adds 10 to icon and text.
  EXPECT_EQ(f->size(), QSize(std::max(tw, 24) + 12, 24 + th + 10)) << "an empty Caption2 takes no room";
  f->setCaption2("Spiel");
  f->renderSurface();
  EXPECT_EQ(f->height(), 24 + th + th + 10);
  f->setCaption1("");
  f->setCaption2("");
  f->renderSurface();
  EXPECT_EQ(f->size(), QSize(24 + 12, 24 + 10)) << "the icon is wider than no text";
}

TEST_F(FloatTest, WhiteIsTransparent) {
  TFloat* f = make();
  QImage s = f->renderSurface();
  EXPECT_EQ(qAlpha(s.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(s.pixel(s.width() - 1, s.height() - 1)), 0);
  EXPECT_FALSE(blueBox(s).isNull());
}

TEST_F(FloatTest, HoverShiftsTwoPixelsAndDrawsTheFrame) {
  TFloat* f = make();
  showWindow();
  f->show();
  // Starts from the state without hover, wherever the pointer was when the window appeared.
  leave(f);
  QImage normal = f->renderSurface();
  enter(f);
  EXPECT_TRUE(f->Rand());
  QImage hovered = f->renderSurface();
  const int W = f->width();
  EXPECT_EQ(blueBox(hovered).topLeft(), blueBox(normal).topLeft() + QPoint(2, 2));
  // The icon starts at column W / 2 - 12 + 1 and row 7; the diagonal begins 4 further in each
  // direction.
  EXPECT_EQ(blueBox(normal).topLeft(), QPoint(W / 2 - 12 + 1 + 4, 7 + 4));
  const int H = f->height();
  // Half the height keeps the probe away from the corners, so columns 1 to 3 cross just the left
  // side of the frame.
  EXPECT_EQ(rgbAt(hovered, 1, H / 2), 0x000000u) << "black outer line";
  EXPECT_EQ(rgbAt(hovered, 2, H / 2), 0x808080u) << "grey middle line";
  EXPECT_EQ(rgbAt(hovered, 3, H / 2), 0xC0C0C0u) << "silver inner line";
  EXPECT_EQ(qAlpha(hovered.pixel(0, H / 2)), 0);
  leave(f);
  EXPECT_FALSE(f->Rand());
}

TEST_F(FloatTest, InactiveIconWhileTheMouseIsElsewhere) {
  TFloat* f = make();
  QImage grey(24, 24, QImage::Format_RGB32);
  grey.fill(QColor(50, 50, 50));
  f->setBitmapInactive(grey);
  QImage s = f->renderSurface();
  EXPECT_TRUE(blueBox(s).isNull());
  // Setting Rand by hand brings the normal icon back as hovering would.
  f->setRand(true);
  EXPECT_FALSE(blueBox(f->renderSurface()).isNull());
}

TEST_F(FloatTest, InactiveIconOfAnotherSizeIsCopiedOneToOne) {
  TFloat* f = make();
  QImage small(12, 12, QImage::Format_RGB32);
  small.fill(QColor(50, 50, 50));
  f->setBitmapInactive(small);
  QImage s = f->renderSurface();
  QRect grey = boxWhere(s, [](QRgb c) { return qAlpha(c) == 255 && (c & 0xFFFFFF) == 0x323232; });
  // The left edge still comes from the 24-pixel icon, so the smaller picture sits in its top left
  // corner and is not centred.
  const int left = f->width() / 2 - 12 + 1;
  EXPECT_EQ(grey, QRect(left, 7, 12, 12)) << "cut to its own size, not stretched over the icon's";
}

TEST_F(FloatTest, DisabledIgnoresClicksAndTheMouseAndLooksDimmed) {
  TFloat* f = make();
  showWindow();
  f->show();
  QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(clicks, 1);
  f->setEnabled(false);
  // The click above may have left the frame on, so the state is remembered and compared instead of
  // assumed.
  bool before = f->Rand();
  enter(f);
  EXPECT_EQ(f->Rand(), before);
  leave(f);
  EXPECT_EQ(f->Rand(), before);
  QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(5, 5));
  f->Click();
  EXPECT_EQ(clicks, 1);
  if (!before) {
    QImage dim = f->renderSurface();
    EXPECT_TRUE(blueBox(dim).isNull()) << "no pixel keeps its full colour";
    EXPECT_EQ(qAlpha(dim.pixel(0, 0)), 0) << "still transparent";
  }
}
