/*
 * Checks the look of THyperLink and the three outcomes of a click: start a browser, call OnClick,
 * or show an error box. No program is really started, because the fixture swaps in a process
 * starter that notes the command and returns startSucceeds. Message boxes are read from the
 * recorder.
 */
#include "components/Hyperlink.h"

#include "platform/core/message_recorder.h"
#include "platform/qt/shell.h"
#include "tests/components/widget_fixture.h"

namespace {

class HyperLinkTest : public WidgetTest {
 protected:
  // The starter in force before is kept for TearDown. The replacement captures this fixture, so it
  // must not stay installed after the test.
  void SetUp() override {
    WidgetTest::SetUp();
    previous = platform::setProcessStarter([this](const QString& p, const QStringList& a, const QString&) {
      // Program and arguments are joined by blanks into one string, the form the click test
      // compares with.
      started.push_back(p + " " + a.join(' '));
      return startSucceeds;
    });
  }
  void TearDown() override {
    platform::setProcessStarter(previous);
    WidgetTest::TearDown();
  }
  THyperLink* link() {
    auto* l = new THyperLink(window);
    l->setCaption("www.beispiel.de");
    return l;
  }
  platform::ProcessStarter previous;
  QStringList started;
  // Read at the moment of the start, so a test can still change it after SetUp.
  bool startSucceeds = true;
  platform::MessageRecorder boxes;
};

}  // namespace

TEST_F(HyperLinkTest, BlueBoldUnderlinedWithTheHandCursor) {
  THyperLink* l = link();
  EXPECT_TRUE(l->URL().empty());
  EXPECT_EQ(l->Font().color, QColor(Qt::blue));
  EXPECT_TRUE(l->Font().bold);
  EXPECT_TRUE(l->Font().underline);
  EXPECT_FALSE(l->Font().italic);
  EXPECT_TRUE(l->font().bold());
  EXPECT_TRUE(l->font().underline());
  EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(Qt::blue));
  // The hand is a picture of its own, not Qt's pointing-hand shape, hence the check of its hot
  // spot.
  EXPECT_EQ(l->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(l->cursor().hotSpot(), QPoint(9, 2));
  EXPECT_EQ(l->text(), "www.beispiel.de");
}

TEST_F(HyperLinkTest, ItalicWhileHovered) {
  THyperLink* l = link();
  // Taken before hovering, as the size for the upright text must already leave room for the italic
  // one.
  const QSize upright = l->size();
  enter(l);
  EXPECT_EQ(l->size(), upright) << "hovering keeps the size, so the edge stays under the pointer";
  EXPECT_GE(l->width(), QFontMetrics(l->font()).horizontalAdvance(l->text())) << "the italic text fits";
  EXPECT_TRUE(l->font().italic());
  EXPECT_TRUE(l->font().bold()) << "italic is added";
  leave(l);
  EXPECT_FALSE(l->font().italic());
  EXPECT_TRUE(l->font().underline());
  EXPECT_EQ(l->size(), upright);
}

TEST_F(HyperLinkTest, ClickOpensTheAddress) {
  THyperLink* l = link();
  int onClick = 0;
  l->OnClick = [&](QObject*) { ++onClick; };
  l->setURL("http://www.beispiel.de");
  showWindow();
  QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(started, QStringList{"xdg-open http://www.beispiel.de"});
  EXPECT_EQ(onClick, 0) << "OnClick is not called when there is an address";
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(HyperLinkTest, NoBrowser) {
  THyperLink* l = link();
  l->setURL("http://www.beispiel.de");
  startSucceeds = false;
  l->Click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Konnte keinen Internet-Browser finden!");
  EXPECT_EQ(boxes.shown[0].caption, "Fehler!");
  EXPECT_EQ(boxes.shown[0].icon, platform::MsgIcon::Error);
}

TEST_F(HyperLinkTest, NoAddress) {
  THyperLink* l = link();
  // With neither address nor handler, the click ends in the box.
  l->Click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Keine URL angegeben!");
  EXPECT_EQ(boxes.shown[0].caption, "Fehler");
  EXPECT_EQ(boxes.shown[0].icon, platform::MsgIcon::Error);

  int onClick = 0;
  l->OnClick = [&](QObject*) { ++onClick; };
  l->Click();
  EXPECT_EQ(onClick, 1);
  // The recorder is not emptied in between, so the count of 1 is still the box from the first
  // click.
  EXPECT_EQ(boxes.shown.size(), 1u) << "OnClick instead of the box";
  EXPECT_TRUE(started.isEmpty());
}
