/*
 * Checks TLabel90, a strip with a caption that reads upwards over a colour gradient or a flat
 * ground. The gradient is tested both through paintGradient directly and through the widget;
 * bands() turns column 0 of a picture into a list of colour steps for this. The remaining tests
 * cover the width taken from the font, the place of the caption and the alignment to the parent.
 */
#include "components/label90.h"

#include <set>

#include "platform/qt/canvas.h"
#include "tests/components/widget_fixture.h"

namespace {

class Label90Test : public WidgetTest {
 protected:
  // Without the reset, a depth of 8 or 16 set by one test would carry over into the next.
  void TearDown() override {
    platform::setScreenColourDepthOverride(0);
    WidgetTest::TearDown();
  }
};

// Colour bands down column 0: (first row, colour) of each.
std::vector<std::pair<int, QRgb>> bands(const QImage& img) {
  // Neighbouring rows of equal colour count as one band, so two painted bands with the same
  // rounded colour would merge.
  std::vector<std::pair<int, QRgb>> out;
  for (int y = 0; y < img.height(); ++y) {
    QRgb c = rgbAt(img, 0, y);
    if (out.empty() || out.back().second != c) out.emplace_back(y, c);
  }
  return out;
}

QImage gradient(int height) {
  // White marks rows that paintGradient leaves alone; the two-row case below depends on it.
  QImage img = platform::Canvas::makePicture(5, height, Qt::white);
  platform::Canvas c(img);
  paintGradient(c, QColor(128, 128, 128), 5, height);
  return img;
}

}  // namespace

TEST_F(Label90Test, ValuesAfterConstruction) {
  TLabel90 l;
  EXPECT_EQ(l.Font(), platform::Font::points("Arial", 24, QColor(192, 192, 192)));
  EXPECT_EQ(l.BgColor(), QColor(128, 128, 128));
  EXPECT_EQ(l.Style(), tstil::Bottom);
  EXPECT_TRUE(l.Caption().empty());
  EXPECT_TRUE(l.Aniniation());
  EXPECT_EQ(l.bevelInner(), TBevelCut::bvNone);
  EXPECT_EQ(l.bevelOuter(), TBevelCut::bvRaised);
  EXPECT_EQ(l.size(), QSize(17, 17));
}

TEST_F(Label90Test, GradientOfAtMostSixtyFourBands) {
  // 300 rows would allow 100 bands of three rows, but 64 is the limit. Each is 300 / 64 = 4.6875
  // rows high, so band 8 starts at 37.5, and the grey drops by 128 / 64 = 2 per band, down to 128
  // - 63 * 2 = 2.
  auto tall = bands(gradient(300));
  ASSERT_EQ(tall.size(), 64u);
  EXPECT_EQ(tall.front(), std::make_pair(0, qRgb(128, 128, 128) & 0xFFFFFFu));
  EXPECT_EQ(tall[1].second, 0x7E7E7Eu);  // 128 - 2
  EXPECT_EQ(tall.back().second, 0x020202u);
  EXPECT_EQ(tall[8].first, 38) << "band edges round half to even (37.5)";

  // 150 / 3 = 50 bands, each darker by 128 / 50 = 2.56; band 1 is 125.44, rounded to 125.
  auto mid = bands(gradient(150));
  ASSERT_EQ(mid.size(), 50u);
  for (size_t d = 0; d < mid.size(); ++d) {
    EXPECT_EQ(mid[d].first, int(3 * d));
    int v = int(std::nearbyint(128 - 2.56 * d));
    EXPECT_EQ(mid[d].second, QRgb(v * 0x010101)) << d;
  }

  auto tiny = bands(gradient(2));
  ASSERT_EQ(tiny.size(), 1u);
  EXPECT_EQ(tiny[0].second, 0xFFFFFFu) << "nothing painted";
}

