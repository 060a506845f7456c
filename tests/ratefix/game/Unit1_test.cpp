/*
 * Tests the main window of the quiz game together with its menus, settings, dialogs, input and
 * closing. Settings are prepared before a window is built, and closing the window is what stores
 * them again, so several tests build a second window to see what the next start would find.
 * Message boxes are answered and recorded through boxes, and modal dialogs are handled by timers
 * queued before the action that opens them. Game tests load a question file, start a game through
 * game() and then compare the game's state with what the window shows.
 */
#include "ratefix/game/Unit1.h"

#include <QDialog>
#include <QMenuBar>
#include <QTest>
#include <functional>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include "platform/qt/canvas.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/shell.h"
#include "platform/qt/window_placement.h"
#include "platform/registry/registry.h"
#include "ratefix/game/about.h"
#include "ratefix/game/formwelched.h"
#include "ratefix/game/neuspiel.h"
#include "ratefix/game/settings_store.h"
#include "ratefix/game/sounds.h"
#include "tests/ratefix/game/windows_fixture.h"
#include "tests/support/file_bytes.h"

namespace ratefix::testing {
namespace {

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

class MainWindow : public WindowTest {
 protected:
  // A game needs no sounds and no blinking in these tests; they only cost time.
  void quietGame() {
    // Called before the window is built, so that it starts with both options off. The text must be
    // exactly Nein, since other spellings leave an option on.
    WriteSetting("sounds", "Nein");
    WriteSetting("richtigeant", "Nein");
  }
  void useQuestions(Tform_main& w, int count) {
    // The whole list is replaced so that entry 0 is the only file in use. Switching that entry's
    // verwenden off later leaves no game possible.
    w.Dateiliste() = FileList{};
    w.Dateiliste()[0] = {true, questionFile(count)};
  }
  QPoint inBand(Tform_main& w, int slot) {
    // The point is in the display's own coordinates and lies halfway down the band: a band from 40
    // to 60 gives y = 50. Slots count from 1.
    const AnswerBand& b = w.display->Band(slot);
    return {40, (b.top + b.bottom) / 2};
  }
};

TEST_F(MainWindow, FirstStartHasBothOptionsOnAndTheDefaultFileList) {
  Tform_main w;
  EXPECT_TRUE(w.SoundsEnabled());
  EXPECT_TRUE(SoundOption());
  EXPECT_TRUE(w.ShowRightAnswer());
  EXPECT_EQ(w.Dateiliste(), DefaultFileList());
  EXPECT_EQ(w.windowTitle(), "Ratefix");
  // The height is the 41 pixels of the toolbar panel plus the 339 of the panels below it.
  EXPECT_EQ(w.centralWidget()->size(), QSize(795, 380));
}

// Placed before it is shown, with the size its layout gives it; once a window has been shown
// its frame is known and counted too.
TEST_F(MainWindow, IsCentredOnTheScreenWithItsLaidOutSizeAndFrame) {
  // The case without a known frame has to come first, because showing a window is what makes the
  // frame known to the later ones.
  for (bool frameKnown : {false, true}) {
    QWidget other;
    if (frameKnown) {
      other.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    }
    Tform_main w;
    platform::centreOnScreen(w);
    const QPoint centre = w.screen()->geometry().center();
    const QRect placed = w.frameGeometry();
    EXPECT_EQ(placed.width(), 795);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.frameGeometry().topLeft(), placed.topLeft()) << "the frame's corner stays where it was put";
    // Without a known frame the placing could only centre the size it had, so that earlier
    // rectangle is measured. With a known frame the window as shown must be centred.
    const QRect shown = frameKnown ? w.frameGeometry() : placed;
    EXPECT_LE(std::abs(shown.center().x() - centre.x()), 1) << frameKnown;
    EXPECT_LE(std::abs(shown.center().y() - centre.y()), 1) << frameKnown;
  }
}

TEST_F(MainWindow, MenusHoldTheirEntriesInOrder) {
  Tform_main w;
  struct Entry {
    QAction* action;
    const char* text;  // Windows-1252
  };
  struct Menu {
    QMenu* menu;
    const char* title;
    std::vector<Entry> entries;  // null action: a separator
  };
  // Some literals are split, as in \xDF followed by a separate e, because a hex escape swallows
  // every hex digit after it. Joined, the e would become part of the character code.
  const std::vector<Menu> menus = {
      {w.Datei1, "&Datei", {{w.NeuesSpiel1, "&Neues Spiel"}, {nullptr, "-"}, {w.Beenden1, "&Beenden"}}},
      {w.Extras1,
       "&Extras",
       {{w.Soundsabspielen1, "&Sounds abspielen"},
        {w.RichtigeAntwortanzeigen1, "&Richtige Antwort anzeigen"},
        {w.GrosseDarstellung1, "&Gro\xDF" "e Darstellung"},
        {nullptr, "-"},
        {w.QuizEditor1, "Quiz-&Editor"},
        {w.VerwendeteFragen1, "Verwendete &Fragen"}}},
      {w.Hilfe1,
       "&Hilfe",
       {{w.Hilfethemen1, "&Hilfethemen"},
        {w.Produktkatalog1, "&Produktkatalog (PDF) ansehen..."},
        {w.Homepagebesuchen1, "&Lumo-Software im Internet..."},
        {nullptr, "-"},
        {w.berRatefix1, "&\xDC" "ber Ratefix"}}},
  };
  QList<QAction*> bar = w.menuBar()->actions();
  // Sizes are asserted, not just expected, because the loops below index the action lists by the
  // positions in this table.
  ASSERT_EQ(bar.size(), qsizetype(menus.size()));
  for (size_t m = 0; m < menus.size(); ++m) {
    const Menu& menu = menus[m];
    EXPECT_EQ(bar[qsizetype(m)]->menu(), menu.menu);
    EXPECT_EQ(menu.menu->title(), platform::toQString(menu.title));
    QList<QAction*> actions = menu.menu->actions();
    ASSERT_EQ(actions.size(), qsizetype(menu.entries.size())) << menu.title;
    for (size_t i = 0; i < menu.entries.size(); ++i) {
      const Entry& e = menu.entries[i];
      QAction* a = actions[qsizetype(i)];
      if (!e.action) {
        EXPECT_TRUE(a->isSeparator()) << menu.title << " " << i;
        continue;
      }
      EXPECT_EQ(a, e.action) << e.text;
      EXPECT_EQ(a->text(), platform::toQString(e.text));
      // Just these three entries carry a check mark, and just the new game entry has a shortcut.
      // The others are compared with an empty sequence, so a shortcut added to one of them fails
      // here.
      const bool option =
          a == w.Soundsabspielen1 || a == w.RichtigeAntwortanzeigen1 || a == w.GrosseDarstellung1;
      EXPECT_EQ(a->isCheckable(), option) << e.text;
      EXPECT_EQ(a->shortcut(), a == w.NeuesSpiel1 ? QKeySequence(Qt::Key_F1) : QKeySequence()) << e.text;
    }
  }
  EXPECT_EQ(w.Homepagebesuchen1->objectName(), "Homepagebesuchen1");
}

TEST_F(MainWindow, LayoutPutsEachPartInItsPlace) {
  Tform_main w;
  struct Place {
    QWidget* widget;
    QRect geometry;  // in the parent's coordinates
  };
  for (Place p : {Place{w.Texturpanel1, {0, 0, 795, 41}}, Place{w.Texturpanel2, {345, 41, 450, 339}},
                  Place{w.Panel2, {88, 64, 273, 41}}, Place{w.Image3, {8, 12, 16, 16}},
                  Place{w.Panel3, {0, 120, 449, 44}}}) {
    EXPECT_EQ(p.widget->geometry(), p.geometry) << p.widget->objectName().toStdString();
  }
  EXPECT_EQ(w.Image1->size(), QSize(345, 337));
  // Its 345 pixels and the 450 of Texturpanel2 side by side fill the width of 795.
  EXPECT_EQ(w.Panel1->size(), QSize(345, 339));
  EXPECT_EQ(w.display->size(), QSize(448, 177));
  EXPECT_EQ(w.display->parentWidget(), w.Texturpanel2);
  // QRect::bottom is top + height - 1, hence the + 1. The display ends one pixel above the panel's
  // lower edge: with heights of 339 and 177 its top is at y = 161.
  EXPECT_EQ(w.display->geometry().bottom() + 1, w.Texturpanel2->height() - 1);
  EXPECT_EQ(w.Label1->pos(), QPoint(160, 40));
  EXPECT_EQ(w.Label1->text(), "Wer ist am Zug?");
  EXPECT_EQ(w.Panel2->Color(), QColor(255, 255, 255));

  // The buttons size themselves from picture and caption, so only their places are fixed.
  struct Button {
    TFloat* button;
    int x;
    const char* caption;
  };
  for (Button b : {Button{w.Float1, 0, "Neues Spiel"}, Button{w.Float2, 80, "Quizeditor"},
                   Button{w.Float3, 680, "Hilfe"}, Button{w.Float4, 736, "Beenden"}}) {
    EXPECT_EQ(b.button->parentWidget(), w.Texturpanel1);
    EXPECT_EQ(b.button->x(), b.x) << b.caption;
    EXPECT_EQ(b.button->Caption1(), b.caption);
    EXPECT_EQ(b.button->y(), 1) << b.caption;
    EXPECT_EQ(b.button->height(), 39) << b.caption;
  }
}

// On the toolbar as shown: every pixel of each caption, and with the mouse over a button the
// bottom edge of its frame.
TEST_F(MainWindow, ToolbarButtonsShowTheirWholeCaptionAndFrame) {
  Tform_main w;
  w.setQuizEditor([] {});  // enabled, so the caption is black like the others
  w.show();
  for (TFloat* f : {w.Float1, w.Float2, w.Float3, w.Float4}) {
    const std::string caption = f->Caption1();
    for (bool hovered : {false, true}) {
      f->setRand(hovered);
      const QImage bar = w.Texturpanel1->grab().toImage();
      // The caption is drawn a second time on a white picture with the button's own font, which
      // tells which pixels must be black on the toolbar.
      QImage glyphs = platform::Canvas::makePicture(f->width(), 20, Qt::white);
      platform::Canvas c(glyphs);
      c.font = f->Font();
      c.backgroundMode = platform::BackgroundMode::Transparent;
      c.textOut(0, 0, caption);
      const int b = hovered ? 2 : 0, th = c.textHeight(caption);
      // Repeats the button's placing of its caption: centred across, 4 pixels above the bottom,
      // and shifted by 2 both ways when hovered. For a button of 80 by 39 and a caption of 60 by
      // 13 the corner is at 10, 22, or at 12, 24 when hovered.
      const QPoint at = f->pos() + QPoint(f->width() / 2 + b - c.textWidth(caption) / 2, f->height() + b - th - 4);
      int inked = 0, shown = 0;
      for (int y = 0; y < glyphs.height(); ++y)
        for (int x = 0; x < glyphs.width(); ++x) {
          // Only fully black pixels of the reference are compared, and each must be black at the
          // same place on the toolbar. A caption cut off at an edge makes shown smaller than
          // inked.
          if (glyphs.pixel(x, y) != qRgb(0, 0, 0)) continue;
          ++inked;
          shown += bar.pixel(at + QPoint(x, y)) == qRgb(0, 0, 0);
        }
      // Guards the next check, which would also hold for a reference picture with nothing drawn on
      // it.
      EXPECT_GT(inked, 20) << caption;
      EXPECT_EQ(shown, inked) << caption << (hovered ? " hovered" : "");
      if (hovered) {
        EXPECT_EQ(bar.pixel(f->x() + f->width() / 2, f->y() + f->height() - 1), qRgb(0, 0, 0))
            << caption << ": the frame's bottom edge";
      }
    }
    // The frame is taken off again so that the next button is grabbed with no other one hovered.
    f->setRand(false);
  }
}

TEST_F(MainWindow, StartsCentredOnTheScreen) {
  Tform_main w;
  platform::centreOnScreen(w);  // before the first showing, as the program does
  w.show();
  const QPoint offset = w.frameGeometry().center() - w.screen()->geometry().center();
  // The allowance covers both axes together: 2 across and 2 down still pass, 3 and 2 do not.
  EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
  EXPECT_EQ(w.centralWidget()->size(), QSize(795, 380));
}

TEST_F(MainWindow, OnlyAnExactNeinSwitchesAnOptionOff) {
  struct Case {
    const char* stored;
    bool on;
  };
  // The comparison respects case and blanks, so even a trailing space leaves the option on. An
  // empty value counts as on, just as a missing one does at the first start.
  for (Case c : {Case{"Nein", false}, Case{"nein", true}, Case{"NEIN", true}, Case{"Nein ", true},
                 Case{"Ja", true}, Case{"", true}}) {
    WriteSetting("sounds", c.stored);
    WriteSetting("richtigeant", c.stored);
    Tform_main w;
    EXPECT_EQ(w.SoundsEnabled(), c.on) << c.stored;
    EXPECT_EQ(SoundOption(), c.on) << c.stored;
    EXPECT_EQ(w.ShowRightAnswer(), c.on) << c.stored;
  }
}

TEST_F(MainWindow, TheSoundMenuEntryIsTheSoundOption) {
  Tform_main w;
  // Nothing is stored yet, so the option starts on and the first trigger turns it off.
  w.Soundsabspielen1->trigger();
  EXPECT_FALSE(SoundOption());
  w.Soundsabspielen1->trigger();
  EXPECT_TRUE(SoundOption());
}

TEST_F(MainWindow, ClosingStoresOptionsAndNamesForTheNextStart) {
  {
    Tform_main w;
    // Asking for the dialog builds it, so the names set here are the ones that closing stores.
    Tfneuspiel* dialog = &w.fneuspiel();
    w.Soundsabspielen1->trigger();
    dialog->setName(1, "Anna");
    dialog->setName(2, "");
    dialog->setName(3, "J\xFCrgen");
    w.show();
    EXPECT_TRUE(w.close());
  }
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(ReadSetting("sounds"), "Nein");
  EXPECT_EQ(ReadSetting("richtigeant"), "Ja");
  EXPECT_EQ(ReadSetting("grossedarstellung"), "Nein");
  // This value is the English No, unlike the Nein of the options above.
  EXPECT_EQ(ReadSetting("firstgame"), "No");
  EXPECT_EQ(ReadSetting("spieler1"), "Anna");
  EXPECT_EQ(ReadSetting("spieler2"), "");
  EXPECT_EQ(ReadSetting("spieler3"), "J\xFCrgen");
  EXPECT_EQ(ReadSetting("spieler4"), "");

  // The first window is gone by now, so what this one shows can only come from the stored
  // settings.
  Tform_main next;
  EXPECT_FALSE(next.SoundsEnabled());
  EXPECT_TRUE(next.ShowRightAnswer());
  Tfneuspiel dialog(next.Image2, {});
  EXPECT_EQ(dialog.Name(1), "Anna");
  EXPECT_EQ(dialog.Name(3), "J\xFCrgen");
}

TEST_F(MainWindow, ClosingDuringAGameAsksAndNoKeepsTheWindowOpen) {
  quietGame();
  Tform_main w;
  useQuestions(w, 3);
  w.show();
  ASSERT_TRUE(w.game().StartGame("Anna", "", "", ""));

  boxes.answers = {MsgResult::No};
  // close returns false when the window refuses the close event, and the window then stays
  // visible. The question must come before the storing, or a refused close would already have
  // changed the settings.
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Es l\xE4uft noch ein Spiel!\rWollen Sie Ratefix wirklich beenden?");
  EXPECT_EQ(boxes.shown[0].caption, "Sicherheitsabfrage");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(ReadSetting("firstgame"), "");  // nothing stored while the window stays

  boxes.answers = {MsgResult::Yes};
  EXPECT_TRUE(w.close());
  EXPECT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(ReadSetting("firstgame"), "No");
}

TEST_F(MainWindow, ClosingWithoutARunningGameDoesNotAsk) {
  Tform_main w;
  w.show();
  EXPECT_TRUE(w.close());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainWindow, ClosingLetsTheQuizEditorAskAboutItsUnsavedWork) {
  Tform_main w;
  bool editorLetsGo = false;
  // The second function is asked at each attempt to close and may refuse it. It reads editorLetsGo
  // by reference, so changing the variable is enough to let the next attempt through.
  w.setQuizEditor([] {}, [&] { return editorLetsGo; });
  w.show();
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(ReadSetting("firstgame"), "");  // nothing stored while the window stays
  editorLetsGo = true;
  EXPECT_TRUE(w.close());
}

TEST_F(MainWindow, ARefusedSettingsWriteIsReportedAndTheWindowStillCloses) {
  // The hive folder is a file: every write fails.
  Tform_main w;
  // Done after the window is built, so that only the storing at close meets the broken folder.
  // Several values are written then, yet a single message is expected.
  std::filesystem::remove_all(hives.root() / "user");
  testing_support::putFile(hives.root() / "user", "x");
  w.show();
  EXPECT_TRUE(w.close());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
}

TEST_F(MainWindow, AValueOfAnotherTypeIsReportedAndTheGameStartsWithItsDefault) {
  namespace reg = platform::registry;
  for (const char* name : {"sounds", "firstgame", "eingestellt"})
    reg::writeDword(reg::Root::CurrentUser, "Software\\Lumo-Software\\Ratefix\\Daten", name, 1);
  Tform_main w;
  Tfneuspiel neuesSpiel(w.Image2, {}, &w);
  // One message for each of the three wrongly typed values, counted over the window and the dialog
  // together.
  ASSERT_EQ(boxes.shown.size(), 3u);
  for (const auto& box : boxes.shown) EXPECT_EQ(box.icon, MsgIcon::Error) << box.text;
  EXPECT_TRUE(w.SoundsEnabled());
  EXPECT_EQ(w.Dateiliste(), DefaultFileList());
  EXPECT_EQ(neuesSpiel.Name(1), "Spieler 1");

  // Leaving writes strings in their place: the next start shows no error for them.
  w.show();
  EXPECT_TRUE(w.close());
  boxes.shown.clear();
  EXPECT_EQ(ReadSetting("sounds"), "Ja");
  EXPECT_EQ(ReadSetting("firstgame"), "No");
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainWindow, ATurnShowsPlayerAndQuestionAndARightAnswerMovesTheToken) {
  quietGame();
  Tform_main w;
  useQuestions(w, 4);
  w.show();
  ASSERT_TRUE(w.game().StartGame("Anna", "", "Carla", ""));
  EXPECT_EQ(w.Panel2->Caption(), "Anna");
  EXPECT_EQ(w.Image3->Picture().image, w.sp[0]->Picture().image);
  EXPECT_EQ(w.Panel3->Caption(), "");
  EXPECT_FALSE(w.display->Picture().isNull());

  // Taken once and kept, because the answer starts the next turn, whose right answer may be in
  // another band. Press and release must both hit this one.
  QPoint right = inBand(w, w.game().RichtigeStelle);
  QTest::mousePress(w.display, Qt::LeftButton, {}, right);
  QTest::mouseRelease(w.display, Qt::LeftButton, {}, right);

  EXPECT_EQ(w.game().Spieler(1).Feld, 1);
  // The token has to stand where the board places a token for field 1, which ties the drawn
  // position to the game's Feld.
  EXPECT_EQ(QPoint(w.Image1->Token(1).x, w.Image1->Token(1).y), w.Image1->FieldTokenPosition(1));
  // The next player's turn: Carla plays slot 2 of this game with the blue token.
  EXPECT_EQ(w.Panel2->Caption(), "Carla");
  EXPECT_EQ(w.Image3->Picture().image, w.sp[1]->Picture().image);
}

TEST_F(MainWindow, KeysAnswerAndShowTheHighlightAsTheMouseDoes) {
  quietGame();
  Tform_main w;
  useQuestions(w, 4);
  w.show();
  ASSERT_TRUE(w.game().StartGame("Anna", "Bert", "", ""));
  QTest::mouseMove(w.display, inBand(w, 2));
  // Copied so that the highlight painted by the keys below cannot alter the picture it is compared
  // with.
  const QImage byMouse = w.display->Picture().copy();
  // Slot 0 means no highlight. From there the first Down goes to slot 1 and the second to slot 2,
  // where the mouse was.
  w.HoverSlot(0);
  QTest::keyClick(&w, Qt::Key_Down);
  QTest::keyClick(&w, Qt::Key_Down);
  EXPECT_EQ(w.display->HoveredSlot(), 2);
  EXPECT_EQ(w.display->Picture(), byMouse);
  QTest::keyClick(&w, Qt::Key_2, Qt::ControlModifier);  // not an answer
  EXPECT_EQ(w.game().AmZug, 1);

  const int right = w.game().RichtigeStelle;
  // The slot number becomes its digit key: slot 2 gives '0' + 2, the key 2.
  QTest::keyClick(&w, char('0' + right));
  EXPECT_EQ(w.game().Spieler(1).Feld, 1);
  EXPECT_EQ(w.game().AmZug, 2);
  // Bert moves to an answer with the arrows and answers with Enter from the keypad.
  QTest::keyClick(&w, Qt::Key_Up);
  // With no highlight after the change of turn, Up enters from the end, at the last of the three
  // slots.
  EXPECT_EQ(w.display->HoveredSlot(), 3);
  // Picks a slot that is surely wrong: 3 unless that is the right one, and then 1. Two more Ups
  // lead there, from 3 over 2 to 1.
  const int wrong = w.game().RichtigeStelle == 3 ? 1 : 3;
  if (wrong == 1) {
    QTest::keyClick(&w, Qt::Key_Up);
    QTest::keyClick(&w, Qt::Key_Up);
  }
  QTest::keyClick(&w, Qt::Key_Enter, Qt::KeypadModifier);
  // A wrong answer leaves Bert on field 0 and passes the turn back to the first player.
  EXPECT_EQ(w.game().Spieler(2).Feld, 0);
  EXPECT_EQ(w.game().AmZug, 1);
}

TEST_F(MainWindow, ARefusedNewGameEndsTheRunningOneAndSaysSo) {
  quietGame();
  Tform_main w;
  useQuestions(w, 3);
  w.show();
  ASSERT_TRUE(w.game().StartGame("Anna", "", "", ""));
  // Without its only file in use the second start has no questions. The start still ends the
  // running game, so the display must be cleared although no new game follows.
  w.Dateiliste()[0].verwenden = false;
  EXPECT_FALSE(w.game().StartGame("Anna", "", "", ""));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].caption, "Abbruch - kein Spiel m\xF6glich!");
  EXPECT_TRUE(w.display->Picture().isNull()) << "the old question is gone";
  EXPECT_EQ(w.Panel2->Caption(), "Es l\xE4uft kein Spiel");
  EXPECT_FALSE(w.Image3->isVisible());
  EXPECT_TRUE(w.close()) << "no game to ask about";
}

