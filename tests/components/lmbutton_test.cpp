/*
 * Checks TLMButton: its classic and new drawing styles, and the ways to click it by mouse, Space,
 * Enter, Escape and accelerator letter. Buttons from the fixture's button() share one click
 * counter, so a test with several of them sees the sum, and tests that must tell them apart set
 * their own OnClick. Looks are read as pixels from renderSurface(), which draws the present state.
 * Tests that need focus or real input show the window first.
 */
#include "components/lmbutton.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "platform/qt/canvas.h"
#include "tests/components/widget_fixture.h"

namespace {

class LMButtonTest : public WidgetTest {
 protected:
  TLMButton* button(const char* caption = "Spiel starten") {
    auto* b = new TLMButton(window);
    b->setObjectName("LMButton1");
    b->setCaption(caption);
    b->OnClick = [this](QObject*) { ++clicks; };
    return b;
  }
  int clicks = 0;
};

// Counts paint events, to tell setters that repaint from setters that do not.
class CountingButton : public TLMButton {
 public:
  using TLMButton::TLMButton;
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* e) override {
    ++paints;
    TLMButton::paintEvent(e);
  }
};

// Colours without alpha, for comparison with rgbAt().
const QRgb kWhite = 0xFFFFFF, kBlack = 0, kRed = 0xFF0000, kSilver = 0xC0C0C0;

}  // namespace

TEST_F(LMButtonTest, ValuesAfterConstruction) {
  TLMButton b;
  EXPECT_FALSE(b.Schatten());
  EXPECT_FALSE(b.Cancel());
  EXPECT_FALSE(b.Default());
  EXPECT_TRUE(b.TabStop());
  EXPECT_EQ(b.Font(), platform::Font::points("Arial", 9));
  EXPECT_EQ(b.Align(), TAlign::alNone);
  EXPECT_EQ(b.Color(), QColor(Qt::red));
  EXPECT_FALSE(b.NewStyle());
  EXPECT_TRUE(b.isEnabled());
  EXPECT_EQ(b.Caption(), "/*-/");
  EXPECT_EQ(b.size(), QSize(120, 22));
  EXPECT_FALSE(b.isMousePressed() || b.isSpacePressed() || b.isHovered() || b.isFocused());
}

// The caption after construction is a marker. It is replaced by the object name when painted,
// while a caption set by the program stays.
TEST_F(LMButtonTest, FirstPaintPutsTheComponentNameInPlaceOfTheMarker) {
  auto* b = new TLMButton(window);
  b->setObjectName("LMButton3");
  b->renderSurface();
  EXPECT_EQ(b->Caption(), "LMButton3");
  b->setCaption("Abbruch");
  b->renderSurface();
  EXPECT_EQ(b->Caption(), "Abbruch");
}

TEST_F(LMButtonTest, ClassicBevelFaceAndFrame) {
  // A blank caption keeps letters out of the probed pixels and, unlike the marker, is not replaced
  // by the name.
  TLMButton* b = button(" ");
  const int W = 120, H = 22;
  QImage up = b->renderSurface();
  struct Px { int x, y; QRgb colour; const char* what; };
  // Released, the face covers columns 3 to 115 and rows 3 to 17, with white bevel above and left
  // of it and black below and right.
  const Px released[] = {
      {0, 0, kBlack, "frame"},          {W - 1, H - 1, kBlack, "black ground"},
      {5, 1, kWhite, "top bevel"},      {5, 2, kWhite, "top bevel"},
      {2, 10, kWhite, "left bevel"},    {1, H - 3, kWhite, "left bevel"},
      {10, H - 3, kBlack, "bottom bevel"}, {W - 3, 10, kBlack, "right bevel"},
      {3, 3, kRed, "face corner"},      {W - 5, H - 5, kRed, "face corner"},
      {W - 4, 10, kBlack, "face ends"}, {60, 11, kRed, "face"},
  };
  for (const Px& p : released) EXPECT_EQ(rgbAt(up, p.x, p.y), p.colour) << p.what << " " << p.x << "," << p.y;

  b->setEnabled(false);
  EXPECT_EQ(rgbAt(b->renderSurface(), 60, 11), kSilver);
}

