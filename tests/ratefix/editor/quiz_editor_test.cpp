// The quiz editor's rules without any window.
#include "ratefix/editor/quiz_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/message_recorder.h"
#include "platform/core/text.h"
#include "ratefix/editor/text_search.h"
#include "ratefix/questions/coding.h"
#include "ratefix/questions/question_file.h"
#include "ratefix/questions/question_text.h"
#include "tests/ratefix/editor/question_file_fixture.h"

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
using ratefix::TQuizEditor;
using ratefix::TQuizFrage;

namespace {

std::string w(const char* utf8) { return platform::utf8ToWin1252(utf8); }

// Public, so that the tables of steps below can reach into it.
class QuizEditorTest : public ::testing::Test {
 public:
  // Sets up the coding before a question file is written or read, then hooks up the dialogs. The
  // lambdas capture the fixture, which also owns the editor, so the captured pointer stays valid
  // as long as the editor can call them.
  void SetUp() override {
    ratefix::InitCoding(ratefix::kProgramKey);
    m.Dialogs.Open = [this](const std::string&) {
      ++openCalls;
      // An answer serves one dialog only: exchange hands it out and leaves nullopt, which stands
      // for Cancel. A test that sets no path therefore tests the cancelled dialog, and a path
      // cannot leak into a later one.
      return std::exchange(openAnswer, std::nullopt);
    };
    m.Dialogs.Save = [this] {
      ++saveCalls;
      return std::exchange(saveAnswer, std::nullopt);
    };
    // Shares openAnswer with the question file dialog but has its own counter, so that a test can
    // tell Import from Load.
    m.Dialogs.OpenText = [this] {
      ++openTextCalls;
      return std::exchange(openAnswer, std::nullopt);
    };
    m.Dialogs.SaveText = [this] { return std::exchange(saveAnswer, std::nullopt); };
  }

  std::string writeFile(const std::string& name, int n, const std::string& author = "Autorin") {
    return writeQuestionFile(folder, name, n, author);
  }
  // The path is taken only when the open dialog really comes up. If the editor holds unsaved work
  // it asks first, so boxes.answers has to be prepared before this call.
  void load(const std::string& path) {
    openAnswer = path;
    m.Load();
  }
  // The text is written as the UTF-8 bytes given, without w, since the text format is read as
  // UTF-8 here while question files are not.
  void importText(const std::string& name, const std::string& utf8) {
    openAnswer = folder.file(name);
    platform::writeFileAtomically(*openAnswer, utf8);
    m.Import();
  }
  // The first text of every question of the set, joined by commas.
  std::string order() const {
    // Reads the table and not the edit fields, so text that is typed but not stored does not
    // appear. An empty question leaves nothing between its commas: "Frage 1,,Frage 2" has three
    // questions. Question numbers start at 1.
    std::string out;
    for (int k = 1; k <= m.Count(); ++k) out += (k > 1 ? "," : "") + m.Table().Frage(k).Frage;
    return out;
  }
  // Changes only the first edit field, as typing would; the table stays as it is until a command
  // stores the fields.
  void edit(const std::string& frage) { m.SetEdit(TQuizEditor::FrageField, frage); }

