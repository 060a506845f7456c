// The editor's commands beyond storing and navigating, as the window offers them: keys,
// buttons beside the question number, search, import, the fields' characters and the status bar.
#include <QApplication>
#include <QKeyEvent>
#include <QStatusBar>
#include <QTimer>
#include <functional>

#include "platform/core/files.h"
#include "ratefix/editor/field_input.h"
#include "tests/ratefix/editor/editor_fixture.h"

using platform::MsgResult;
using ratefix::TQuizFrage;

namespace {

// Adds counters for the save and search dialogs to the base fixture, so a test can tell that a
// command ran even when its dialog was cancelled and nothing else changed.
class EditorCommandsTest : public EditorTest {
 protected:
  void SetUp() override {
    // The base creates the editor, so it has to run before the callbacks are replaced.
    EditorTest::SetUp();
    editor->FileDialogs.Save = [this] {
      ++saveDialogs;
      return saveAnswer;
    };
    // While searchAnswer is unset the callback returns an empty optional: the request is counted,
    // but there is no text to search for.
    editor->AskSearchText = [this](const std::string&) {
      ++searchAsked;
      return searchAnswer;
    };
  }
  void TearDown() override { editor->hide(); }

  // The editor up front with a fresh "drei.lmq", whatever the last case left unsaved.
  void reset() {
    // The No is for the question about unsaved work that loading may bring up. With nothing
    // unsaved it isn't used up, so the answers are emptied after loading, lest a later box take
    // it.
    boxes.answers = {MsgResult::No};
    load(writeFile("drei.lmq", 3));
    boxes.answers.clear();
    boxes.shown.clear();
    saveDialogs = searchAsked = 0;
    // Loading has itself recorded a folder. Without this the Ctrl+O case would find two entries
    // instead of one.
    openFolders.clear();
  }
  void showActive() {
    editor->show();
    editor->activateWindow();
    // Shortcuts reach the editor only while its window is active, and the window system activates
    // it some time after show().
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
  }
  // Joins the question texts with commas, counting from 1. An empty question leaves an empty
  // piece: one inserted before three others gives ",Frage 1,Frage 2,Frage 3".
  std::string order() const {
    std::string out;
    for (int k = 1; k <= editor->Count(); ++k) out += (k > 1 ? "," : "") + editor->Table().Frage(k).Frage;
    return out;
  }
  // The controls tell the same as the editor's state.
  void expectControlsAgree() {
    EXPECT_EQ(editor->SpinEdit1->Value(), editor->Current());
    EXPECT_EQ(editor->Label6->text(), q(("Anzahl der Fragen: " + std::to_string(editor->Count())).c_str()));
    // The fields are compared only when they have to match the table. They rightly differ while a
    // question is being edited or while the navigator stands on a number outside the set.
    if (editor->Model().InSet(editor->Current()) && !editor->Changed()) {
      const TQuizFrage& shown = editor->Table().Frage(editor->Current());
      EXPECT_EQ(editTexts(), (std::vector<std::string>{shown.Frage, shown.Richtig, shown.Falsch1, shown.Falsch2}));
    }
    EXPECT_EQ(editor->Float7->isEnabled(), editor->Model().CanDelete());
    EXPECT_EQ(editor->Float8->isEnabled(), editor->Model().CanMoveUp());
    EXPECT_EQ(editor->Float9->isEnabled(), editor->Model().CanMoveDown());
  }