TEST_F(LMButtonTest, PressedLookDarkensTheBevelAndGrowsTheFace) {
  TLMButton* b = button(" ");
  showWindow();
  b->show();
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_TRUE(b->isMousePressed());
  QImage down = b->renderSurface();
  EXPECT_EQ(rgbAt(down, 5, 1), kBlack);
  // Pressed, the face reaches from (2, 2) to (116, 18). The first of these pixels belongs to the
  // white bevel again after the release.
  EXPECT_EQ(rgbAt(down, 2, 2), kRed) << "face one pixel larger";
  EXPECT_EQ(rgbAt(down, 116, 18), kRed);
  EXPECT_EQ(rgbAt(down, 117, 19), kBlack);
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(rgbAt(b->renderSurface(), 2, 2), kWhite);
  EXPECT_EQ(clicks, 1);
}

TEST_F(LMButtonTest, FocusRectangleInvertsDotsOnItsOutline) {
  TLMButton* b = button(" ");
  showWindow();
  b->setFocus();
  ASSERT_TRUE(b->isFocused());
  // The two pictures differ in the focus alone, so every differing pixel must come from the focus
  // rectangle.
  QImage focused = b->renderSurface();
  b->clearFocus();
  ASSERT_FALSE(b->isFocused());
  QImage plain = b->renderSurface();
  const int W = 120, H = 22;
  int changed = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (plain.pixel(x, y) == focused.pixel(x, y)) continue;
      ++changed;
      // The outline is the edge of the face: columns 3 and 115, rows 3 and 17.
      bool onOutline = (x == 3 || x == W - 5) ? (y >= 3 && y <= H - 5) : ((y == 3 || y == H - 5) && x >= 3 && x <= W - 5);
      EXPECT_TRUE(onOutline) << x << "," << y;
      // Inverting all three channels turns the red face FF0000 into 00FFFF; the mask removes the
      // alpha bits.
      EXPECT_EQ(rgbAt(focused, x, y), ~rgbAt(plain, x, y) & 0xFFFFFF);
    }
  EXPECT_GT(changed, 50);
  // The full outline has 2 * 112 + 2 * 14 = 252 pixels. Fewer must have changed, as the line is
  // dotted.
  EXPECT_LT(changed, 2 * (W - 8) + 2 * (H - 8));
}

TEST_F(LMButtonTest, ShadowIsDrawnOnePixelDownRight) {
  TLMButton* b = button("I");
  b->setFont(platform::Font::pixels("Arial", 14));
  QImage plain = b->renderSurface();
  b->setSchatten(true);
  QImage shadowed = b->renderSurface();
  // The cut-out covers columns 4 to 115 and rows 4 to 17, leaving out the black bevel and frame
  // that would otherwise count as caption. Both boxes use the same cut-out, so their corners
  // compare directly.
  QRect caption = boxWhere(plain.copy(4, 4, 112, 14), [](QRgb c) { return (c & 0xFFFFFF) == 0; });
  QRect shadowInFace = boxWhere(shadowed.copy(4, 4, 112, 14), [](QRgb c) { return (c & 0xFFFFFF) == 0xC80000; });
  ASSERT_FALSE(shadowInFace.isNull());
  EXPECT_EQ(shadowInFace.topLeft(), caption.topLeft() + QPoint(1, 1));
}

TEST_F(LMButtonTest, NewStyleKeepsTheCornersTransparent) {
  TLMButton* b = button("OK");
  b->setNewStyle(true);
  QImage s = b->renderSurface();
  EXPECT_EQ(qAlpha(s.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(s.pixel(119, 21)), 0);
  EXPECT_EQ(qAlpha(s.pixel(60, 11)), 255);
  // Column 30 is read instead of the middle, where the short caption stands. The limits below
  // allow for shading of the face.
  QRgb centre = s.pixel(30, 11);
  EXPECT_GT(qRed(centre), 200) << "red face";
  EXPECT_LT(qGreen(centre), 80);
  b->setEnabled(false);
  QRgb grey = b->renderSurface().pixel(30, 11);
  EXPECT_EQ(qRed(grey), qGreen(grey)) << "silver face when disabled";
}

TEST_F(LMButtonTest, MouseClickAndDraggingOff) {
  TLMButton* b = button();
  showWindow();
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(20, 10));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(b->isFocused());

  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(20, 10));
  EXPECT_TRUE(b->isMousePressed());
  QTest::mouseMove(b, QPoint(200, 100));
  // QTest::mouseMove takes no button, so a move with the left button held is built by hand.
  QMouseEvent moveOut(QEvent::MouseMove, QPointF(200, 100), b->mapToGlobal(QPointF(200, 100)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(b, &moveOut);
  EXPECT_FALSE(b->isMousePressed()) << "drawn released once the mouse is off";
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(200, 100));
  EXPECT_EQ(clicks, 1) << "releasing outside does not click";

  // Other than the left button does not click.
  QTest::mouseClick(b, Qt::RightButton, {}, QPoint(20, 10));
  EXPECT_EQ(clicks, 1);
}