  // The recorder and the folder are declared before the editor, so they are built before it and
  // destroyed after it.
  platform::MessageRecorder boxes;
  testing_support::TempFolder folder;
  TQuizEditor m;
  std::optional<std::string> openAnswer, saveAnswer;
  int openCalls = 0, saveCalls = 0, openTextCalls = 0;
};

// --- Unsaved work ---

// Every way of leaving the open set asks first when it holds unsaved work.
TEST_F(QuizEditorTest, LeavingUnsavedWorkAsksAndEachAnswerDoesWhatItSays) {
  // The ways to leave differ in what shows that they went on. Load and Import find no prepared
  // path and end in a cancelled dialog, so only the dialog's counter tells that they got past the
  // question. New shows it by the file name, which the preceding load had set.
  struct Trigger {
    const char* name;
    std::function<bool(QuizEditorTest&)> leave;  // true when it went on
  } triggers[] = {
      {"Laden", [](QuizEditorTest& t) { int before = t.openCalls; t.m.Load(); return t.openCalls > before; }},
      {"Importieren",
       [](QuizEditorTest& t) { int before = t.openTextCalls; t.m.Import(); return t.openTextCalls > before; }},
      {"Neu", [](QuizEditorTest& t) { t.m.New(); return t.m.FileName().empty(); }},
      {"Schliessen", [](QuizEditorTest& t) { return t.m.MayClose(); }},
  };
  // StoredOnly has the change in the table already, with nothing pending in the fields. TypedOnly
  // has it in the fields alone, so a check that looked only at the table would miss it.
  enum class Work { StoredOnly, TypedOnly };
  struct Case {
    Work work;
    MsgResult answer;
    bool wentOn;
    const char* savedFrage;  // question 1 of the file afterwards
  } cases[] = {
      {Work::StoredOnly, MsgResult::Cancel, false, "Frage 1"},
      {Work::StoredOnly, MsgResult::No, true, "Frage 1"},
      {Work::StoredOnly, MsgResult::Yes, true, "Neu"},
      {Work::TypedOnly, MsgResult::Yes, true, "Neu"},  // the typed question is stored, then saved
      {Work::TypedOnly, MsgResult::No, true, "Frage 1"},
  };
  for (const Trigger& trigger : triggers)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(trigger.name) + " answered " + std::to_string(int(c.answer)));
      // The fixture is shared by all rounds, so the last round's work has to be dropped before the
      // next load, or that load would ask too. In the first round New has nothing to ask about and
      // the answer stays unused; clearing the answers afterwards keeps it from reaching the box
      // under test.
      boxes.answers = {MsgResult::No};  // whatever the last case left behind goes
      m.New();
      boxes.answers.clear();
      const std::string path = writeFile("drei.lmq", 3);
      load(path);
      edit("Neu");
      if (c.work == Work::StoredOnly) m.Overwrite();
      // Boxes and counters are reset after the preparation, so that what is checked below comes
      // from the leaving command alone.
      boxes.shown.clear();
      boxes.answers = {c.answer};
      saveCalls = 0;
      EXPECT_EQ(trigger.leave(*this), c.wentOn);
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].text, w("Die Änderungen an \"drei.lmq\" speichern?"));
      EXPECT_EQ(boxes.shown[0].caption, "Abfrage");
      EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
      EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNoCancel);
      EXPECT_EQ(saveCalls, 0) << "a set with a name is saved under it";
      // Reading the file again shows what was really written. For a stored change answered with
      // Yes, question 1 goes from "Frage 1" to "Neu"; with No or Cancel the file keeps "Frage 1".
      EXPECT_EQ(rereadQuestionFile(path).records[0].Frage, c.savedFrage);
      if (!c.wentOn) {
        EXPECT_EQ(m.Table().Frage(1).Frage, "Neu");
      }
    }
}

