/*
 * Drives the quiz editor through its real controls and checks fields, navigator, labels, title and
 * message boxes against the question table behind them. Typing changes only the fields and sets
 * the changed flag; overwriting or appending moves the texts into the table, and saving writes the
 * table to a file. Answers for dialogs and boxes have to be set before the action that asks for
 * them, as they are used during the call. Saved files are read back to check what was really
 * written. Tests with a modal window queue their steps on a timer before opening it.
 */
#include <QTimer>
#include <functional>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "tests/ratefix/editor/editor_fixture.h"

using platform::MsgResult;
using ratefix::TQuizFrage;

namespace {

// --- At start ---

TEST_F(EditorTest, StartsWithOneEmptyQuestionAndEverythingStoreRelatedOff) {
  EXPECT_EQ(editor->Count(), 1);
  EXPECT_EQ(editor->Current(), 1);
  EXPECT_FALSE(editor->Changed());
  EXPECT_FALSE(editor->SpinEdit1->isEnabled());
  EXPECT_TRUE(storeCommandsDisabled());
  // The label starts with 0 although Count() is already 1. After a new file is made, the same
  // single empty question is shown as 1.
  EXPECT_EQ(editor->Label6->text(), q("Anzahl der Fragen: 0"));
  EXPECT_EQ(editor->Label8->text(), q("Autor: x"));
  EXPECT_EQ(editor->Label7->text(), q("Version: 0"));
  EXPECT_EQ(editor->windowTitle(), q("Ratefix - Editor für Fragen    []"));
  // A starting value only; loading sets the upper limit to the number of questions, such as 3 or
  // 2000.
  EXPECT_EQ(editor->SpinEdit1->MaxValue(), 1000);
  EXPECT_EQ(editor->SpinEdit1->Value(), 1);
}

TEST_F(EditorTest, MusicGroupStaysHiddenWhenTheEditorIsShown) {
  // A widget counts as visible only while its window is shown, so without show() the checks on the
  // hidden group would pass in any case. The check on Edit1 guards against that.
  editor->show();
  for (QWidget* w : std::initializer_list<QWidget*>{editor->CheckBox1, editor->Label9, editor->LMButton3,
                                                    editor->LMButton4})
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  EXPECT_TRUE(editor->Edit1->isVisible());
  editor->hide();
}

TEST_F(EditorTest, WindowHasTheClientAreaAndPlacesOfTheLayout) {
  EXPECT_EQ(editor->width(), 528);
  // The menu's height depends on the platform's style and is added, not fixed. The rest is 41 for
  // the toolbar and 343 for the panel below, 384 in all.
  EXPECT_EQ(editor->height(), editor->MainMenu1->height() + 384);
  EXPECT_EQ(editor->Texturpanel1->geometry(), QRect(0, 0, 528, 41));
  // A 32-pixel (24-point) caption makes a 24-pixel strip; the panel fills the rest beside it.
  EXPECT_EQ(editor->Label901->geometry(), QRect(0, 41, 24, 343));
  // The strip and the panel fill the window's width: 24 + 504 = 528.
  EXPECT_EQ(editor->Texturpanel2->geometry(), QRect(24, 41, 504, 343));
  EXPECT_EQ(editor->Edit3->geometry(), QRect(24, 160, 433, 21));
  EXPECT_EQ(editor->LMButton1->geometry(), QRect(312, 24, 153, 22));
  // Positions are relative to the parent widget, so the bar's y is the panel's height less its own
  // 19 pixels.
  EXPECT_EQ(editor->StatusBar1->geometry(), QRect(0, 343 - 19, 504, 19));
  const std::pair<TFloat*, int> tools[] = {
      {editor->Float1, 0}, {editor->Float2, 152}, {editor->Float3, 240}, {editor->Float4, 424}, {editor->Float5, 480}};
  for (auto [f, x] : tools) EXPECT_EQ(f->x(), x) << f->objectName().toStdString();
}

// --- The changed flag ---

TEST_F(EditorTest, TypingIntoAnyFieldEnablesTheStoreCommandsAndShowingAQuestionDisablesThem) {
  load(writeFile("drei.lmq", 3));
  // Each round has to start from an unchanged question. The Yes at its end drops the typed text,
  // and the navigator swaps between questions 1 and 2.
  for (QLineEdit* e : {editor->Edit1, editor->Edit2, editor->Edit3, editor->Edit4}) {
    SCOPED_TRACE(e->objectName().toStdString());
    ASSERT_TRUE(storeCommandsDisabled());
    type(e, "x");
    EXPECT_TRUE(editor->Changed());
    EXPECT_TRUE(storeCommandsEnabled());
    boxes.answers = {MsgResult::Yes};
    navigate(editor->Current() == 1 ? 2 : 1);
    EXPECT_FALSE(editor->Changed());
    EXPECT_TRUE(storeCommandsDisabled());
  }
}

TEST_F(EditorTest, LeavingAChangedQuestionAsksAndNoKeepsTheEdits) {
  load(writeFile("drei.lmq", 3));
  type(editor->Edit2, "!");
  boxes.answers = {MsgResult::No};
  navigate(3);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].caption, "Abfrage");
  // The lines are parted by a lone \r, and the text is in Windows-1252, so the expected text goes
  // through w() for its umlauts.
  EXPECT_EQ(boxes.shown[0].text, w("Die Frage wurde geändert!\rWenn Sie jetzt zu einer anderen Frage wechseln,\r"
                                   "wird sie nicht übernommen! Sind Sie sicher?"));
  EXPECT_EQ(boxes.shown[0].icon, platform::MsgIcon::Question);
  EXPECT_EQ(boxes.shown[0].buttons, platform::MsgButtons::YesNo);
  // The navigator already stood on 3 when the box came up, so the No has to put it back as well.
  EXPECT_EQ(editor->SpinEdit1->Value(), 1);
  EXPECT_EQ(editor->Current(), 1);
  EXPECT_EQ(editTexts()[1], "Richtig 1!");
  EXPECT_TRUE(editor->Changed());
}