  int saveDialogs = 0, searchAsked = 0;
  std::optional<std::string> searchAnswer;
};

TEST_F(EditorCommandsTest, KeysRunTheirCommandsWhereverTheFocusIs) {
  showActive();
  // Each case starts at question 1 of a fresh set of three, gives the focus to one field, sends
  // the keys there and then asks done(). For example, Alt+Down swaps questions 1 and 2 and the
  // current number follows the moved question to 2.
  struct Case {
    const char* what;
    QKeySequence keys;
    std::function<QWidget*(Tformquizedit&)> focus;
    std::function<bool()> done;
    bool unsaved = false;  // a stored question not yet saved
  } cases[] = {
      {"Ctrl+N", QKeySequence::New, [](auto& e) { return e.Edit1; }, [this] { return editor->Count() == 1; }},
      {"Ctrl+O", QKeySequence::Open, [](auto& e) { return e.Edit2; },
       [this] { return openFolders.size() == 1; }},
      {"Ctrl+S", QKeySequence::Save, [](auto& e) { return e.Edit1; },
       [this] { return saveDialogs == 0 && !editor->Model().Modified(); }, true},
      {"Ctrl+Shift+S", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [](auto& e) { return e.Edit1; },
       [this] { return saveDialogs == 1; }},
      {"PgDn", QKeySequence(Qt::Key_PageDown), [](auto& e) { return e.Edit3; },
       [this] { return editor->Current() == 2; }},
      {"PgDn im Zaehler", QKeySequence(Qt::Key_PageDown), [](auto& e) { return e.SpinEdit1; },
       [this] { return editor->Current() == 2; }},
      {"Alt+Entf", QKeySequence(Qt::ALT | Qt::Key_Delete), [](auto& e) { return e.Edit1; },
       [this] { return order() == "Frage 2,Frage 3"; }},
      {"Alt+Einfg", QKeySequence(Qt::ALT | Qt::Key_Insert), [](auto& e) { return e.Edit1; },
       [this] { return order() == ",Frage 1,Frage 2,Frage 3"; }},
      {"Alt+Unten", QKeySequence(Qt::ALT | Qt::Key_Down), [](auto& e) { return e.Edit4; },
       [this] { return order() == "Frage 2,Frage 1,Frage 3" && editor->Current() == 2; }},
      {"Ctrl+F", QKeySequence::Find, [](auto& e) { return e.Edit1; }, [this] { return searchAsked == 1; }},
      {"F3 ohne Suche", QKeySequence(Qt::Key_F3), [](auto& e) { return e.Edit1; },
       [this] { return searchAsked == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    // Ctrl+S needs something to save. The typed text is stored in the table first, which marks the
    // set as modified; since the set has a file name, saving must then clear the mark without
    // opening a dialog.
    if (c.unsaved) {
      type(editor->Edit1, "!");
      editor->AktuelleFrageberschreiben1->trigger();
      ASSERT_TRUE(editor->Model().Modified());
    }
    QWidget* focus = c.focus(*editor);
    focus->setFocus();
    QTest::keySequence(focus, c.keys);
    EXPECT_TRUE(c.done());
    expectControlsAgree();
  }
}

TEST_F(EditorCommandsTest, PageUpAndDownStayWithinTheSetAndAskAboutAChangedQuestion) {
  showActive();
  reset();
  editor->Edit1->setFocus();
  QTest::keyClick(editor->Edit1, Qt::Key_PageUp);
  EXPECT_EQ(editor->Current(), 1);
  // From question 1 the first two presses reach 2 and 3; the other two must have no effect.
  for (int k = 0; k < 4; ++k) QTest::keyClick(editor->Edit1, Qt::Key_PageDown);
  EXPECT_EQ(editor->Current(), 3);
  type(editor->Edit1, "!");
  // No means staying, so the number goes back to 3 and the typed text remains. The single box
  // shows that putting the number back doesn't ask a second time.
  boxes.answers = {MsgResult::No};
  QTest::keyClick(editor->Edit1, Qt::Key_PageUp);
  EXPECT_EQ(editor->Current(), 3);
  EXPECT_EQ(editTexts()[0], "Frage 3!");
  EXPECT_EQ(boxes.shown.size(), 1u);
}

// Ctrl+Z takes back typing while the field has some; after a store it takes back the store.
TEST_F(EditorCommandsTest, UndoKeyGoesToTheFieldWhileTypingAndToTheEditorAfterwards) {
  showActive();
  reset();
  editor->Edit1->setFocus();
  type(editor->Edit1, "xy");
  // One undo takes back both letters, as the line edit joins typing in a row into one step.
  QTest::keySequence(editor->Edit1, QKeySequence::Undo);
  EXPECT_EQ(editTexts()[0], "Frage 1");
  EXPECT_TRUE(boxes.shown.empty());

  type(editor->Edit1, "!");
  // The store moves the text into the table. From here on Ctrl+Z has to change the stored question
  // and not just the field.
  editor->LMButton2->Click();
  ASSERT_EQ(editor->Table().Frage(1).Frage, "Frage 1!");
  editor->Edit1->setFocus();
  QTest::keySequence(editor->Edit1, QKeySequence::Undo);
  EXPECT_EQ(editor->Table().Frage(1).Frage, "Frage 1");
  EXPECT_EQ(editTexts()[0], "Frage 1");
  EXPECT_EQ(editor->StatusBar1->currentMessage(), q("Rückgängig gemacht"));
  // The only store has been taken back, so the menu entry has nothing left to undo.
  EXPECT_FALSE(editor->Rckgngig1->isEnabled());
  expectControlsAgree();
}

TEST_F(EditorCommandsTest, ButtonsBesideTheNumberRunTheQuestionCommands) {
  reset();
  EXPECT_FALSE(editor->Float8->isEnabled()) << "question 1 cannot move up";
  // Moves question 1 down, and the current number goes with it to 2. The next button moves it up
  // again, so the empty question is then inserted before "Frage 1" at place 1.
  editor->Float9->Click();
  EXPECT_EQ(order(), "Frage 2,Frage 1,Frage 3");
  expectControlsAgree();
  editor->Float8->Click();
  editor->Float6->Click();
  EXPECT_EQ(order(), ",Frage 1,Frage 2,Frage 3");
  expectControlsAgree();
  // Three questions and the inserted one make four, so the last click empties the set. Count 0 is
  // a valid state in which deleting and navigating are off.
  for (int k = 0; k < 4; ++k) editor->Float7->Click();
  EXPECT_EQ(editor->Count(), 0);
  EXPECT_EQ(editTexts(), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_FALSE(editor->Float7->isEnabled());
  EXPECT_FALSE(editor->SpinEdit1->isEnabled());
  EXPECT_EQ(editor->Label6->text(), q("Anzahl der Fragen: 0"));
  // \xF is one byte of the Windows-1252 text that toQString converts. The key's name comes from Qt
  // in its native form, because it differs between platforms and languages.
  EXPECT_EQ(editor->Float6->toolTip(), platform::toQString("Leere Frage einf\xFCgen (") +
                                           QKeySequence(Qt::ALT | Qt::Key_Insert).toString(QKeySequence::NativeText) +
                                           ")");
}

TEST_F(EditorCommandsTest, SearchShowsTheFoundTextSelectedInItsField) {
  reset();
  // The capitals show that the search ignores case. The hit is the second text of question 2, so
  // the selection has to appear in the second field.
  searchAnswer = w("RICHTIG 2");
  editor->Suchen1->trigger();
  EXPECT_EQ(editor->Current(), 2);
  expectControlsAgree();
  EXPECT_EQ(editor->Edit2->selectedText(), q("Richtig 2"));
  // A search without a hit leaves the current question alone and only reports in the status bar.
  searchAnswer = "xyz";
  editor->Suchen1->trigger();
  EXPECT_EQ(editor->StatusBar1->currentMessage(), q("Nicht gefunden: \"xyz\""));
  EXPECT_EQ(editor->Current(), 2);
}

TEST_F(EditorCommandsTest, ImportFromTheFileMenuShowsTheImportedSet) {
  reset();
  const std::string text = folder.file("quelle.txt");
  platform::writeFileAtomically(text, "Autor: Jana\n\nFrage: Eins?\nRichtig: a\nFalsch: b\nFalsch: c\n\n"
                                      "Frage: Zwei?\nRichtig: d\nFalsch: e\nFalsch: f\n");
  // The file menu asks for its text file through this callback, separate from the one for quiz
  // files.
  editor->FileDialogs.OpenText = [&] { return std::optional<std::string>(text); };
  editor->Textimportieren1->trigger();
  EXPECT_EQ(editTexts(), (std::vector<std::string>{"Eins?", "a", "b", "c"}));
  EXPECT_EQ(editor->Label8->text(), q("Autor: Jana"));
  // The brackets stay empty because an imported set has no quiz file yet.
  EXPECT_EQ(editor->windowTitle(), q("Ratefix - Editor für Fragen    []"));
  EXPECT_TRUE(editor->SpinEdit1->isEnabled());
  expectControlsAgree();
}

// --- What the fields take ---

TEST_F(EditorCommandsTest, FieldsRefuseCharactersWindows1252LacksAndSaySo) {
  reset();
  // In "Łódź" the ó stays, as Windows-1252 has it, while Ł and ź go and the note turns to the
  // plural. The emoji takes two UTF-16 units but must be dropped and named as one character. A tab
  // becomes a blank without a note.
  struct Case {
    const char* input;
    const char* kept;
    const char* note;  // start of the status bar's note; empty: none
  } cases[] = {
      {"aŁb", "ab", "Das Zeichen \"Ł\" gibt es in Quizdateien nicht; es wurde weggelassen."},
      {"Łódź", "ód", "Die Zeichen \"Łź\" gibt es in Quizdateien nicht; sie wurden weggelassen."},
      {"x😀y", "xy", "Das Zeichen \"😀\""},
      {"€ „Größe“ – ÿ", "€ „Größe“ – ÿ", ""},
      {"a\tb", "a b", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    editor->Edit3->clear();
    // Cleared after the field, so that a note seen below can only come from the insertion.
    editor->StatusBar1->clearMessage();
    editor->Edit3->insert(q(c.input));  // as pasted
    EXPECT_EQ(editor->Edit3->text(), q(c.kept));
    // Only the start is compared, since the emoji's entry gives just the beginning of its note.
    if (*c.note) {
      EXPECT_TRUE(editor->StatusBar1->currentMessage().startsWith(q(c.note)))
          << editor->StatusBar1->currentMessage().toStdString();
    } else {
      EXPECT_TRUE(editor->StatusBar1->currentMessage().isEmpty());
    }
  }
  editor->Edit3->clear();
  for (const char* typed : {"Ł", "a"}) {  // as typed: one key each
    // The line edit takes the text of the key event, so letters without a key code of their own
    // can be typed too.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, q(typed));
    QApplication::sendEvent(editor->Edit3, &press);
  }
  EXPECT_EQ(editor->Edit3->text(), q("a"));
  // Follows the typed "a" through the table into the file: the third field is the first wrong
  // answer, Falsch1.
  editor->LMButton2->Click();
  saveTo(folder.file("ohne.lmq"));
  EXPECT_EQ(reread(folder.file("ohne.lmq")).records[0].Falsch1, "a");
}

TEST_F(EditorCommandsTest, TheAuthorFieldTakesOnlyWindows1252Too) {
  editor->setPropertiesDialog(new Tquizediteigen(editor.get()));
  // The click handler below doesn't return while the modal dialog is open. The timer fires inside
  // the dialog's own event loop, fills in the name and closes it; without it the test would hang.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<Tquizediteigen*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->Edit1->clear();
    dialog->Edit1->insert(q("Łukasz Müller"));
    dialog->LMButton1->Click();
  });
  editor->DateiEigenschaften1Click();
  // Only the Ł is missing; the ü exists in Windows-1252 and stays.
  EXPECT_EQ(editor->Autor(), w("ukasz Müller"));
}

TEST_F(EditorCommandsTest, TheStatusBarShowsTheHintWhileTheQuestionIsTooLong) {
  reset();
  EXPECT_EQ(editor->StatusText->text(), "");
  std::string longQuestion;
  // 200 times five characters make a text of 1000.
  for (int k = 0; k < 200; ++k) longQuestion += "Wort ";
  editor->Edit1->setText(platform::toQString(longQuestion));
  EXPECT_TRUE(editor->StatusText->text().startsWith(q("Zu lang für das Spiel"))) << editor->StatusText->text().toStdString();
  editor->Edit1->setText(q("Kurz?"));
  EXPECT_EQ(editor->StatusText->text(), "");
}

}  // namespace