// Moving to another question is no change, and neither is a fresh set with its one empty question.
TEST_F(QuizEditorTest, NothingIsAskedWhileTheSetMatchesItsFile) {
  load(writeFile("drei.lmq", 3));
  m.Navigate(2);
  EXPECT_TRUE(m.MayClose());
  m.New();
  EXPECT_TRUE(m.MayClose());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(QuizEditorTest, AnUnnamedSetIsSavedThroughTheSaveDialog) {
  edit("Erste");
  m.Overwrite();
  boxes.answers = {MsgResult::Yes};
  // No path is prepared, so the save dialog returns nullopt. MayClose must then say false although
  // the user answered Yes, or the window would close on work that was not saved.
  EXPECT_FALSE(m.MayClose()) << "the save dialog was cancelled: stay";
  EXPECT_EQ(boxes.shown.back().text, w("Die Änderungen an der neuen Quizdatei speichern?"));
  EXPECT_EQ(saveCalls, 1);

  const std::string path = folder.file("neu.lmq");
  boxes.answers = {MsgResult::Yes};
  saveAnswer = path;
  EXPECT_TRUE(m.MayClose());
  EXPECT_EQ(rereadQuestionFile(path).records, (std::vector<TQuizFrage>{{"Erste", "", "", ""}}));
  EXPECT_EQ(m.FileName(), path);
  EXPECT_FALSE(m.Modified());
}

// The target lies in a subfolder that the test does not create, so the write fails. The exception
// comes out through MayClose, and the editor may take on the new name and the saved state only
// after a successful write.
TEST_F(QuizEditorTest, AFailedSaveKeepsTheWork) {
  edit("Erste");
  m.Overwrite();
  boxes.answers = {MsgResult::Yes};
  saveAnswer = folder.file("gibtsnicht/neu.lmq");
  EXPECT_THROW(m.MayClose(), platform::AppError);
  EXPECT_TRUE(m.Modified());
  EXPECT_TRUE(m.FileName().empty());
}

TEST_F(QuizEditorTest, ModifiedFollowsSavesAuthorAndUndo) {
  const std::string path = writeFile("drei.lmq", 3, "Alt");
  load(path);
  EXPECT_FALSE(m.Modified());
  m.SetAuthor("Neu");
  EXPECT_TRUE(m.Modified());
  m.SetAuthor("Alt");
  // The author is compared with the saved one: going from "Alt" to "Neu" and back leaves nothing
  // to save. A flag that is merely set on each change would fail here.
  EXPECT_FALSE(m.Modified());
  edit("x");
  m.Overwrite();
  EXPECT_TRUE(m.Modified());
  m.Undo();
  EXPECT_FALSE(m.Modified()) << "back to what the file holds";
  m.Overwrite();
  EXPECT_TRUE(m.Save());
  EXPECT_FALSE(m.Modified());
  // Saving does not empty the undo history, so a step from before the save can still be undone,
  // and the set then differs from the file again.
  m.Undo();
  EXPECT_TRUE(m.Modified()) << "the file now holds the undone change";
}

// --- New, load, save ---

TEST_F(QuizEditorTest, NewFileAfterEditingQuestionTwoShowsTheEmptyFirstEverywhere) {
  load(writeFile("drei.lmq", 3, "Lumo"));
  m.Navigate(2);
  edit("bearbeitet");
  // Answers the question about "bearbeitet", which is typed in question 2 but not stored; No drops
  // it.
  boxes.answers = {MsgResult::No};
  m.New();
  EXPECT_EQ(m.Count(), 1);
  EXPECT_EQ(m.Current(), 1);
  EXPECT_EQ(m.Edits(), TQuizFrage{});
  EXPECT_FALSE(m.Changed());
  // The author "Lumo" is carried over and yet does not count as a change, so the new set's
  // starting point has to include it.
  EXPECT_FALSE(m.Modified());
  EXPECT_FALSE(m.NavigatorEnabled());
  EXPECT_EQ(m.CountLabel(), "Anzahl der Fragen: 1");
  EXPECT_EQ(m.VersionLabel(), "Version: ");
  EXPECT_EQ(m.Caption(), w("Ratefix - Editor für Fragen    []"));
  EXPECT_FALSE(m.VonHersteller());
  EXPECT_EQ(m.Autor(), "Lumo") << "the author goes on writing";
  EXPECT_EQ(m.Table().Frage(1), TQuizFrage{});
  EXPECT_FALSE(m.CanUndo());
}

TEST_F(QuizEditorTest, AForeignFileSaysWhyAndKeepsTheOpenSetAndItsName) {
  const std::string path = writeFile("drei.lmq", 3);
  load(path);
  m.Navigate(2);
  const std::string foreign = folder.file("fremd.lmq");
  // Plain lines that are no question file. The load must find this out before it touches the open
  // set, since the count, the current question, the fields and the name are all checked to be the
  // old ones.
  platform::writeFileAtomically(foreign, "irgendein Text\r\nzweite Zeile\r\ndritte\r\n");
  load(foreign);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].caption, "Fehler beim Laden!");
  EXPECT_EQ(boxes.shown[0].text, w("Die Datei \"fremd.lmq\" ist keine Quizdatei von Ratefix.\r"
                                   "Die geöffneten Fragen bleiben unverändert."));
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
  EXPECT_EQ(m.Count(), 3);
  EXPECT_EQ(m.Current(), 2);
  EXPECT_EQ(m.Edits().Frage, "Frage 2");
  EXPECT_EQ(m.FileName(), path);
  EXPECT_EQ(m.Caption(), w("Ratefix - Editor für Fragen    [drei.lmq]"));
}

