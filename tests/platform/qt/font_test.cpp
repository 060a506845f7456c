/*
 * Checks the path from stored text and font descriptions to Qt: bytes become a QString, and a Font
 * becomes a QFont whose family and size are then measured. The font tests create the application
 * first, because Qt needs one for font lookups.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include "platform/qt/canvas.h"
#include "platform/qt/font.h"
#include "platform/qt/qt_text.h"
#include "tests/support/test_app.h"

using namespace platform;

TEST(QtText, Windows1252RoundTrip) {
  const std::string text = "f\xFCr \x80 \x84Gr\xF6\xDF" "e\x93";
  QString q = toQString(text);
  EXPECT_EQ(q, QString::fromUtf8("für € „Größe“"));
  EXPECT_EQ(fromQString(q), text);
  // Neither character exists in Windows-1252, so each turns into one question mark.
  EXPECT_EQ(fromQString(QString::fromUtf8("日本")), "??");
}

TEST(Fonts, FaceNamesOfTheWindowsResolveToInstalledFonts) {
  testing_support::testApp();
  for (const char* face : {"Arial", "Times New Roman"}) {
    QFontInfo info(Font::pixels(face, 12).toQFont());
    EXPECT_TRUE(info.family().startsWith("Liberation")) << face << " -> " << info.family().toStdString();
  }
}

TEST(Fonts, HeightsCountedAsCharacterOrCellHeight) {
  testing_support::testApp();
  // A negative height means character height: 9 points at 96 dpi are 9 * 96 / 72 = 12 pixels,
  // stored as -12.
  EXPECT_EQ(Font::points("Arial", 9).height, -12);
  EXPECT_EQ(Font::points("Arial", 24).size(), 24);
  EXPECT_EQ(Font::pixels("Arial", 12).toQFont().pixelSize(), 12);
  for (int cell : {12, 18, 24, 26, 35}) {
    Font f;
    // A positive height is the whole cell, so the glyphs may come out up to two pixels smaller.
    f.height = cell;
    int drawn = QFontMetrics(f.toQFont()).height();
    EXPECT_LE(drawn, cell) << "glyphs fit the cell " << cell;
    EXPECT_GE(drawn, cell - 2) << cell;
    EXPECT_EQ(cellHeight(f), cell) << "the cell asked for is the line height";
  }
}
