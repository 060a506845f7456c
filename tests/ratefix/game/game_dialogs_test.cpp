/*
 * Drives the new-game dialog and the file-list dialog as a player would, by clicks and keys, and
 * checks what they hand on. The first passes its four name fields to a callback and closes only if
 * that returns true. The second copies the caller's list into its rows when shown and writes it
 * back, and into the settings, only when the changes are accepted. Rows are numbered from 1 in
 * calls and from 0 in the widget arrays.
 */
#include <QTest>
#include <optional>

#include <set>

#include "platform/qt/qt_text.h"
#include "ratefix/game/Unit1.h"
#include "ratefix/game/formwelched.h"
#include "ratefix/game/neuspiel.h"
#include "ratefix/game/file_list_store.h"
#include "ratefix/game/settings_store.h"
#include "tests/ratefix/game/windows_fixture.h"

namespace ratefix::testing {
namespace {

using platform::MsgResult;

class NewGameDialog : public WindowTest {
 protected:
  TImage texture;
};

// Stored names count only if firstgame is exactly "No"; "no" and "Nein" give the defaults. With
// "No", an empty stored name stays empty, so field 2 is "" and not "Spieler 2".
TEST_F(NewGameDialog, NamesComeFromTheStoreOnlyAfterAFirstGame) {
  struct Case {
    const char* firstgame;
    std::array<const char*, 4> names;
  };
  WriteSetting("spieler1", "Anna");
  WriteSetting("spieler2", "");
  WriteSetting("spieler3", "Carla");
  WriteSetting("spieler4", "Dora");
  for (Case c : {Case{"", {"Spieler 1", "Spieler 2", "", ""}}, Case{"no", {"Spieler 1", "Spieler 2", "", ""}},
                 Case{"Nein", {"Spieler 1", "Spieler 2", "", ""}}, Case{"No", {"Anna", "", "Carla", "Dora"}}}) {
    WriteSetting("firstgame", c.firstgame);
    // Built anew for each case, after firstgame is written, so that it starts from the current
    // settings.
    Tfneuspiel d(&texture, {});
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(d.Name(n), c.names[size_t(n) - 1]) << c.firstgame << " s" << n;
  }
}

TEST_F(NewGameDialog, NamesAreLimitedToTenCharacters) {
  Tfneuspiel d(&texture, {});
  d.s4->clear();
  // Typed key by key, because the limit applies to input: of the twelve letters the last two are
  // dropped.
  QTest::keyClicks(d.s4, "Maximilianus");
  EXPECT_EQ(d.Name(4), "Maximilian");
}

TEST_F(NewGameDialog, StartHandsOverTheFourFieldsAndClosesOnlyWhenTheGameStarted) {
  std::vector<std::array<std::string, 4>> calls;
  bool result = false;
  // The callback returns result by reference, so the test can first refuse the start and later
  // allow it on the same dialog.
  Tfneuspiel d(&texture, [&](const std::string& a, const std::string& b, const std::string& c, const std::string& e) {
    calls.push_back({a, b, c, e});
    return result;
  });
  d.setName(1, "");
  d.setName(3, "\xC4nne");
  d.show();
  d.LMButton1->Click();
  ASSERT_EQ(calls.size(), 1u);
  // Field 2 was not touched and still holds its default. Empty fields are passed on as empty
  // strings in their own place, not closed up.
  EXPECT_EQ(calls[0], (std::array<std::string, 4>{"", "Spieler 2", "\xC4nne", ""}));
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.Name(3), "\xC4nne");  // the fields stay as they are

  result = true;
  d.LMButton1->Click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(NewGameDialog, AbbruchClosesWithoutStarting) {
  int calls = 0;
  // Would report a successful start if it were called, so the count alone shows that cancelling
  // never reaches it.
  Tfneuspiel d(&texture, [&](auto&&...) { return ++calls, true; });
  d.show();
  d.LMButton2->Click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(calls, 0);
}

TEST_F(NewGameDialog, EnterStartsAndEscapeCancels) {
  struct Case {
    Qt::Key key;
    int starts;
    QDialog::DialogCode result;
  };
  for (Case c : {Case{Qt::Key_Return, 1, QDialog::Accepted}, Case{Qt::Key_Escape, 0, QDialog::Rejected}}) {
    int starts = 0;
    Tfneuspiel d(&texture, [&](auto&&...) { return ++starts, true; });
    d.show();
    d.activateWindow();
    // A widget gets keyboard focus only in an active window, so the focus on the name field has to
    // wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.s2->setFocus();
    // The key goes to the text field, not to the dialog, which shows that both keys work while a
    // name is being typed.
    QTest::keyClick(d.s2, c.key);
    EXPECT_EQ(starts, c.starts) << c.key;
    EXPECT_FALSE(d.isVisible()) << c.key;
    EXPECT_EQ(d.result(), c.result) << c.key;
  }
}

TEST_F(NewGameDialog, AllFieldsEmptyShowsTheGamesMessageAndTheDialogStaysOpen) {
  // Written before the main window is created, so that the test runs without sounds.
  WriteSetting("sounds", "Nein");
  Tform_main w;
  // Created with the main window as parent, which deletes it; the test must not delete it as well.
  auto* d = new Tfneuspiel(
      w.Image2, [&](auto&... s) { return w.game().StartGame(s...); }, &w);
  for (int n = 1; n <= 4; ++n) d->setName(n, "");
  d->show();
  d->LMButton1->Click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].caption, "Nanu?");
  EXPECT_TRUE(d->isVisible());
  EXPECT_FALSE(w.game().SpielLaeuft);
}