TEST_F(QuizEditorTest, AFileLargerThanTheTableIsNeverSavedOverWithoutTheDialog) {
  // Three questions more than the table holds. Saving the 2000 loaded ones under the same name
  // would lose the other three, so Save has to ask for a name even though the set has one.
  const std::string path = writeFile("gross.lmq", 2003);
  load(path);
  EXPECT_EQ(m.Count(), 2000);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
  EXPECT_NE(boxes.shown[0].text.find(w("enthält 2003 Fragen; der Editor fasst nur 2000")), std::string::npos);
  // The bytes are compared and not the questions, so that any write to the large file would be
  // noticed.
  const std::string before = platform::readFile(path);
  EXPECT_FALSE(m.Save()) << "the dialog was cancelled";
  EXPECT_EQ(saveCalls, 1);
  EXPECT_EQ(platform::readFile(path), before);
  // Once the set has been saved under another name, file and table agree again, and the next Save
  // goes straight to that file.
  saveAnswer = folder.file("teil.lmq");
  EXPECT_TRUE(m.Save());
  saveCalls = 0;
  EXPECT_TRUE(m.Save());
  EXPECT_EQ(saveCalls, 0) << "the new file holds the whole set";
  EXPECT_EQ(rereadQuestionFile(folder.file("teil.lmq")).Anzahl, 2000);
}

TEST_F(QuizEditorTest, SaveUsesTheSetsNameAndSaveAsAlwaysAsks) {
  const std::string path = writeFile("drei.lmq", 3);
  load(path);
  edit("anders");
  m.Overwrite();
  EXPECT_TRUE(m.Save());
  EXPECT_EQ(saveCalls, 0);
  EXPECT_EQ(m.TakeNote(), "Gespeichert: drei.lmq");
  EXPECT_EQ(rereadQuestionFile(path).records[0].Frage, "anders");
  // No path is prepared, so the dialog counts as cancelled: SaveAs returns false and the set keeps
  // its old name.
  EXPECT_FALSE(m.SaveAs());
  EXPECT_EQ(saveCalls, 1);
  EXPECT_EQ(m.FileName(), path);
}

// --- A full table ---

TEST_F(QuizEditorTest, AFullTableRefusesToAppendOrInsertAndSaysSo) {
  load(writeFile("voll.lmq", 2000));
  edit("zu viel");
  EXPECT_TRUE(m.TableFull());
  EXPECT_FALSE(m.CanAppend());
  EXPECT_FALSE(m.CanInsert());
  // Overwriting needs no free place, so it stays possible at 2000 questions.
  EXPECT_TRUE(m.CanOverwrite());
  // The commands are called although CanAppend and CanInsert say no: they must refuse on their
  // own, and the typed text must survive the refusal.
  for (auto command : {&TQuizEditor::Append, &TQuizEditor::Insert}) {
    boxes.shown.clear();
    (m.*command)();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Hinweis");
    EXPECT_TRUE(boxes.shown[0].text.starts_with("Die Quizdatei hat schon 2000 Fragen; mehr fasst der Editor nicht."));
    EXPECT_EQ(m.Count(), 2000);
    EXPECT_EQ(m.Edits().Frage, "zu viel");
    EXPECT_TRUE(m.Changed());
  }
  m.Delete();
  EXPECT_FALSE(m.TableFull());
  EXPECT_TRUE(m.CanInsert());
}

// --- Delete, insert, move and undo ---

