/*
 * Checks the lamp widget TBool in its two roles, check box and radio button. Looks are tested by
 * reading single pixels of renderSurface(), behaviour by sending mouse and key events to lamps in
 * a shown window. The fixture's lamp() hooks every lamp it builds to one shared list, so a test
 * can compare which lamps reported a change and in what order.
 */
#include "components/Bool.h"

#include "tests/components/widget_fixture.h"

namespace {

class BoolTest : public WidgetTest {
 protected:
  // The handler is attached last, so nothing done while setting up function and group can land in
  // the list. The parent widget owns the lamp.
  TBool* lamp(QWidget* parent, int group, tfunktion f = tfunktion::bfRadio) {
    auto* b = new TBool(parent);
    b->setFunktion(f);
    b->setGruppenId(group);
    b->onGeandert = [this](QObject* s) { changed.push_back(static_cast<TBool*>(s)); };
    return b;
  }
  std::vector<TBool*> changed;
};

}  // namespace

TEST_F(BoolTest, ValuesAfterConstruction) {
  TBool b;
  EXPECT_FALSE(b.Status());
  EXPECT_EQ(b.AktivFarbe(), ttypfarb::afRot);
  EXPECT_EQ(b.LeuchtGroesse(), 4);
  EXPECT_EQ(b.GruppenId(), 0);
  EXPECT_EQ(b.Funktion(), tfunktion::bfNormal);
  EXPECT_EQ(b.size(), QSize(17, 17));
}

TEST_F(BoolTest, BecomesSquareAndKeepsTheLampWithinAQuarter) {
  auto* b = new TBool(window);
  // The longer side wins: 30 x 20 becomes 30 x 30. The lamp radius is held to a quarter of that,
  // 30 / 4 = 7, so the 20 asked for below is cut. Both are read after rendering.
  b->resize(30, 20);
  b->setLeuchtGroesse(20);
  b->setStatus(true);
  QImage s = b->renderSurface();
  EXPECT_EQ(b->size(), QSize(30, 30));
  EXPECT_EQ(b->LeuchtGroesse(), 7);
  // The centre is (15, 15). Columns 21 and 8 lie 6 and 7 away and are lit; column 23 lies 8 away
  // and shows the disc.
  EXPECT_EQ(rgbAt(s, 15 + 6, 15), 0xFF0000u) << "inside radius 7";
  EXPECT_EQ(rgbAt(s, 15 - 7, 15), 0xFF0000u);
  EXPECT_EQ(rgbAt(s, 15 + 8, 15), 0x000000u) << "black disc beyond it";
  EXPECT_EQ(qAlpha(s.pixel(0, 0)), 0) << "outside the disc stays see-through";

  // Pairs of value set and value kept. For a side of 30 the range is 1 to 7, and the setter
  // applies it without a new rendering.
  const std::pair<int, int> cases[] = {{0, 1}, {-3, 1}, {5, 5}, {7, 7}, {8, 7}, {100, 7}};
  for (auto [set, kept] : cases) {
    b->setLeuchtGroesse(set);
    EXPECT_EQ(b->LeuchtGroesse(), kept) << set;
  }
}

TEST_F(BoolTest, LampColours) {
  const std::pair<ttypfarb, QRgb> cases[] = {{ttypfarb::afRot, 0xFF0000}, {ttypfarb::afGruen, 0x00FF00},
                                             {ttypfarb::afGelb, 0xFFFF00}, {ttypfarb::afBlau, 0x0000FF}};
  auto* b = new TBool(window);
  b->resize(20, 20);
  EXPECT_EQ(rgbAt(b->renderSurface(), 10, 10), 0x808080u) << "off: grey";
  b->setStatus(true);
  for (auto [colour, rgb] : cases) {
    b->setAktivFarbe(colour);
    EXPECT_EQ(rgbAt(b->renderSurface(), 10, 10), rgb);
  }
}

