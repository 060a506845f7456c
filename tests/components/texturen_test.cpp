/*
 * Checks a panel that covers itself with copies of a picture taken from an image control, and the
 * loading of such pictures from bytes. The panel tests render to an image and read pixels back, so
 * a marked pixel in the texture turns tile positions into coordinates that can be compared. The
 * picture tests encode an image in memory, hand the bytes to the loader and check the kind it
 * reports or the error it throws.
 */
#include "components/texturen.h"

#include <QBuffer>
#include <QImageWriter>

#include "platform/core/errors.h"
#include "tests/components/widget_fixture.h"

namespace {

class TexturpanelTest : public WidgetTest {
 protected:
  // A texture whose top-left pixel is red, the rest grey.
  TImage* texture(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(100, 100, 100));
    // Each tile drawn leaves one red pixel at its own origin, which the tiling test collects.
    img.setPixel(0, 0, qRgb(255, 0, 0));
    auto* t = new TImage(window);
    // The tile takes the control's size, not the bitmap's, so the control must match w by h for
    // the texture to be used unscaled.
    t->resize(w, h);
    t->setPicture(TPicture::fromBitmap(img));
    return t;
  }
};

}  // namespace

TEST_F(TexturpanelTest, ValuesAfterConstruction) {
  TTexturpanel p;
  EXPECT_EQ(p.Texturbild(), nullptr);
  EXPECT_FALSE(p.Rand());
  EXPECT_EQ(p.Randdicke(), 1);
  EXPECT_EQ(p.RandFarbe(), QColor(Qt::black));
  EXPECT_FALSE(p.FullRepaint());
  EXPECT_TRUE(p.testAttribute(Qt::WA_OpaquePaintEvent)) << "no background erase";
}

TEST_F(TexturpanelTest, BorderWidthOutsideOneToThirtyBecomesOne) {
  TTexturpanel p;
  // Out-of-range widths are not clamped to the nearer limit: 31 gives 1, not 30.
  const std::pair<int, int> cases[] = {{0, 1}, {-4, 1}, {31, 1}, {1, 1}, {30, 30}, {7, 7}};
  for (auto [set, kept] : cases) {
    p.setRanddicke(set);
    EXPECT_EQ(p.Randdicke(), kept) << set;
  }
}

TEST_F(TexturpanelTest, TilesOverlapByOnePixel) {
  auto* p = new TTexturpanel(window);
  p->resize(250, 120);
  p->setTexturbild(texture(100, 50));
  QImage s = p->renderSurface();
  std::vector<QPoint> red;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (rgbAt(s, x, y) == 0xFF0000) red.emplace_back(x, y);
  // The step is the texture's size less one: 100 wide gives 0, 99, 198 (297 is past 250), 50 high
  // gives 0, 49, 98 (147 is past 120). The points are listed row by row, like the scan above,
  // because the vectors are compared in order.
  std::vector<QPoint> expected;
  for (int y : {0, 49, 98})
    for (int x : {0, 99, 198}) expected.emplace_back(x, y);
  EXPECT_EQ(red, expected);
  EXPECT_EQ(rgbAt(s, 249, 119), 0x646464u) << "covered to the corner";
}

TEST_F(TexturpanelTest, ThinTextureTilesWithStepOne) {
  // With a side of one pixel, size less one would be a step of 0 and the tiling would never
  // advance.
  for (QSize size : {QSize(1, 50), QSize(50, 1), QSize(1, 1)}) {
    auto* p = new TTexturpanel(window);
    p->resize(60, 40);
    p->setTexturbild(texture(size.width(), size.height()));
    QImage s = p->renderSurface();
    // The 1x1 texture consists of its red pixel alone; in the other two the corner falls on a grey
    // part of a tile.
    EXPECT_EQ(rgbAt(s, 59, 39), size == QSize(1, 1) ? 0xFF0000u : 0x646464u);
    delete p;
  }
}

TEST_F(TexturpanelTest, TileTakesTheImageControlsSize) {
  QImage big(30, 30, QImage::Format_RGB32);
  big.fill(Qt::blue);
  auto* img = new TImage(window);
  img->resize(10, 8);
  img->setPicture(TPicture::fromBitmap(big));
  TTexturpanel p;
  p.setTexturbild(img);
  EXPECT_EQ(p.tile().size(), QSize(10, 8));
}