TEST_F(MainWindow, TheWinOffersTheNextGameWithTheSameNames) {
  quietGame();
  Tform_main w;
  useQuestions(w, 3);
  Tfneuspiel* dialog = &w.fneuspiel();
  dialog->setName(1, "Anna");
  dialog->setName(2, "Bert");
  w.show();
  ASSERT_TRUE(w.game().StartGame("Anna", "Bert", "", ""));
  EXPECT_FALSE(w.display->NeuesSpielButton->isVisible());
  // One right answer moves a player one field, so from 35 the next one wins and ends the game.
  w.game().Spieler(1).Feld = 35;
  QTest::keyClick(&w, char('0' + w.game().RichtigeStelle));
  ASSERT_FALSE(w.game().SpielLaeuft);
  EXPECT_TRUE(w.display->NeuesSpielButton->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), w.display->NeuesSpielButton);

  std::string names;
  // Runs inside the dialog that the click below opens. If the dialog does not appear, names stays
  // empty and the comparison fails.
  QTimer::singleShot(0, dialog, [&] {
    if (dialog->isVisible()) names = dialog->Name(1) + "," + dialog->Name(2);
    dialog->reject();
  });
  w.display->NeuesSpielButton->Click();
  EXPECT_EQ(names, "Anna,Bert");
  EXPECT_FALSE(w.game().SpielLaeuft) << "cancelled, no game started";
}