TEST_F(Label90Test, WidthFollowsTheRotatedCaptionAndEmptyCaptionTakesTheName) {
  auto* l = new TLabel90(window);
  l->setObjectName("Label901");
  l->resize(17, 200);
  // Rendering fills in the name and replaces the width of 17 set above.
  l->renderSurface();
  EXPECT_EQ(l->Caption(), "Label901");
  QImage probe(1, 1, QImage::Format_RGB32);
  platform::Canvas c(probe);
  c.font = l->rotatedFont();
  EXPECT_EQ(l->width(), c.textHeight("x"));
  EXPECT_EQ(l->rotatedFont().height, 24) << "cell height of the size in points";
  EXPECT_EQ(l->width(), 24) << "a 24-point strip is 24 pixels wide";
  EXPECT_EQ(l->rotatedFont().weight, 200);
}

TEST_F(Label90Test, FlatBackgroundAtEightBitsOrWithoutAnimation) {
  auto* l = new TLabel90(window);
  l->resize(17, 200);
  // A blank is not empty, so the name does not take its place, and it leaves no letters in column
  // 0 to disturb the count.
  l->setCaption(" ");
  l->setBgColor(QColor(10, 20, 30));
  platform::setScreenColourDepthOverride(8);
  EXPECT_EQ(bands(l->renderSurface()).size(), 1u);
  EXPECT_EQ(rgbAt(l->renderSurface(), 0, 199), 0x0A141Eu);
  platform::setScreenColourDepthOverride(16);
  // From 200 the colour falls by about 3 per band, so all 64 differ. With 10, 20, 30 some
  // neighbours would round to the same colour.
  l->setBgColor(QColor(200, 200, 200));
  EXPECT_EQ(bands(l->renderSurface()).size(), 64u);
  l->setAniniation(false);
  EXPECT_EQ(bands(l->renderSurface()).size(), 1u);
}

TEST_F(Label90Test, CaptionPlacementByStyle) {
  const int H = 300;
  QImage probe(1, 1, QImage::Format_RGB32);
  for (tstil style : {tstil::Bottom, tstil::sTop, tstil::Center}) {
    auto* l = new TLabel90(window);
    l->resize(17, H);
    l->setCaption("Eigenschaften");
    // On flat black, the silver of the font is found in the caption alone.
    l->setAniniation(false);
    l->setBgColor(Qt::black);
    l->setStyle(style);
    QImage s = l->renderSurface();
    platform::Canvas c(probe);
    c.font = l->rotatedFont();
    const int tw = c.textWidth("Eigenschaften");
    QRect text = boxWhere(s, [](QRgb v) { return (v & 0xFFFFFF) == 0xC0C0C0; });
    ASSERT_FALSE(text.isNull());
    // The row just below the caption's first letter, from which the text runs tw rows upwards.
    // With tw = 100 the values are 300, 100 and 200, so the text fills rows 200 to 299, 0 to 99 or
    // 100 to 199.
    int top = style == tstil::Bottom ? H : style == tstil::sTop ? tw : tw / 2 + H / 2;
    EXPECT_GE(text.top(), top - tw) << int(style);
    EXPECT_LE(text.bottom(), top - 1) << int(style);
    EXPECT_GT(text.height(), tw * 3 / 4) << "reads upwards, so it is tall";
    EXPECT_LT(text.width(), l->width() + 1);
    delete l;
  }
}

TEST_F(Label90Test, LeftAlignedStripFollowsTheParentsHeight) {
  auto* l = new TLabel90(window);
  l->setAlign(TAlign::alLeft);
  EXPECT_EQ(l->geometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(l->height(), 300);
  window->resize(400, 180);
  showWindow();
  EXPECT_EQ(l->height(), 180);
  // Without alignment the strip keeps its last height, 180, when the window grows to 250.
  l->setAlign(TAlign::alNone);
  window->resize(400, 250);
  QCoreApplication::processEvents();
  EXPECT_EQ(l->height(), 180);
}