TEST_F(QuizEditorTest, QuestionCommandsAndTheirUndoKeepOrderCurrentAndFieldsTogether) {
  load(writeFile("drei.lmq", 3));
  struct Step {
    const char* what;
    std::function<void(QuizEditorTest&)> act;
    const char* order;
    int current;
  } steps[] = {
      {"2 nach unten", [](QuizEditorTest& t) { t.m.Navigate(2); t.m.MoveDown(); }, "Frage 1,Frage 3,Frage 2", 3},
      {"wieder hoch", [](QuizEditorTest& t) { t.m.MoveUp(); }, "Frage 1,Frage 2,Frage 3", 2},
      {"einfuegen", [](QuizEditorTest& t) { t.m.Insert(); }, "Frage 1,,Frage 2,Frage 3", 2},
      {"loeschen", [](QuizEditorTest& t) { t.m.Delete(); }, "Frage 1,Frage 2,Frage 3", 2},
      {"letzte loeschen", [](QuizEditorTest& t) { t.m.Navigate(3); t.m.Delete(); }, "Frage 1,Frage 2", 2},
      {"ueberschreiben", [](QuizEditorTest& t) { t.edit("X"); t.m.Overwrite(); }, "Frage 1,X", 2},
      {"anhaengen", [](QuizEditorTest& t) { t.edit("Y"); t.m.Append(); }, "Frage 1,X,Y", 3},
      {"1 nach oben geht nicht", [](QuizEditorTest& t) { t.m.Navigate(1); t.m.MoveUp(); }, "Frage 1,X,Y", 1},
  };
  std::vector<std::pair<std::string, int>> states;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Taken before the step, so the entry on top is what undoing that step must bring back.
    states.push_back({order(), m.Current()});
    s.act(*this);
    EXPECT_EQ(order(), s.order);
    EXPECT_EQ(m.Current(), s.current);
    EXPECT_EQ(m.Edits(), m.Table().Frage(m.Current())) << "the fields show the current question";
    EXPECT_EQ(m.CountLabel(), "Anzahl der Fragen: " + std::to_string(m.Count()));
    EXPECT_EQ(m.NavigatorLimit(), m.Count());
  }
  // Undo walks back through every change; navigating alone is no step of its own.
  states.pop_back();
  // The eighth step's entry is already gone, because moving question 1 up changes nothing and
  // leaves no undo step. Seven entries remain for seven changes. Only the order is compared with
  // the entry; the current question may differ, since some steps navigated before they changed
  // anything.
  while (!states.empty()) {
    m.Undo();
    SCOPED_TRACE(states.size());
    EXPECT_EQ(order(), states.back().first);
    EXPECT_EQ(m.Edits(), m.Table().Frage(m.Current()));
    states.pop_back();
  }
  EXPECT_EQ(order(), "Frage 1,Frage 2,Frage 3");
  EXPECT_FALSE(m.CanUndo());
  EXPECT_FALSE(m.Modified());
}