TEST_F(TexturpanelTest, WithoutTextureOnlyBorderAndCaption) {
  TTexturpanel p;
  p.resize(40, 30);
  p.setRand(true);
  p.setRanddicke(2);
  p.setRandFarbe(Qt::blue);
  QImage s = p.renderSurface();
  // The border is centred on the panel's edge: of its two pixels one lies outside on the left
  // and top, where the extra pixel of an even width goes.
  EXPECT_EQ(rgbAt(s, 0, 15), 0x0000FFu);
  EXPECT_EQ(rgbAt(s, 1, 15), 0xFFFFFFu);
  // On the right both border pixels, columns 38 and 39, lie inside the 40 pixel wide panel.
  EXPECT_EQ(rgbAt(s, 38, 15), 0x0000FFu);
  EXPECT_EQ(rgbAt(s, 39, 29), 0x0000FFu);
  EXPECT_EQ(rgbAt(s, 20, 15), 0xFFFFFFu) << "no texture drawn";

  p.setCaption("Titel");
  // Drawn once with caption and border, so that the next rendering has something to paint over.
  p.renderSurface();
  p.setCaption("");
  p.setRand(false);
  QImage cleared = p.renderSurface();
  EXPECT_TRUE(boxWhere(cleared, [](QRgb c) { return (c & 0xFFFFFF) != 0xFFFFFF; }).isNull())
      << "nothing of the earlier caption and border is left";
}

TEST_F(TexturpanelTest, ForgetsAnImageControlThatIsGone) {
  TImage* img = texture(10, 10);
  TTexturpanel p;
  p.setTexturbild(img);
  // Deleting a child widget also removes it from its parent, so TearDown does not delete it a
  // second time.
  delete img;
  EXPECT_EQ(p.Texturbild(), nullptr);
  EXPECT_EQ(rgbAt(p.tile(), 0, 0), 0xFF0000u) << "the tile stays";
}

TEST_F(TexturpanelTest, OtherPictureKindsLeaveTheTile) {
  auto* img = texture(10, 10);
  TTexturpanel p;
  p.setTexturbild(img);
  QImage png(4, 4, QImage::Format_RGB32);
  png.fill(Qt::green);
  TPicture other = TPicture::fromBitmap(png);
  // Only the kind differs from a usable bitmap; a panel that ignored it would show green here.
  other.kind = TPicture::Kind::Other;
  auto* img2 = new TImage(window);
  img2->setPicture(other);
  p.setTexturbild(img2);
  EXPECT_EQ(p.tile().size(), QSize(10, 10));
  EXPECT_EQ(rgbAt(p.tile(), 0, 0), 0xFF0000u);
}

TEST(Picture, JpegDecodedByContentAndBrokenOnesRefused) {
  testing_support::testApp();
  QImage src(16, 8, QImage::Format_RGB32);
  src.fill(QColor(0, 0, 200));
  QByteArray jpeg;
  QBuffer buf(&jpeg);
  buf.open(QIODevice::WriteOnly);
  if (!QImageWriter::supportedImageFormats().contains("jpeg") || !src.save(&buf, "JPEG", 95))
    GTEST_SKIP() << "no JPEG writer to make a sample";
  TPicture p = TPicture::fromData(jpeg.toStdString());
  EXPECT_EQ(p.kind, TPicture::Kind::Jpeg);
  EXPECT_EQ(p.image.size(), QSize(16, 8));
  QRgb c = p.image.pixel(8, 4);
  // JPEG is lossy, so the colour is checked within limits instead of for equality.
  EXPECT_LT(qRed(c), 20);
  EXPECT_GT(qBlue(c), 180);

  // The first 20 bytes keep the JPEG signature, so the content is still recognisable but cannot be
  // decoded.
  std::string broken = jpeg.left(20).toStdString() + std::string(50, '\x07');
  EXPECT_THROW(TPicture::fromData(broken), platform::AppError);
  EXPECT_THROW(TPicture::fromData("\xFF\xD8"), platform::AppError);
  EXPECT_THROW(TPicture::fromData("kein Bild"), platform::AppError);
}

TEST(Picture, BitmapFilesAreBitmaps) {
  testing_support::testApp();
  QImage src(3, 2, QImage::Format_RGB32);
  src.fill(Qt::yellow);
  QByteArray bmp;
  QBuffer buf(&bmp);
  buf.open(QIODevice::WriteOnly);
  ASSERT_TRUE(src.save(&buf, "BMP"));
  TPicture p = TPicture::fromData(bmp.toStdString());
  EXPECT_EQ(p.kind, TPicture::Kind::Bitmap);
  EXPECT_EQ(rgbAt(p.image, 2, 1), 0xFFFF00u);
}
