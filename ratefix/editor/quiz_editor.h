#pragma once
// The quiz editor's state and rules without any window: the question table, the question
// shown and its edited texts, the file the set belongs to, the commands and their undo
// history. The dialog shows this state after every command and hands every edit and command
// here. Questions to the user go through platform::showMessage, file choices through Dialogs.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "ratefix/editor/question_table.h"
#include "ratefix/editor/quiz_file_choice.h"
#include "ratefix/music/melody.h"
#include "ratefix/questions/quiz_frage.h"

namespace ratefix {

class TQuizEditor {
 public:
  static constexpr int Capacity = TQuestionTable::Capacity;
  static constexpr int InitialNavigatorLimit = 1000;
  static constexpr size_t UndoDepth = 100;

  // The four edit fields, in the order of the record.
  enum Field { FrageField, RichtigField, Falsch1Field, Falsch2Field };
  static std::string& FieldOf(TQuizFrage& q, int field);
  static const std::string& FieldOf(const TQuizFrage& q, int field);

  TQuizFileDialogs Dialogs;

  // One empty question, no file; the labels show their first texts until a command sets them.
  TQuizEditor();

  // --- State ---
  int Count() const { return count_; }
  int Current() const { return current_; }
  bool InSet(int entry) const { return entry >= 1 && entry <= count_; }
  // The fields were edited since a question was last shown or stored.
  bool Changed() const { return changed_; }
  // The set differs from its file (or, without one, holds work).
  bool Modified() const { return revision_ != savedRevision_ || autor_ != savedAutor_; }
  const TQuizFrage& Edits() const { return edits_; }
  const std::string& Autor() const { return autor_; }
  const std::string& Version() const { return version_; }
  const std::string& FileName() const { return fileName_; }
  bool VonHersteller() const { return vonHersteller_; }
  const TQuestionTable& Table() const { return table_; }
  TQuestionTable& Table() { return table_; }

  // What the window shows of it.
  std::string Caption() const;
  const std::string& CountLabel() const { return countLabel_; }
  const std::string& AuthorLabel() const { return authorLabel_; }
  const std::string& VersionLabel() const { return versionLabel_; }
  bool NavigatorEnabled() const { return count_ >= 2; }
  int NavigatorLimit() const { return navigatorLimit_; }
  bool TableFull() const { return count_ >= Capacity; }
  bool CanOverwrite() const { return changed_ && InSet(current_); }
  bool CanAppend() const { return changed_ && !TableFull(); }
  bool CanInsert() const { return !TableFull() && (InSet(current_) || count_ == 0); }
  bool CanDelete() const { return InSet(current_); }
  bool CanMoveUp() const { return InSet(current_) && current_ > 1; }
  bool CanMoveDown() const { return InSet(current_) && current_ < count_; }
  bool CanUndo() const { return !undo_.empty(); }
  bool CanGoBack() const { return std::min(current_ - 1, count_) >= 1; }
  bool CanGoOn() const { return current_ < count_; }
  bool CanFindNext() const { return !searchText_.empty(); }
  // A short note for the status bar left by the last command (empty: none); taking it clears it.
  std::string TakeNote();

  // --- Editing ---
  void SetEdit(int field, std::string text);

  // --- Commands ---
  // The navigator's rule: a changed question asks before it is left; a number beyond the set
  // becomes current without showing anything.
  void Navigate(int v);
  void Previous();
  void Next();
  void Overwrite();
  void Append();
  void Insert();  // an empty question before the current one
  void Delete();
  void MoveUp();
  void MoveDown();
  void Undo();
  void New();
  void Load();
  bool Save();    // to the set's file; through the save dialog when there is none
  bool SaveAs();  // false when the dialog was cancelled
  void SetAuthor(const std::string& author);
  void Import();
  void Export();
  // Asks about unsaved work; false when the user chose to stay.
  bool MayClose();
  void SetMelody(int entry, const TMelody& melody);

  // A found text: the question (now current), the field and the place in it.
  struct Match {
    int question = 0;
    int field = 0;
    size_t start = 0, length = 0;
  };
  // From the current question on, through the end and round from the first.
  std::optional<Match> Find(const std::string& text);
  std::optional<Match> FindNext();  // after the last match, for the same text
  const std::string& SearchText() const { return searchText_; }

 private:
  struct UndoStep {
    enum Kind { Overwritten, Added, Deleted, Swapped } kind;
    int entry;             // written, added or deleted; the upper one of two swapped
    TQuestionEntry saved;  // what Overwritten and Deleted took away
    int currentBefore;
    uint64_t revisionBefore;
  };

  TQuestionTable table_;
  int count_ = 1;
  int current_ = 1;
  bool changed_ = false;
  TQuizFrage edits_;
  std::string autor_, version_, fileName_;
  std::string savedAutor_;
  bool vonHersteller_ = false;
  bool partlyLoaded_ = false;  // the file holds more than the table took: never save over it
  int navigatorLimit_ = InitialNavigatorLimit;
  std::string countLabel_, authorLabel_, versionLabel_;
  uint64_t revision_ = 0, savedRevision_ = 0, nextRevision_ = 1;
  std::deque<UndoStep> undo_;
  std::string searchText_;
  std::optional<Match> lastMatch_;
  size_t lastFoldedStart_ = 0;
  std::string note_;

  std::string shownName() const;
  bool leaveChangedQuestion();
  bool refusedAsFull(const char* what) const;  // says so when the table is full
  bool askToSave();
  void showCurrent();
  void record(UndoStep::Kind kind, int entry, TQuestionEntry saved = {});
  void settle();
  void replaceSet(std::vector<TQuizFrage> records);
  void markSaved();
  void storeEdits();
  void writeTo(const std::string& path);
  std::optional<Match> search(int question, int field, size_t foldedFrom);
};

}  // namespace ratefix