TEST_F(LMButtonTest, HeldSpaceBarShowsPressedAndClicksOnceOnRelease) {
  TLMButton* b = button(" ");
  showWindow();
  b->setFocus();
  QTest::keyPress(b, Qt::Key_Space);
  // A held key arrives as pairs of release and press marked as auto-repeat. Such a release must
  // neither click nor end the pressed state.
  for (int i = 0; i < 3; ++i) {
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ", true);
    QCoreApplication::sendEvent(b, &repeatUp);
    QKeyEvent repeatDown(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
    QCoreApplication::sendEvent(b, &repeatDown);
  }
  EXPECT_TRUE(b->isSpacePressed());
  EXPECT_EQ(rgbAt(b->renderSurface(), 5, 1), kBlack) << "pressed look";
  EXPECT_EQ(clicks, 0);
  // Not marked as a repeat, so this one counts as letting go.
  QTest::keyRelease(b, Qt::Key_Space);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b->isSpacePressed());
}

TEST_F(LMButtonTest, EnterAndEscapeReachDefaultAndCancelButtons) {
  auto* edit = new QLineEdit(window);
  edit->move(0, 100);
  // The literal is split because the e after \xDF is a hex digit and would be read as part of the
  // escape.
  TLMButton* both = button("Schlie\xDF" "en");
  both->setDefault(true);
  both->setCancel(true);
  showWindow();
  edit->setFocus();
  // clicks is the running total expected after the key, not the number caused by it.
  struct Case { Qt::Key key; Qt::KeyboardModifiers mods; int clicks; };
  // Enter on the number pad counts although it carries KeypadModifier; Shift or Ctrl with the key
  // leaves the total at 3.
  const Case cases[] = {
      {Qt::Key_Return, Qt::NoModifier, 1}, {Qt::Key_Escape, Qt::NoModifier, 2},
      {Qt::Key_Enter, Qt::KeypadModifier, 3},
      {Qt::Key_Return, Qt::ShiftModifier, 3},   {Qt::Key_Escape, Qt::ControlModifier, 3},
  };
  for (const Case& c : cases) {
    QTest::keyClick(edit, c.key, c.mods);
    EXPECT_EQ(clicks, c.clicks) << c.key << " " << c.mods;
  }
  EXPECT_FALSE(both->isMousePressed());
}

TEST_F(LMButtonTest, EnterOnlyForDefaultEscapeOnlyForCancel) {
  TLMButton* ok = button("OK");
  TLMButton* cancel = button("Abbruch");
  cancel->move(0, 40);
  ok->setDefault(true);
  cancel->setCancel(true);
  int okClicks = 0, cancelClicks = 0;
  // Replaces the shared counter set by button(), so that each button's clicks can be told apart.
  ok->OnClick = [&](QObject*) { ++okClicks; };
  cancel->OnClick = [&](QObject*) { ++cancelClicks; };
  showWindow();
  // Even with the focus on the cancel button, Enter goes to the default one.
  cancel->setFocus();
  QTest::keyClick(cancel, Qt::Key_Return);
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(cancelClicks, 0);
  QTest::keyClick(cancel, Qt::Key_Escape);
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(cancelClicks, 1);
}