TEST_F(EditorTest, LeavingAChangedQuestionWithYesShowsTheOtherAndDropsTheEdits) {
  load(writeFile("drei.lmq", 3));
  type(editor->Edit2, "!");
  boxes.answers = {MsgResult::Yes};
  navigate(3);
  EXPECT_EQ(editor->Current(), 3);
  EXPECT_EQ(editTexts(), (std::vector<std::string>{"Frage 3", "Richtig 3", "Falsch1 3", "Falsch2 3"}));
  // Yes drops the typed text for good: the table still has the old answer, and going back shows
  // it.
  EXPECT_EQ(editor->Table().Frage(1).Richtig, "Richtig 1");
  navigate(1);
  EXPECT_EQ(editTexts()[1], "Richtig 1");
  EXPECT_EQ(boxes.shown.size(), 1u);  // the unchanged question 3 was left without asking
}

// --- Storing ---

TEST_F(EditorTest, OverwriteStoresTheFieldsIntoTheShownQuestion) {
  load(writeFile("drei.lmq", 3));
  navigate(2);
  // The cursor stands at the end of a shown text, so typing adds to it: "Frage 2" becomes "Frage
  // 2?".
  type(editor->Edit1, "?");
  editor->LMButton2->Click();
  EXPECT_EQ(editor->Table().Frage(2), (TQuizFrage{"Frage 2?", "Richtig 2", "Falsch1 2", "Falsch2 2"}));
  EXPECT_FALSE(editor->Changed());
  EXPECT_TRUE(storeCommandsDisabled());
  EXPECT_EQ(editor->Count(), 3);
}