TEST_F(MainWindow, LargeDisplayIsSavedAndTakesEffectAtTheNextStart) {
  WriteSetting("grossedarstellung", "Ja");
  // Switching the entry asks nothing when the run is already large. It only informs, with Ok, when
  // no restart is allowed or a game is running, and otherwise offers a restart, which happens on
  // Yes alone.
  struct Case {
    int scale;          // of this run
    bool restartable;
    bool gameRunning;
    MsgResult answer;
    std::vector<MsgButtons> asked;  // the boxes shown
    bool restarts;
  } cases[] = {
      {2, true, false, MsgResult::Yes, {}, false},  // started with --scale 2: already large
      {1, false, false, MsgResult::Yes, {MsgButtons::Ok}, false},
      {1, true, true, MsgResult::Yes, {MsgButtons::Ok}, false},
      {1, true, false, MsgResult::No, {MsgButtons::YesNo}, false},
      {1, true, false, MsgResult::Yes, {MsgButtons::YesNo}, true},
  };
  for (const Case& c : cases) {
    quietGame();
    WriteSetting("grossedarstellung", "Nein");
    Tform_main w;
    useQuestions(w, 3);
    EXPECT_FALSE(w.GrosseDarstellung1->isChecked());
    w.setDisplayScale(c.scale);
    w.setRestartAllowed(c.restartable);
    w.show();
    if (c.gameRunning) {
      ASSERT_TRUE(w.game().StartGame("Anna", "", "", ""));
    }
    boxes.shown.clear();
    boxes.answers = {c.answer};
    w.GrosseDarstellung1->trigger();
    std::vector<MsgButtons> asked;
    for (auto& b : boxes.shown) {
      asked.push_back(b.buttons);
      EXPECT_EQ(b.caption, "Gro\xDF" "e Darstellung");
      // rfind with start position 0 can match only at the beginning, so this checks the first
      // sentence and leaves the rest of the text open.
      EXPECT_EQ(b.text.rfind("Die ge\xE4nderte Darstellung gilt ab dem n\xE4" "chsten Start von Ratefix.", 0), 0u);
    }
    EXPECT_EQ(asked, c.asked) << c.scale << c.restartable << c.gameRunning;
    EXPECT_EQ(w.restartRequested(), c.restarts);
    EXPECT_EQ(w.isVisible(), !c.restarts);
    // Ended by hand so that close does not ask about the running game.
    if (c.gameRunning) w.game().SpielLaeuft = false;
    w.close();
    EXPECT_EQ(ReadSetting("grossedarstellung"), w.GrosseDarstellung1->isChecked() ? "Ja" : "Nein");
  }
  // The last case left Ja stored, as its trigger checked the entry before closing.
  Tform_main next;
  EXPECT_TRUE(next.GrosseDarstellung1->isChecked());
}