TEST_F(LMButtonTest, AcceleratorLetterClicks) {
  TLMButton* b = button("&Abbruch");
  TLMButton* other = button("Weiter");
  other->move(0, 40);
  // The letter after & is kept in upper case.
  EXPECT_EQ(b->Accelerator(), 'A');
  // A doubled && stands for the character itself and gives no accelerator.
  EXPECT_EQ(button("Gr&&\xFC\xDF" "e")->Accelerator(), 0);
  showWindow();
  other->setFocus();
  clicks = 0;
  // While a button has the focus, the plain letter is enough; Alt with the letter works as well.
  QTest::keyClick(other, Qt::Key_A, Qt::NoModifier);
  EXPECT_EQ(clicks, 1);
  QTest::keyClick(other, Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(clicks, 2);
  QTest::keyClick(other, Qt::Key_B);
  EXPECT_EQ(clicks, 2);

  TLMButton* umlaut = button("&\xFC" "bernehmen");
  umlaut->move(0, 80);
  // A child created after its parent was shown stays hidden until shown itself.
  umlaut->show();
  // In Windows-1252 the small letter FC has DC as its capital.
  EXPECT_EQ(umlaut->Accelerator(), '\xDC');
  // The event carries the small letter as text, and it goes to the button that does not own the
  // accelerator.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Udiaeresis, Qt::NoModifier, QString::fromUtf8("\xC3\xBC"));
  QCoreApplication::sendEvent(other, &press);
  EXPECT_EQ(clicks, 3) << "an umlaut accelerator answers to its letter in either case";
}

TEST_F(LMButtonTest, AltAndTheAcceleratorClickEvenFromAnEditField) {
  // Needed just for its accelerator; its click shows in the shared counter.
  button("&Abbruch");
  TLMButton* umlaut = button("&\xDC" "bernehmen");
  umlaut->move(0, 40);
  auto* edit = new QLineEdit(window);
  edit->move(0, 100);
  showWindow();
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(clicks, 1);
  QTest::keyClick(edit, Qt::Key_Udiaeresis, Qt::AltModifier);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(edit->text(), "") << "the letters are not typed into the field";
  QTest::keyClick(edit, Qt::Key_A);
  EXPECT_EQ(edit->text(), "a") << "without Alt the letter is the field's";
  EXPECT_EQ(clicks, 2);
}

TEST_F(LMButtonTest, DisabledButtonRefusesEveryWayOfClicking) {
  TLMButton* b = button("&Los");
  b->setDefault(true);
  b->setCancel(true);
  auto* edit = new QLineEdit(window);
  edit->move(0, 100);
  showWindow();
  // Disabled after the window is up, and with Default, Cancel and an accelerator set, so that each
  // route below would otherwise lead to a click.
  b->setEnabled(false);
  edit->setFocus();
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClick(edit, Qt::Key_Escape);
  QTest::keyClick(edit, Qt::Key_L, Qt::AltModifier);
  QTest::keyClick(b, Qt::Key_Space);
  // A direct call is refused as well, not just user input.
  b->Click();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(rgbAt(b->renderSurface(), 60, 4), kSilver);
}

TEST_F(LMButtonTest, ColourChangeWaitsForTheNextPaint) {
  auto* b = new CountingButton(window);
  b->setCaption("x");
  showWindow();
  // Lets the paints from showing the window run before the counter starts at 0.
  QCoreApplication::processEvents();
  b->paints = 0;
  b->setColor(Qt::blue);
  b->setSchatten(true);
  b->setFont(platform::Font::points("Arial", 12));
  // Would deliver any repaint the three setters had queued, so a count of 0 shows they asked for
  // none.
  QCoreApplication::processEvents();
  EXPECT_EQ(b->paints, 0);
  // No events are processed before the check, so the paint has to happen inside the setter.
  b->setCaption("y");
  EXPECT_GE(b->paints, 1) << "a new caption paints at once";
}

TEST_F(LMButtonTest, FocusedButtonCanBeDestroyed) {
  TLMButton* b = button();
  TLMButton* other = button("Weiter");
  other->move(0, 40);
  showWindow();
  b->setFocus();
  delete b;  // the focus moves while the button is being taken apart
  // Shows that the window can still pass the focus on after the deletion.
  other->setFocus();
  EXPECT_TRUE(other->isFocused());
}
