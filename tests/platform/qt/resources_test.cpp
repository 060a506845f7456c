/*
 * Checks cursor pictures from numbered lookup down to the text they are parsed from, and the
 * lookup of named resources. Failures show as null images, an arrow cursor or empty data, not as
 * exceptions.
 */
#include "platform/qt/resources.h"

#include <gtest/gtest.h>

#include <QPixmap>

#include "tests/support/test_app.h"

using namespace platform;

TEST(Resources, CursorOneIsThePointingHand) {
  testing_support::testApp();
  QPoint hot;
  QImage hand = programCursorImage(1, &hot);
  ASSERT_FALSE(hand.isNull());
  EXPECT_EQ(hand.size(), QSize(32, 32));
  EXPECT_EQ(hot, QPoint(9, 2));
  EXPECT_EQ(qAlpha(hand.pixel(9, 2)), 255) << "the hot spot lies on the finger";
  QCursor c = applicationCursor(1);
  EXPECT_EQ(c.shape(), Qt::BitmapCursor);
  EXPECT_EQ(c.hotSpot(), QPoint(9, 2));
  // An unknown number falls back to the plain arrow.
  EXPECT_EQ(applicationCursor(99).shape(), Qt::ArrowCursor);
}

TEST(Resources, MalformedCursorArtIsRefused) {
  const char* bad[] = {
      "hotspot 0 0\nX.\nX\n",        // ragged rows
      "hotspot 0 0\nXq\n",           // unknown colour
      "hotspot 5 0\nXX\n",           // hot spot outside
      "hotspot 1\nXX\n",             // incomplete hot spot
      "# nothing\n",
  };
  // The hot spot pointer may be null; a null image is the sign of refusal.
  for (const char* art : bad) EXPECT_TRUE(parseCursorArt(art, nullptr).isNull()) << art;
  QPoint hot;
  // The hot spot is given as column, then row. A dot is a transparent pixel and 'o' a white one,
  // so pixel (0, 1) is the 'o' of the second row.
  QImage ok = parseCursorArt("hotspot 1 0\n.X\noX\n", &hot);
  ASSERT_FALSE(ok.isNull());
  EXPECT_EQ(qAlpha(ok.pixel(0, 0)), 0);
  EXPECT_EQ(ok.pixel(0, 1), qRgba(255, 255, 255, 255));
  EXPECT_EQ(hot, QPoint(1, 0));
}

TEST(Resources, UnknownResourceIsEmpty) { EXPECT_TRUE(programResource("gibt/es/nicht").isEmpty()); }