TEST_F(EditorTest, AppendingToOneQuestionEnablesTheNavigatorWithArrowsFromOneToTwo) {
  type(editor->Edit1, "Zweite");
  editor->AlsneueFrageanhngen1->trigger();
  EXPECT_EQ(editor->Count(), 2);
  EXPECT_EQ(editor->Current(), 2);
  EXPECT_EQ(editor->Table().Frage(2).Frage, "Zweite");
  EXPECT_EQ(editor->Table().Frage(1).Frage, "");  // the first typed question was appended, not stored
  EXPECT_EQ(editor->Label6->text(), q("Anzahl der Fragen: 2"));
  EXPECT_TRUE(editor->SpinEdit1->isEnabled());
  EXPECT_EQ(editor->SpinEdit1->Value(), 2);
  // Steps stop at the ends of the set: 2 + 1 stays 2, 2 - 5 gives 1, and 1 - 1 stays 1.
  editor->SpinEdit1->stepBy(1);
  EXPECT_EQ(editor->SpinEdit1->Value(), 2);
  editor->SpinEdit1->stepBy(-5);
  EXPECT_EQ(editor->SpinEdit1->Value(), 1);
  EXPECT_EQ(editor->Current(), 1);
  editor->SpinEdit1->stepBy(-1);
  EXPECT_EQ(editor->SpinEdit1->Value(), 1);
  // Appending stored the typed text, so stepping away afterwards loses nothing and asks nothing.
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(EditorTest, AFullTableDisablesAppendingAndSaysSo) {
  // 2000 questions fill the table; the next test shows that a longer file is cut at this number.
  load(writeFile("voll.lmq", 2000));
  ASSERT_EQ(editor->Count(), 2000);
  type(editor->Edit1, "zu viel");
  EXPECT_FALSE(editor->LMButton1->isEnabled());
  EXPECT_FALSE(editor->AlsneueFrageanhngen1->isEnabled());
  EXPECT_FALSE(editor->LeereFrageeinfgen1->isEnabled());
  // Overwriting needs no free place and therefore stays possible.
  EXPECT_TRUE(editor->LMButton2->isEnabled());
  EXPECT_TRUE(editor->StatusText->text().startsWith(q("Die Quizdatei ist voll"))) << editor->StatusText->text().toStdString();
  // A click on the disabled button must do nothing: count and number stay, and the typed text
  // remains in the field as unsaved.
  editor->LMButton1->Click();
  EXPECT_EQ(editor->Count(), 2000);
  EXPECT_EQ(editor->Current(), 1);
  EXPECT_TRUE(editor->Changed());
  EXPECT_EQ(editTexts()[0], "Frage 1zu viel");
}

TEST_F(EditorTest, AFileOfMoreThanTwoThousandQuestionsFillsTheTableOnly) {
  // The last question doesn't fit and is left out; the first 2000 keep their places.
  load(writeFile("gross.lmq", 2001));
  EXPECT_EQ(editor->Count(), 2000);
  EXPECT_EQ(editor->SpinEdit1->MaxValue(), 2000);
  EXPECT_EQ(editor->Table().Frage(2000).Frage, "Frage 2000");
  EXPECT_EQ(editor->Label6->text(), q("Anzahl der Fragen: 2000"));
}

// A number typed into the navigator counts at once, also beyond the set or the table.
TEST_F(EditorTest, NumberTypedBeyondTheSetShowsNothingAndStoresNothing) {
  load(writeFile("drei.lmq", 3));
  // Every prefix of these numbers lies beyond the set too, so no keystroke shows a question.
  for (const char* typed : {"7", "5000", "9999"}) {
    SCOPED_TRACE(typed);
    typeNumber(typed);
    const int number = std::stoi(typed);
    // The current number follows what was typed even where no question exists. Code that uses it
    // has to check first whether the number lies in the set.
    EXPECT_EQ(editor->Current(), number);
    EXPECT_EQ(editTexts()[0], "Frage 1");  // the fields keep their texts
    EXPECT_TRUE(storeCommandsDisabled());
    type(editor->Edit1, "+");
    editor->LMButton2->Click();  // overwrite addresses no question of the set
    EXPECT_TRUE(editor->Changed());
    // The table is asked only for numbers it can hold. For 7 there is a place beyond the three
    // questions, and it must still be empty; 9999 has none.
    if (ratefix::TQuestionTable::Holds(number)) {
      EXPECT_EQ(editor->Table().Frage(number).Frage, "");
    }
    // The typed "+" is still unsaved, so going back to question 1 asks. Yes drops it, and the next
    // number starts from a clean question.
    boxes.answers = {MsgResult::Yes};
    navigate(1);
    boxes.shown.clear();
  }
  EXPECT_EQ(editor->Table().Frage(1).Frage, "Frage 1");
  EXPECT_EQ(editor->Count(), 3);
}

TEST_F(EditorTest, LeavingTheNavigatorBringsATypedNumberBackIntoTheSet) {
  load(writeFile("drei.lmq", 3));
  typeNumber("12");
  EXPECT_EQ(editor->Current(), 12);
  // Losing the focus brings the number to the nearest one in the set, here from 12 to 3, and shows
  // that question.
  leaveNavigator();
  EXPECT_EQ(editor->SpinEdit1->Value(), 3);
  EXPECT_EQ(editor->Current(), 3);
  EXPECT_EQ(editTexts()[0], "Frage 3");
}

TEST_F(EditorTest, TypedZeroPutsTheNavigatorBack) {
  load(writeFile("drei.lmq", 3));
  navigate(2);
  // Numbers start at 1, so 0 is not taken over and the navigator returns to the question shown
  // before.
  typeNumber("0");
  EXPECT_EQ(editor->SpinEdit1->Value(), 2);
  EXPECT_EQ(editor->Current(), 2);
}

// --- New file ---

// Navigator, fields, count label and buttons agree after the new set is made.
TEST_F(EditorTest, NewFileAfterEditingQuestionTwoShowsTheEmptyFirstEverywhere) {
  // Loads a file with the maker's mark and another author, so that the checks below can tell what
  // a new file resets: the mark goes, the author stays.
  load(writeFile("drei.lmq", 3, "Lumo", true));
  navigate(2);
  type(editor->Edit1, "x");
  // Here the box asks whether to save, so No drops the edits and goes on. When changing questions,
  // No means staying.
  boxes.answers = {MsgResult::No};
  editor->Float1->Click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, w("Die Änderungen an \"drei.lmq\" speichern?"));
  EXPECT_EQ(editor->Count(), 1);
  EXPECT_EQ(editor->Current(), 1);
  EXPECT_EQ(editor->SpinEdit1->Value(), 1);
  EXPECT_EQ(editTexts(), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_FALSE(editor->Changed());
  EXPECT_TRUE(storeCommandsDisabled());
  EXPECT_FALSE(editor->VonHersteller());
  EXPECT_FALSE(editor->SpinEdit1->isEnabled());
  EXPECT_EQ(editor->Label6->text(), q("Anzahl der Fragen: 1"));
  // The version is empty for a new set, unlike the 0 shown when the editor starts.
  EXPECT_EQ(editor->Label7->text(), q("Version: "));
  // The new set has no file yet, so saving it cannot replace the old one; the author stays.
  EXPECT_EQ(editor->Autor(), "Lumo");
  EXPECT_EQ(editor->windowTitle(), q("Ratefix - Editor für Fragen    []"));
  EXPECT_EQ(editor->FileName(), "");
}

TEST_F(EditorTest, NewFileOnTheFirstQuestionEmptiesTheFieldsToo) {
  load(writeFile("drei.lmq", 3));
  // The navigator stands on 1 before and after, so emptying the fields can't depend on the number
  // changing.
  editor->NeueQuizdatei1->trigger();
  EXPECT_EQ(editor->Count(), 1);
  EXPECT_EQ(editor->Table().Frage(1), TQuizFrage{});
  EXPECT_EQ(editTexts()[0], "");
  EXPECT_TRUE(boxes.shown.empty()) << "nothing unsaved, nothing to ask";
}

// --- Loading ---

TEST_F(EditorTest, LoadingShowsTheFirstQuestionAndTheFileProperties) {
  // The author is written in the file's Windows-1252 bytes; the label below has to show the same
  // name as Unicode text.
  std::string path = writeFile("drei.lmq", 3, w("Jürgen"));
  load(path);
  ASSERT_EQ(openFolders.size(), 1u);
  // The open dialog is given the program's folder to start in.
  EXPECT_EQ(openFolders[0], platform::programFolder());
  EXPECT_EQ(editor->Count(), 3);
  EXPECT_EQ(editor->Current(), 1);
  EXPECT_EQ(editTexts(), (std::vector<std::string>{"Frage 1", "Richtig 1", "Falsch1 1", "Falsch2 1"}));
  EXPECT_FALSE(editor->Changed());
  EXPECT_TRUE(storeCommandsDisabled());
  EXPECT_TRUE(editor->SpinEdit1->isEnabled());
  EXPECT_EQ(editor->SpinEdit1->MaxValue(), 3);
  EXPECT_EQ(editor->Label6->text(), q("Anzahl der Fragen: 3"));
  EXPECT_EQ(editor->Label8->text(), q("Autor: Jürgen"));
  // The file was only just written, so its version is the current date.
  EXPECT_EQ(editor->Label7->text(), platform::toQString("Version: " + ratefix::TodayShortDate()));
  EXPECT_EQ(editor->windowTitle(), q("Ratefix - Editor für Fragen    [drei.lmq]"));
  EXPECT_EQ(editor->FileName(), path);
}

TEST_F(EditorTest, LoadingFromAnotherQuestionGoesBackToTheFirst) {
  load(writeFile("drei.lmq", 3));
  navigate(3);
  type(editor->Edit1, "x");
  // No gives up the typed text and lets the loading go on.
  boxes.answers = {MsgResult::No};
  load(writeFile("zwei.lmq", 2));
  EXPECT_EQ(boxes.shown.size(), 1u) << "the typed question is asked about";
  EXPECT_EQ(editor->Current(), 1);
  EXPECT_EQ(editor->SpinEdit1->Value(), 1);
  EXPECT_EQ(editTexts()[0], "Frage 1");
  EXPECT_FALSE(editor->Changed());
}

TEST_F(EditorTest, AForeignFileSaysWhyAndLeavesSetNameAndShownQuestion) {
  load(writeFile("drei.lmq", 3, "Alt"));
  navigate(2);
  std::string foreign = folder.file("fremd.lmq");
  platform::writeFileAtomically(foreign, "irgendein Text\r\nzweite Zeile\r\ndritte\r\n");
  // A file that can be read but isn't a quiz file is reported in a box, and load() returns
  // normally. The old set, its name and the shown question have to survive, so the content must be
  // checked before anything is replaced.
  load(foreign);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].caption, "Fehler beim Laden!");
  EXPECT_EQ(editor->Count(), 3);
  EXPECT_EQ(editor->Current(), 2);
  EXPECT_EQ(editor->SpinEdit1->Value(), 2);
  EXPECT_EQ(editTexts()[0], "Frage 2");
  EXPECT_EQ(editor->Autor(), "Alt");
  EXPECT_EQ(editor->windowTitle(), q("Ratefix - Editor für Fragen    [drei.lmq]"));
}