TEST_F(QuizEditorTest, MovingAnEditedQuestionTakesItsEditsAlong) {
  load(writeFile("drei.lmq", 3));
  edit("noch nicht gespeichert");
  m.MoveDown();
  EXPECT_EQ(m.Current(), 2);
  // The table moved the stored text "Frage 1" to place 2, while the typed text is still only in
  // the fields. The same question stays on show, so there is nothing to drop and nothing to ask.
  EXPECT_EQ(m.Table().Frage(2).Frage, "Frage 1");
  EXPECT_EQ(m.Edits().Frage, "noch nicht gespeichert");
  EXPECT_TRUE(m.Changed());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(QuizEditorTest, CommandsThatShowAnotherQuestionAskBeforeDroppingEdits) {
  // Insert, Undo and Next would each fill the fields from another question. Here No means that the
  // edits are kept, so the command must do nothing at all.
  for (auto command : {&TQuizEditor::Insert, &TQuizEditor::Undo, &TQuizEditor::Next}) {
    load(writeFile("drei.lmq", 3));
    // Leaves two questions, so Next still has somewhere to go.
    m.Delete();  // something to undo
    edit("bearbeitet");
    boxes.shown.clear();
    boxes.answers = {MsgResult::No};
    const std::string before = order();
    (m.*command)();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Abfrage");
    EXPECT_EQ(order(), before);
    EXPECT_EQ(m.Edits().Frage, "bearbeitet");
    boxes.answers = {MsgResult::No};  // the next load asks about the unsaved delete
  }
}

TEST_F(QuizEditorTest, DeletingTheLastQuestionLeavesAnEmptySetToWriteInto) {
  load(writeFile("eine.lmq", 1));
  m.Delete();
  // A set may become empty, unlike a new one, which starts with one empty question. There is then
  // no current question to overwrite or delete, and text can only come in through Append or
  // Insert.
  EXPECT_EQ(m.Count(), 0);
  EXPECT_EQ(m.Edits(), TQuizFrage{});
  EXPECT_FALSE(m.CanDelete());
  EXPECT_TRUE(m.CanInsert());
  edit("Neu");
  EXPECT_FALSE(m.CanOverwrite());
  EXPECT_TRUE(m.CanAppend());
  m.Append();
  EXPECT_EQ(order(), "Neu");
  // Two changes, two undos: the first takes back the Append, the second the Delete.
  m.Undo();
  m.Undo();
  EXPECT_EQ(order(), "Frage 1");
}

TEST_F(QuizEditorTest, UndoReachesBackAHundredSteps) {
  load(writeFile("eine.lmq", 1));
  // The set grows from 1 to 121 questions, and question k + 1 holds "Schritt k".
  for (int k = 1; k <= 120; ++k) {
    edit("Schritt " + std::to_string(k));
    m.Append();
  }
  int undone = 0;
  while (m.CanUndo()) {
    m.Undo();
    ++undone;
  }
  // The history keeps the latest 100 steps and lets the oldest 20 go. Undoing 100 of 120 appends
  // leaves 121 - 100 = 21 questions, the last being "Schritt 20".
  EXPECT_EQ(undone, 100);
  EXPECT_EQ(m.Count(), 21);
  EXPECT_EQ(m.Table().Frage(21).Frage, "Schritt 20");
}

TEST_F(QuizEditorTest, AMelodyMovesWithItsQuestionAndComesBackWithIt) {
  load(writeFile("drei.lmq", 3));
  ratefix::TMelody melody;
  melody.append(5, 2);
  m.SetMelody(1, melody);
  // The melody belongs to the question and not to the place, so place 1 has none after the move.
  m.MoveDown();
  EXPECT_EQ(m.Table().MelodyBlock(1), nullptr);
  ASSERT_NE(m.Table().MelodyBlock(2), nullptr);
  m.Delete();
  // Question 3 has moved up to place 2 and must not inherit the deleted question's melody.
  EXPECT_EQ(m.Table().MelodyBlock(2), nullptr);
  m.Undo();
  // ASSERT and not EXPECT, because the next line dereferences the pointer.
  ASSERT_NE(m.Table().MelodyBlock(2), nullptr);
  EXPECT_EQ(m.Table().MelodyBlock(2)->pairs[0].pitch, 5);
}

// --- Search ---

class QuizSearchTest : public QuizEditorTest {
 protected:
  // The base SetUp has to run first: it prepares the coding and the open dialog that load depends
  // on.
  void SetUp() override {
    QuizEditorTest::SetUp();
    const std::string path = folder.file("suche.lmq");
    const std::vector<TQuizFrage> set = {
        {w("Wo liegt München?"), "Bayern", "Sachsen", "Hessen"},
        {"Wer malte die Mona Lisa?", "Leonardo", "Michelangelo", "Raffael"},
        {w("Welche Straße ist die längste?"), "Ring", "STRASSE 1", "Weg"}};
    ratefix::SaveQuestionFile(path, set, "", false);
    load(path);
  }
  // Gives a match as question/field and the matched text; field 0 is the question, 1 to 3 are the
  // answers. Start and length count in the original text, not in the folded one, so searching
  // "strasse" yields the six characters of "Straße". "-" means no match.
  std::string found(const std::optional<TQuizEditor::Match>& match) const {
    if (!match) return "-";
    const std::string& text = TQuizEditor::FieldOf(m.Table().Frage(match->question), match->field);
    return std::to_string(match->question) + "/" + std::to_string(match->field) + " " +
           platform::win1252ToUtf8(text.substr(match->start, match->length));
  }
};

TEST_F(QuizSearchTest, FindsTextInAllFieldsWithoutRegardToCaseOrUmlauts) {
  struct Case {
    const char* text;
    int from;
    const char* expected;
  } cases[] = {
      {"munchen", 1, "1/0 München"},   {"MÜNCHEN", 1, "1/0 München"},   {"mona", 1, "2/0 Mona"},
      {"raffael", 1, "2/3 Raffael"},   {"strasse", 1, "3/0 Straße"},    {"STRAßE", 3, "3/0 Straße"},
      {"langste", 1, "3/0 längste"},   {"sachsen", 3, "1/2 Sachsen"},   {"wer", 3, "2/0 Wer"},
      {"xyz", 1, "-"},                 {"", 1, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    m.Navigate(c.from);
    const std::optional<TQuizEditor::Match> match = m.Find(w(c.text));
    EXPECT_EQ(found(match), c.expected);
    if (match) {
      EXPECT_EQ(m.Current(), match->question);
    }
  }
}

TEST_F(QuizSearchTest, FindNextGoesOnFromTheLastMatchAndRoundTheEnd) {
  m.Navigate(2);
  std::vector<std::string> seen{found(m.Find("e"))};
  // One Find and 19 FindNext give all 20 places with an "e": seven in question 2, seven in
  // question 3 and six in question 1. Several matches in one field are separate, so the search has
  // to resume behind the last match and not at the next field.
  for (int k = 0; k < 19; ++k) seen.push_back(found(m.FindNext()));
  EXPECT_EQ(seen, (std::vector<std::string>{"2/0 e", "2/0 e", "2/0 e", "2/1 e", "2/2 e", "2/2 e", "2/3 e", "3/0 e", "3/0 e",
                                            "3/0 e", "3/0 e", "3/0 e", "3/2 E", "3/3 e", "1/0 e", "1/0 e", "1/1 e",
                                            "1/2 e", "1/3 e", "1/3 e"}));
  // The search went from question 3 to question 1 at the fifteenth match, and the note is still
  // there to be taken after the twentieth.
  EXPECT_EQ(m.TakeNote(), "Suche am Anfang fortgesetzt");
  EXPECT_EQ(found(m.FindNext()), "2/0 e") << "on to where it began";
  EXPECT_EQ(m.Find("xyz"), std::nullopt);
  EXPECT_EQ(m.TakeNote(), "Nicht gefunden: \"xyz\"");
  // A search without a match does not move away from the question on show.
  EXPECT_EQ(m.Current(), 2);
}

TEST_F(QuizSearchTest, AChangedQuestionIsLeftOnlyWhenTheUserAgrees) {
  edit("bearbeitet");
  boxes.answers = {MsgResult::No};
  EXPECT_EQ(m.Find("Mona"), std::nullopt);
  EXPECT_EQ(m.Current(), 1);
  EXPECT_EQ(m.Edits().Frage, "bearbeitet");
  boxes.answers = {MsgResult::Yes};
  // FindNext still knows "Mona", although the search before it was stopped by the answer No.
  EXPECT_EQ(found(m.FindNext()), "2/0 Mona");
}

// Folding can make a text longer: "STRAßE" has six characters and becomes the seven of "strasse",
// and Æ and Œ become two letters as well. The signs × and ÷ lie among the accented letters in
// Windows-1252 and have to stay as they are.
TEST(TextSearchFold, FoldsCaseAccentsAndSharpS) {
  struct Case {
    const char* utf8;
    const char* folded;
  } cases[] = {
      {"München", "munchen"}, {"STRAßE", "strasse"}, {"Ærø Œuvre", "aero oeuvre"}, {"Ça Ñ Ÿ Š Ž", "ca n y s z"},
      {"ÀÉÎÕÜÝ àéîõüý", "aeiouy aeiouy"}, {"× ÷ 1 ?", "× ÷ 1 ?"},
  };
  for (const Case& c : cases) {
    const ratefix::FoldedText f = ratefix::FoldForSearch(w(c.utf8));
    EXPECT_EQ(f.text, w(c.folded)) << c.utf8;
    // There is one origin for each folded character, which is what lets a match in the folded text
    // be traced back to the original.
    EXPECT_EQ(f.text.size(), f.origin.size());
  }
}

// --- Import and export ---

TEST_F(QuizEditorTest, ExportedTextImportsAsTheSameSet) {
  const std::string path = folder.file("blanks.lmq");
  // Values that a text format loses easily: a blank at the start or the end, quotation marks in
  // the text and an empty answer.
  const std::vector<TQuizFrage> records = {{" vorn", "hinten ", "\"Faust\"", ""}, {w("Größe?"), "a", "b", "c"}};
  ratefix::SaveQuestionFile(path, records, "Autorin", true);
  load(path);
  saveAnswer = folder.file("export.txt");
  m.Export();
  EXPECT_EQ(m.TakeNote(), "2 Fragen als Text gespeichert: export.txt");
  // An export is no save, but it is no change either.
  EXPECT_FALSE(m.Modified());

  m.New();
  openAnswer = folder.file("export.txt");
  m.Import();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(m.Count(), 2);
  EXPECT_EQ(std::vector<TQuizFrage>(m.Table().First(2).begin(), m.Table().First(2).end()), records);
  EXPECT_EQ(m.Autor(), "Autorin");
  // The author and this mark travel in the text too; New had cleared the mark, so it can only come
  // from the import.
  EXPECT_TRUE(m.VonHersteller());
  EXPECT_EQ(m.Edits(), records[0]);
  EXPECT_EQ(m.AuthorLabel(), "Autor: Autorin");
  EXPECT_EQ(m.CountLabel(), "Anzahl der Fragen: 2");
  EXPECT_TRUE(m.FileName().empty()) << "the first save asks for a question file's name";
  EXPECT_TRUE(m.Modified());
}

TEST_F(QuizEditorTest, AFaultyTextNamesTheLineAndKeepsTheOpenSet) {
  load(writeFile("drei.lmq", 3));
  std::string tooMany;
  for (int k = 0; k < 2001; ++k) tooMany += "Frage: f\nRichtig: r\nFalsch: a\nFalsch: b\n\n";
  struct Case {
    const char* name;
    std::string text;
    std::string fault;
  } cases[] = {
      {"kaputt.txt", "Autor: A\n\nFrage: f\nRichtig: r\nRichtig: s\n", "Zeile 5: erwartet wird \"Falsch:\""},
      {"leer.txt", "# nur ein Kommentar\n", ""},
      {"gross.txt", tooMany, w("Zeile 10001: mehr als 2000 Fragen sind nicht möglich")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.shown.clear();
    importText(c.name, c.text);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Fehler beim Importieren");
    // A text without questions has no faulty line to name, so an empty fault selects the other
    // wording.
    const std::string expected = c.fault.empty()
                                     ? "Die Textdatei \"" + std::string(c.name) + w("\" enthält keine Fragen.")
                                     : "Die Textdatei \"" + std::string(c.name) + w("\" kann nicht übernommen werden:\r") + c.fault;
    EXPECT_EQ(boxes.shown[0].text, expected + w("\rDie geöffneten Fragen bleiben unverändert."));
    EXPECT_EQ(m.Count(), 3);
    EXPECT_EQ(m.FileName(), folder.file("drei.lmq"));
  }
}

// --- Start ---

TEST_F(QuizEditorTest, StartsWithOneEmptyQuestionAndTheFirstLabelTexts) {
  EXPECT_EQ(m.Count(), 1);
  EXPECT_EQ(m.Current(), 1);
  // Before the first command the labels and the navigator's limit hold fixed starting values that
  // do not follow the set: the count is 1 while the label says 0.
  EXPECT_EQ(m.CountLabel(), "Anzahl der Fragen: 0");
  EXPECT_EQ(m.AuthorLabel(), "Autor: x");
  EXPECT_EQ(m.VersionLabel(), "Version: 0");
  EXPECT_EQ(m.NavigatorLimit(), 1000);
  EXPECT_FALSE(m.Modified());
  EXPECT_FALSE(m.CanOverwrite());
  EXPECT_FALSE(m.CanUndo());
  edit("Erste");
  m.Overwrite();
  EXPECT_EQ(m.CountLabel(), "Anzahl der Fragen: 1") << "after any command the label tells the count";
}

}  // namespace