// Two rows are filled and the other three keep their default entry: no path, not in use.
class FileListDialog : public WindowTest {
 protected:
  FileListDialog() {
    list[0] = {true, "/spiele/a.lmq"};
    list[1] = {false, "/spiele/b.lmq"};
  }
  TImage texture;
  FileList list;
};

TEST_F(FileListDialog, ShowingTakesTheCurrentList) {
  Twelchedateien d(&texture, list);
  // The dialog already exists here, so the new row can appear only if the list is read on showing
  // and not at construction.
  list[2] = {true, "/spiele/c.lmq"};  // changed elsewhere after creation
  d.show();
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(d.Lampen[i]->Status(), list[i].verwenden) << i;
    EXPECT_EQ(platform::fromQString(d.Pfade[i]->text()), list[i].Datei) << i;
  }
  // Paths cannot be typed; they change only through the file chooser.
  EXPECT_TRUE(d.Pfade[0]->isReadOnly());
}

TEST_F(FileListDialog, AbbruchAfterPickingAFileKeepsTheOldList) {
  Twelchedateien d(&texture, list);
  // Replaces the system's file dialog by one that answers at once with a path naming its row, so a
  // mix-up of rows would show.
  d.setFileChooser([](int row) { return std::optional<std::string>("/neu/zeile" + std::to_string(row) + ".lmq"); });
  d.show();
  d.ChooseClick(2);
  EXPECT_EQ(platform::fromQString(d.Pfade[1]->text()), "/neu/zeile2.lmq");
  d.Lampen[1]->setStatus(true);
  d.LMButtonAbbruch->Click();
  EXPECT_FALSE(d.isVisible());
  // Both edits, the path and the lamp, stayed in the dialog's widgets. Neither the caller's list
  // nor the settings were changed.
  EXPECT_EQ(list[1], (FileListEntry{false, "/spiele/b.lmq"}));
  EXPECT_EQ(ReadSetting("eingestellt"), "");

  // Showing the same dialog again reloads the rows from the list, so the discarded edits do not
  // come back.
  d.show();
  EXPECT_EQ(platform::fromQString(d.Pfade[1]->text()), "/spiele/b.lmq");
  EXPECT_FALSE(d.Lampen[1]->Status());
}

TEST_F(FileListDialog, APathCannotBeCleared) {
  Twelchedateien d(&texture, list);
  // No answer, as when the chooser is cancelled, and an empty answer are treated alike: the old
  // path stays.
  for (std::optional<std::string> answer : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
    d.setFileChooser([answer](int) { return answer; });
    d.show();
    d.ChooseClick(1);
    EXPECT_EQ(platform::fromQString(d.Pfade[0]->text()), "/spiele/a.lmq");
  }
}

TEST_F(FileListDialog, TabReachesEveryLampAndSpaceSwitchesIt) {
  Twelchedateien d(&texture, list);
  d.show();
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  std::set<TBool*> reached;
  // Other widgets take the focus in between, hence up to 40 presses to meet five different lamps.
  // The set ignores lamps visited twice, and the limit ends the loop if one cannot be reached.
  for (int i = 0; i < 40 && reached.size() < 5; ++i) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Tab);
    if (auto* lamp = qobject_cast<TBool*>(QApplication::focusWidget())) reached.insert(lamp);
  }
  EXPECT_EQ(reached.size(), 5u);
  TBool* second = d.Lampen[1];
  while (QApplication::focusWidget() != second) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(second, Qt::Key_Space);
  EXPECT_TRUE(second->Status());
  d.LMButtonUebernehmen->Click();
  // Row 2 started switched off. The change made by the space bar arrives in the list only with the
  // accepting click.
  EXPECT_TRUE(list[1].verwenden);
}

// The eleven values are five paths, five flags and the marker that a list was saved.
TEST_F(FileListDialog, UebernehmenStoresAllElevenValues) {
  Twelchedateien d(&texture, list);
  d.setFileChooser([](int row) { return std::optional<std::string>("/neu/M\xFCller " + std::to_string(row) + ".lmq"); });
  d.show();
  d.ChooseClick(4);
  d.Lampen[3]->setStatus(true);
  // Switching row 1 off while row 4 is switched on checks that both directions are stored.
  d.Lampen[0]->setStatus(false);
  d.LMButtonUebernehmen->Click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);

  FileList expected;
  expected[0] = {false, "/spiele/a.lmq"};
  expected[1] = {false, "/spiele/b.lmq"};
  expected[3] = {true, "/neu/M\xFCller 4.lmq"};
  EXPECT_EQ(list, expected);
  EXPECT_EQ(ReadSetting("eingestellt"), "Ja");
  const char* datei[] = {"/spiele/a.lmq", "/spiele/b.lmq", "", "/neu/M\xFCller 4.lmq", ""};
  const char* verwenden[] = {"Nein", "Nein", "Nein", "Ja", "Nein"};
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(ReadSetting("Datei" + std::to_string(n)), datei[n - 1]) << n;
    EXPECT_EQ(ReadSetting("verwenden" + std::to_string(n)), verwenden[n - 1]) << n;
  }
  // Reading the settings back gives the same list, so dialog, store and caller agree.
  EXPECT_EQ(LoadFileList(), expected);
}

}  // namespace
}  // namespace ratefix::testing