TEST_F(MainWindow, ResultBarTakesTextAndColour) {
  Tform_main w;
  w.ShowResult("Falsch!", ResultColour::Red);
  EXPECT_EQ(w.Panel3->Caption(), "Falsch!");
  EXPECT_EQ(w.Panel3->Color(), QColor(255, 0, 0));
  // Checks the painted surface as well as the property, since the colour could be stored without
  // being drawn.
  EXPECT_EQ(w.Panel3->renderSurface().pixelColor(20, 20), QColor(255, 0, 0));
  w.ShowResult("Richtig!", ResultColour::Lime);
  EXPECT_EQ(w.Panel3->Color(), QColor(0, 255, 0));
  w.ShowResult("", ResultColour::ButtonFace);
  EXPECT_EQ(w.Panel3->Color(), QApplication::palette().color(QPalette::Button));
}

TEST_F(MainWindow, WaitHoldsClicksBackUntilPendingInputIsHandled) {
  quietGame();
  Tform_main w;
  useQuestions(w, 2);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ASSERT_TRUE(w.game().StartGame("Anna", "Bert", "", ""));

  // The events go into the window system's queue as real input does. The QTest mouse functions
  // would deliver them at once, before Wait could hold anything back.
  QWindow* window = w.windowHandle();
  QPoint local = w.display->mapTo(&w, inBand(w, w.game().RichtigeStelle));
  QPoint global = w.mapToGlobal(local);
  using Async = QWindowSystemInterface::AsynchronousDelivery;
  QWindowSystemInterface::handleMouseEvent<Async>(window, local, global, Qt::LeftButton, Qt::LeftButton,
                                                  QEvent::MouseButtonPress);
  QWindowSystemInterface::handleMouseEvent<Async>(window, local, global, Qt::NoButton, Qt::LeftButton,
                                                  QEvent::MouseButtonRelease);
  w.Wait(30);
  EXPECT_EQ(w.game().Spieler(1).Feld, 0) << "a click went through during a wait";
  EXPECT_EQ(w.game().AmZug, 1);
  // Press and release may need more than one round. The loop ends as soon as the turn changes and
  // gives up after 20 rounds, so lost clicks fail the checks below instead of hanging.
  for (int i = 0; i < 20 && w.game().AmZug == 1; ++i) w.ProcessPendingInput();
  EXPECT_EQ(w.game().Spieler(1).Feld, 1);
  EXPECT_EQ(w.game().AmZug, 2);
}