TEST_F(EditorTest, AnEmptyFileLoadsWithCountZeroAndEmptyFields) {
  // Unlike a new file, which has one empty question, a loaded file may leave the set with none.
  load(writeFile("leer.lmq", 0));
  EXPECT_EQ(editor->Count(), 0);
  EXPECT_EQ(editTexts(), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(editor->Label6->text(), q("Anzahl der Fragen: 0"));
  EXPECT_FALSE(editor->SpinEdit1->isEnabled());
  type(editor->Edit1, "Neu");
  editor->LMButton2->Click();  // nothing to overwrite in an empty set
  EXPECT_EQ(editor->Count(), 0);
  // Appending is the way out of an empty set: the text becomes question 1.
  editor->LMButton1->Click();
  EXPECT_EQ(editor->Count(), 1);
  EXPECT_EQ(editor->Table().Frage(1).Frage, "Neu");
}

TEST_F(EditorTest, AFileThatCannotBeReadRaisesAndChangesNothing) {
  load(writeFile("drei.lmq", 3));
  navigate(2);
  openAnswer = folder.file("fehlt.lmq");
  // A missing file leaves the handler as an exception, where a foreign one gives a message box.
  // Here too the old set stays untouched.
  EXPECT_THROW(editor->Quizfragenladen1Click(), platform::AppError);
  EXPECT_EQ(editor->Count(), 3);
  EXPECT_EQ(editor->Current(), 2);
  EXPECT_EQ(editor->windowTitle(), q("Ratefix - Editor für Fragen    [drei.lmq]"));
}

TEST_F(EditorTest, CancelledDialogsChangeNothing) {
  load(writeFile("drei.lmq", 3));
  // An empty optional stands for a dialog that was cancelled.
  openAnswer.reset();
  saveAnswer.reset();
  editor->Float2->Click();
  editor->Float3->Click();
  EXPECT_EQ(editor->Count(), 3);
  EXPECT_EQ(editor->windowTitle(), q("Ratefix - Editor für Fragen    [drei.lmq]"));
}

// --- Saving ---

TEST_F(EditorTest, SavingAMakerFileAgainKeepsItsMark) {
  // Loads with the maker's mark set; saving under another name has to carry over both mark and
  // author.
  load(writeFile("lumo.lmq", 3, "Lumo", true));
  std::string out = folder.file("kopie.lmq");
  saveTo(out);
  auto saved = reread(out);
  EXPECT_TRUE(saved.VonHersteller);
  EXPECT_EQ(saved.Autor, "Lumo");
  EXPECT_EQ(saved.Anzahl, 3);
  // After "Speichern unter" the editor works on the new file, so later saves go there.
  EXPECT_EQ(editor->windowTitle(), q("Ratefix - Editor für Fragen    [kopie.lmq]"));
  EXPECT_EQ(editor->FileName(), out);
}

TEST_F(EditorTest, NewFileWithOneOverwriteSavesOneUserQuestion) {
  load(writeFile("lumo.lmq", 3, "Lumo", true));
  // Drops the marked set, so the file saved below must count as a user's own.
  editor->NeueQuizdatei1Click();
  for (auto [e, t] : {std::pair{editor->Edit1, "F"}, {editor->Edit2, "R"}, {editor->Edit3, "A"}, {editor->Edit4, "B"}}) {
    e->clear();
    type(e, t);
  }
  // Overwrites the one empty question that a new set has, so the saved file holds one record and
  // not two.
  editor->AktuelleFrageberschreiben1->trigger();
  std::string out = folder.file("neu.lmq");
  saveTo(out);
  auto saved = reread(out);
  EXPECT_FALSE(saved.VonHersteller);
  EXPECT_EQ(saved.Anzahl, 1);
  EXPECT_EQ(saved.records, (std::vector<TQuizFrage>{{"F", "R", "A", "B"}}));
}

TEST_F(EditorTest, SavingLeavesAQuestionBeingEditedOutAndItsFlagAlone) {
  load(writeFile("drei.lmq", 3));
  // The text is typed but not stored. Saving by this command writes the table, so the file gets
  // the old question while the field and its flag stay as they are.
  type(editor->Edit1, " neu");
  std::string out = folder.file("gespeichert.lmq");
  saveTo(out);
  EXPECT_TRUE(editor->Changed());
  EXPECT_TRUE(storeCommandsEnabled());
  EXPECT_EQ(reread(out).records[0].Frage, "Frage 1");
}

TEST_F(EditorTest, AFailedSaveRaisesAndKeepsTheFileName) {
  load(writeFile("drei.lmq", 3));
  // The folder in this path doesn't exist, so writing has to fail. The new name may be taken over
  // only after a successful save.
  saveAnswer = folder.file("gibtsnicht/neu.lmq");
  EXPECT_THROW(editor->Speichernunter1Click(), platform::AppError);
  EXPECT_EQ(editor->FileName(), folder.file("drei.lmq"));
  EXPECT_EQ(editor->windowTitle(), q("Ratefix - Editor für Fragen    [drei.lmq]"));
}

// A pasted text with line breaks must not split a question over several lines of the file.
TEST_F(EditorTest, PastedLineBreaksBecomeBlanksSoTheSavedFileStaysReadable) {
  load(writeFile("drei.lmq", 3));
  navigate(2);
  for (QLineEdit* e : {editor->Edit1, editor->Edit2, editor->Edit3, editor->Edit4}) {
    // "Frage 2" is split after "Fr", giving "Fr-A B C -age 2". The pair \r\n becomes one blank,
    // and a lone \n or \r becomes one each.
    e->setCursorPosition(2);  // into the middle of the old text
    e->insert(q("-A\r\nB\nC\r-"));
  }
  editor->LMButton2->Click();
  std::string out = folder.file("umbruch.lmq");
  saveTo(out);
  auto saved = reread(out);
  // The count shows that no question was split or lost; the third record, checked last, shows that
  // the one after the pasted text is still read from the right lines.
  ASSERT_EQ(saved.records.size(), 3u);
  EXPECT_EQ(saved.records[1], (TQuizFrage{"Fr-A B C -age 2", "Ri-A B C -chtig 2", "Fa-A B C -lsch1 2", "Fa-A B C -lsch2 2"}));
  EXPECT_EQ(saved.records[2].Frage, "Frage 3");
}

// --- Help and back ---

TEST_F(EditorTest, HelpOpensTheEditorTopicFromMenuAndToolbar) {
  std::vector<std::string> topics;
  // Records the topic asked for in place of opening the help.
  editor->ShowHelp = [&](const std::string& topic) { topics.push_back(topic); };
  editor->Hilfethemen1->trigger();
  editor->Float4->Click();
  EXPECT_EQ(topics, (std::vector<std::string>{"editor", "editor"}));
}

// Runs `act` in the shown editor; a window it leaves open is closed, so the test cannot hang.
void closeOrFail(QWidget* window, const std::function<void()>& act) {
  act();
  if (window->isVisible()) {
    ADD_FAILURE() << "the window is still open";
    window->close();
  }
}

TEST_F(EditorTest, BackAsksAboutUnsavedWorkAndCancelKeepsTheEditorOpen) {
  type(editor->Edit1, "ungespeichert");
  // ShowModalCentred() below returns only when the window closes, so the steps are queued
  // beforehand and run inside its event loop.
  QTimer::singleShot(0, editor.get(), [this] {
    // Cancel keeps the window, and the second click with No closes it. That makes the two boxes
    // counted below.
    boxes.answers = {MsgResult::Cancel};
    editor->Float5->Click();
    EXPECT_TRUE(editor->isVisible()) << "Abbrechen closed the editor";
    boxes.answers = {MsgResult::No};
    closeOrFail(editor.get(), [this] { editor->Float5->Click(); });
  });
  editor->ShowModalCentred();
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text, w("Die Änderungen an der neuen Quizdatei speichern?"));
  EXPECT_EQ(boxes.shown[0].buttons, platform::MsgButtons::YesNoCancel);
  // The work stays for the next opening, and ending the game asks again.
  EXPECT_EQ(editTexts()[0], "ungespeichert");
  // No let the window close but didn't discard the text, so MayClose() has to ask anew each time
  // while it is unsaved.
  boxes.answers = {MsgResult::Cancel};
  EXPECT_FALSE(editor->MayClose());
  boxes.answers = {MsgResult::No};
  EXPECT_TRUE(editor->MayClose());
}