TEST_F(BoolTest, CheckBoxTogglesAndReportsEachChange) {
  TBool* b = lamp(window, 0, tfunktion::bfNormal);
  showWindow();
  // A press alone switches the lamp; no release is sent.
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(b->Status());
  QTest::mousePress(b, Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_FALSE(b->Status()) << "any button";
  EXPECT_EQ(changed.size(), 2u);
  b->setStatus(false);
  EXPECT_EQ(changed.size(), 2u) << "no change, no event";
}

TEST_F(BoolTest, SpaceSwitchesTheFocusedLampAndARingShowsTheFocus) {
  TBool* check = lamp(window, 0, tfunktion::bfNormal);
  TBool* radioA = lamp(window, 2);
  TBool* radioB = lamp(window, 2);
  // An odd side gives a true middle pixel, 10, from which the ring is measured below.
  for (TBool* b : {check, radioA, radioB}) b->resize(21, 21);
  showWindow();
  if (QWidget* f = QApplication::focusWidget()) f->clearFocus();  // the window gave it to the first
  const QImage unfocused = check->renderSurface();
  // This press lights the lamp, so the first Space below puts it out and the second lights it
  // again.
  QTest::mousePress(check, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(check->hasFocus()) << "the mouse leaves the focus where it was";
  check->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(check->hasFocus());
  QTest::keyClick(check, Qt::Key_Space);
  EXPECT_FALSE(check->Status());
  QTest::keyClick(check, Qt::Key_Space);
  EXPECT_TRUE(check->Status());
  QTest::keyClick(check, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_TRUE(check->Status()) << "only a plain Space";
  // The last argument marks the event as auto-repeat, which a key click from QTest does not do.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
  QCoreApplication::sendEvent(check, &repeat);
  EXPECT_TRUE(check->Status()) << "a held Space switches once";
  // The ring lies between the inner lamp and the rim.
  const QImage focused = check->renderSurface();
  EXPECT_EQ(rgbAt(focused, 10 + 7, 10), 0xFFFFFFu);
  EXPECT_EQ(rgbAt(focused, 10 + 9, 10), 0u);
  EXPECT_EQ(rgbAt(unfocused, 10 + 7, 10), 0u);
  check->clearFocus();
  EXPECT_EQ(rgbAt(check->renderSurface(), 10 + 7, 10), 0u);

  // B is lit first, so that lighting A afterwards has something to put out.
  radioB->setFocus(Qt::TabFocusReason);
  QTest::keyClick(radioB, Qt::Key_Space);
  radioA->setFocus(Qt::TabFocusReason);
  QTest::keyClick(radioA, Qt::Key_Space);
  EXPECT_TRUE(radioA->Status());
  EXPECT_FALSE(radioB->Status()) << "Space works as a click in a radio group too";
}

TEST_F(BoolTest, RadioGroupsByParentAndGroupNumber) {
  auto* otherParent = new QWidget(window);
  TBool* a = lamp(window, 1);
  TBool* b = lamp(window, 1);
  TBool* c = lamp(window, 1);
  TBool* otherGroup = lamp(window, 2);
  TBool* elsewhere = lamp(otherParent, 1);
  TBool* checkBox = lamp(window, 1, tfunktion::bfNormal);
  // setStatus does not put out the rest of a radio group: b and c are both lit after this, which
  // the expected list below relies on. Exclusion comes with the click.
  for (TBool* t : {b, c, otherGroup, elsewhere, checkBox}) t->setStatus(true);
  showWindow();
  // Forgets the reports caused by the setStatus calls above.
  changed.clear();

  QTest::mousePress(a, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(a->Status());
  EXPECT_FALSE(b->Status());
  EXPECT_FALSE(c->Status());
  EXPECT_TRUE(otherGroup->Status());
  EXPECT_TRUE(elsewhere->Status());
  EXPECT_TRUE(checkBox->Status());
  // The clicked lamp reports first, then the ones it put out.
  EXPECT_EQ(changed, (std::vector<TBool*>{a, b, c}));

  changed.clear();
  QTest::mousePress(a, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(a->Status());
  EXPECT_TRUE(changed.empty()) << "a lit radio lamp stays lit, silently";
}

TEST_F(BoolTest, UnnamedRadioLampsStillExcludeEachOther) {
  // Group 0 is the value after construction, and it excludes like a numbered group.
  TBool* a = lamp(window, 0);
  TBool* b = lamp(window, 0);
  b->setStatus(true);
  showWindow();
  QTest::mousePress(a, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(a->Status());
  EXPECT_FALSE(b->Status());
}