TEST_F(MainWindow, AWaitingSoundKeepsTheWindowAlive) {
  Tform_main w;
  w.show();
  // SetSoundWaiter hands back the waiter it replaces, so setting an empty one and putting the old
  // one back is the way to get hold of the waiter in use.
  SoundWaiter installed = SetSoundWaiter({});
  SetSoundWaiter(installed);
  ASSERT_TRUE(installed);
  bool timerRan = false;
  QTimer::singleShot(0, &w, [&] { timerRan = true; });
  int polls = 0;
  // The condition reports the sound as finished once the timer has run. The limit of 200 polls
  // ends the wait even if the waiter handles no events, and timerRan then stays false.
  installed([&] { return timerRan || ++polls > 200; });
  EXPECT_TRUE(timerRan) << "the window's events stood still while the sound played";
}

TEST_F(MainWindow, F1OpensTheNewGameDialog) {
  Tform_main w;
  w.show();
  w.activateWindow();
  // The key is a menu shortcut, which works only in the active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  bool opened = false;
  // The dialog blocks the key click below until it is closed, so it is looked at and rejected from
  // this timer.
  QTimer::singleShot(0, &w, [&] {
    opened = w.fneuspiel().isVisible();
    w.fneuspiel().reject();
  });
  QTest::keyClick(&w, Qt::Key_F1);
  EXPECT_TRUE(opened);
}