TEST_F(EditorTest, BackWithNothingUnsavedClosesWithoutAskingAndEscDoesNot) {
  load(writeFile("drei.lmq", 3));
  // Queued before the window opens, because nothing after ShowModalCentred() runs until it has
  // closed.
  QTimer::singleShot(0, editor.get(), [this] {
    QTest::keyClick(editor->Edit1, Qt::Key_Escape);
    EXPECT_TRUE(editor->isVisible()) << "Esc closed the editor";
    closeOrFail(editor.get(), [this] { editor->ZurckzumSpiel1->trigger(); });
  });
  editor->ShowModalCentred();
  EXPECT_FALSE(editor->isVisible());
  EXPECT_TRUE(boxes.shown.empty());
}

// Ja with a name saves under it; a failed save keeps the window and says why.
TEST_F(EditorTest, ClosingWithYesSavesAndAFailedSaveKeepsTheWindow) {
  const std::string path = writeFile("drei.lmq", 3);
  load(path);
  type(editor->Edit1, "!");
  // Unlike the plain save command, Yes also stores the question still being typed before writing
  // the file. The "!" therefore ends up in record 1, and the count stays 3 because the question is
  // overwritten, not appended.
  boxes.answers = {MsgResult::Yes};
  EXPECT_TRUE(editor->MayClose());
  EXPECT_EQ(reread(path).records[0].Frage, "Frage 1!");
  EXPECT_EQ(editor->Label6->text(), q("Anzahl der Fragen: 3"));

  // The new set has no file name, so Yes has to go through the save dialog, whose answer names a
  // folder that doesn't exist.
  editor->NeueQuizdatei1Click();
  type(editor->Edit1, "neu");
  boxes.shown.clear();
  boxes.answers = {MsgResult::Yes};
  saveAnswer = folder.file("gibtsnicht/neu.lmq");
  // The failed save comes back as false together with an error box, where the save command itself
  // raises. The caller can then keep the window open, and the typed text isn't lost.
  EXPECT_FALSE(editor->MayClose());
  // The first box is the question whether to save, the second the error, which has to name the
  // path.
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].icon, platform::MsgIcon::Error);
  EXPECT_NE(boxes.shown[1].text.find("gibtsnicht"), std::string::npos) << boxes.shown[1].text;
  EXPECT_EQ(editTexts()[0], "neu");
}

}  // namespace