// The start builds none of them; once built, each keeps what it holds between openings.
TEST_F(MainWindow, DialogsAreBuiltWhenFirstOpenedAndKeepTheirContents) {
  Tform_main w;
  EXPECT_TRUE(w.findChildren<QDialog*>().isEmpty());
  w.show();
  struct Opening {
    QAction* entry;
    // A function and not a reference, because asking for a dialog already builds it. It is called
    // only after the menu entry has opened the dialog, so the comparison shows that both ways lead
    // to the same object.
    std::function<QDialog&()> dialog;
  };
  for (const Opening& o : {Opening{w.NeuesSpiel1, [&]() -> QDialog& { return w.fneuspiel(); }},
                           Opening{w.VerwendeteFragen1, [&]() -> QDialog& { return w.welchedateien(); }},
                           Opening{w.berRatefix1, [&]() -> QDialog& { return w.formabout(); }}}) {
    const QString name = o.entry->objectName();
    QDialog* shown = nullptr;
    QTimer::singleShot(0, &w, [&] {
      // Rejected at once, or the trigger below would not return. With no modal widget up, shown
      // stays null and the assertion names the entry.
      shown = QApplication::activeModalWidget() ? qobject_cast<QDialog*>(QApplication::activeModalWidget()) : nullptr;
      if (shown) shown->reject();
    });
    o.entry->trigger();
    ASSERT_NE(shown, nullptr) << name.toStdString();
    EXPECT_EQ(shown, &o.dialog()) << name.toStdString() << ": the one built is the one kept";
  }
  w.fneuspiel().setName(3, "Carla");
  QTimer::singleShot(0, &w, [&] { w.fneuspiel().reject(); });
  w.NeuesSpiel1->trigger();
  EXPECT_EQ(w.fneuspiel().Name(3), "Carla");
  // One dialog for each of the three entries: opening the new game dialog again has not built a
  // second one.
  EXPECT_EQ(w.findChildren<QDialog*>().size(), 3);
}

TEST_F(MainWindow, ClosingWithTheNewGameDialogNeverOpenedStoresTheNamesItWouldShow) {
  // The second name is left out on purpose. Closing must store it as empty and not as a default
  // like the Spieler 1 shown when firstgame cannot be read.
  WriteSetting("firstgame", "No");
  WriteSetting("spieler1", "Anna");
  WriteSetting("spieler3", "Carla");
  {
    Tform_main w;
    w.show();
    EXPECT_TRUE(w.close());
  }
  EXPECT_EQ(ReadSetting("spieler1"), "Anna");
  EXPECT_EQ(ReadSetting("spieler2"), "");
  EXPECT_EQ(ReadSetting("spieler3"), "Carla");
}

TEST_F(MainWindow, TheQuizEditorEntryWorksOnlyWithAnEditor) {
  Tform_main w;
  EXPECT_FALSE(w.QuizEditor1->isEnabled());
  EXPECT_FALSE(w.Float2->isEnabled());
  int opened = 0;
  // Setting the function enables both the menu entry and the toolbar button, and each must call it
  // once.
  w.setQuizEditor([&] { ++opened; });
  w.QuizEditor1->trigger();
  w.Float2->Click();
  EXPECT_EQ(opened, 2);
}

TEST_F(MainWindow, ACatalogueThatCannotBeOpenedIsReported) {
  int started = 0;
  bool startWorks = false;  // the desktop cannot show it, whether or not the file is there
  // The replacement counts the attempt through the comma operator and then returns startWorks, so
  // one variable decides whether starting succeeds. setProcessStarter returns the previous
  // starter, which is put back at the end.
  platform::ProcessStarter old =
      platform::setProcessStarter([&](auto&&...) { return ++started, startWorks; });
  Tform_main w;
  w.Produktkatalog1->trigger();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "Der Produktkatalog (lumo-produkte.pdf) konnte nicht gestartet werden.\r"
            "Vermutlich befindet er sich nicht im Installationsordner dieses Programms.");
  EXPECT_EQ(boxes.shown[0].caption, "Fehler");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);

  startWorks = true;
  // Only the increase is checked, so the number of attempts made for the catalogue does not
  // matter.
  int before = started;
  w.Homepagebesuchen1->trigger();  // handed to the desktop, no message either way
  EXPECT_EQ(started, before + 1);
  EXPECT_EQ(boxes.shown.size(), 1u);
  platform::setProcessStarter(old);
}

}  // namespace
}  // namespace ratefix::testing
