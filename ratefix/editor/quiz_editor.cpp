/*
 * Runs the quiz editor's commands on a table of questions, of which the first count_ form the set.
 * The fields work on a copy, edits_, that reaches the table only through Overwrite or Append;
 * changed_ tells that the copy holds unsaved typing. A command that alters the set's questions
 * calls record before touching the table, then changes it, and ends with settle. Undo plays the
 * recorded steps backwards. Commands that replace the whole set ask first through askToSave and
 * then go through replaceSet, which also ends the undo history.
 */
#include "ratefix/editor/quiz_editor.h"

#include <algorithm>
#include <utility>

#include "platform/core/files.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "ratefix/editor/editor_texts.h"
#include "ratefix/editor/text_search.h"
#include "ratefix/questions/question_file.h"
#include "ratefix/questions/question_text.h"

namespace ratefix {

namespace texts = editor_texts;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

namespace {

std::string withoutFolder(const std::string& path) {
  size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::string& TQuizEditor::FieldOf(TQuizFrage& q, int field) {
  switch (field) {
    case FrageField: return q.Frage;
    case RichtigField: return q.Richtig;
    case Falsch1Field: return q.Falsch1;
    default: return q.Falsch2;
  }
}

const std::string& TQuizEditor::FieldOf(const TQuizFrage& q, int field) {
  // The cast is harmless to a const record: the other overload just picks a member, and the result
  // is const again.
  return FieldOf(const_cast<TQuizFrage&>(q), field);
}

TQuizEditor::TQuizEditor()
    : countLabel_(std::string(texts::CountLabel) + "0"),
      authorLabel_(std::string(texts::AuthorLabel) + "x"),
      versionLabel_(std::string(texts::VersionLabel) + "0") {}

std::string TQuizEditor::Caption() const { return texts::CaptionStart + withoutFolder(fileName_) + texts::CaptionEnd; }

std::string TQuizEditor::shownName() const {
  return fileName_.empty() ? texts::UnnamedSet : "\"" + withoutFolder(fileName_) + "\"";
}

std::string TQuizEditor::TakeNote() { return std::exchange(note_, {}); }

void TQuizEditor::SetEdit(int field, std::string text) {
  FieldOf(edits_, field) = std::move(text);
  changed_ = true;
}

// --- Showing and leaving a question ---

// A number beyond the set shows nothing: the fields keep their texts.
void TQuizEditor::showCurrent() {
  if (InSet(current_)) edits_ = table_.Frage(current_);
  else if (count_ == 0) edits_ = {};
  changed_ = false;
}

// True means the caller may go on. After a Yes the edits are still in place; it is the caller's
// showCurrent that replaces them.
bool TQuizEditor::leaveChangedQuestion() {
  return !changed_ || platform::showMessage(texts::ChangedQuestionText, texts::ChangedQuestionCaption,
                                            MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes;
}

void TQuizEditor::Navigate(int v) {
  if (v == current_ || v <= 0) return;
  if (!leaveChangedQuestion()) return;
  current_ = v;
  showCurrent();
}

void TQuizEditor::Previous() {
  // From a number beyond the set this leads to the last question: with current 9 and count 5,
  // min(8, 5) gives 5.
  if (CanGoBack()) Navigate(std::min(current_ - 1, count_));
}

void TQuizEditor::Next() {
  if (CanGoOn()) Navigate(current_ + 1);
}

// --- Changing the set ---

void TQuizEditor::record(UndoStep::Kind kind, int entry, TQuestionEntry saved) {
  // Must run before the change, since it keeps the current question and revision to which Undo
  // returns.
  undo_.push_back({kind, entry, std::move(saved), current_, revision_});
  if (undo_.size() > UndoDepth) undo_.pop_front();
  // Numbers are never reused, so equal revisions mean equal questions. Saved at 5 and undone to 4,
  // the set takes 6 with the next change, not 5, and still counts as modified. Undoing back to the
  // saved revision makes it unmodified again.
  revision_ = nextRevision_++;
}

// After every command that may change the set: the count label and the navigator's range
// follow the count.
void TQuizEditor::settle() {
  navigatorLimit_ = count_;
  countLabel_ = texts::CountLabel + std::to_string(count_);
}

void TQuizEditor::Overwrite() {
  if (!InSet(current_)) return;  // a number typed beyond the set addresses no question
  record(UndoStep::Overwritten, current_, table_.Entry(current_));
  table_.Frage(current_) = edits_;  // the entry's melody stays
  changed_ = false;
  settle();
}

bool TQuizEditor::refusedAsFull(const char* what) const {
  if (!TableFull()) return false;
  platform::showMessage(texts::TableFullText(Capacity, what), texts::NoticeCaption, MsgIcon::Information);
  return true;
}

void TQuizEditor::Append() {
  if (refusedAsFull(texts::Appended)) return;
  // The step names the entry about to be filled, so count_ may only grow afterwards.
  record(UndoStep::Added, count_ + 1);
  table_.Put(count_ + 1, {edits_, nullptr});
  current_ = ++count_;
  changed_ = false;
  settle();
}

void TQuizEditor::Insert() {
  // The user is asked last, so no question about lost edits appears when the insertion cannot
  // happen anyway.
  if (refusedAsFull(texts::Inserted) || !CanInsert() || !leaveChangedQuestion()) return;
  // An empty set has no current question to insert before; the new one becomes entry 1.
  const int at = count_ == 0 ? 1 : current_;
  record(UndoStep::Added, at);
  // The table is not full here, so the entry that drops out at its end lies beyond the set.
  table_.Insert(at, {});
  ++count_;
  current_ = at;
  showCurrent();
  settle();
}

void TQuizEditor::Delete() {
  if (!CanDelete()) return;
  record(UndoStep::Deleted, current_, table_.Entry(current_));
  table_.Remove(current_);
  --count_;
  // Deleting question 5 of 5 makes 4 current. Deleting the only one leaves count 0 and current 1,
  // and showCurrent then empties the fields.
  current_ = std::clamp(current_, 1, std::max(count_, 1));
  showCurrent();
  settle();
}

// The question keeps its edits on the way: the fields still show it.
void TQuizEditor::MoveUp() {
  if (!CanMoveUp()) return;
  // The step keeps the upper entry of the pair, because Undo swaps step.entry with the one after
  // it. MoveDown therefore records current_ itself.
  record(UndoStep::Swapped, current_ - 1);
  table_.Swap(current_ - 1, current_);
  --current_;
  settle();
}

void TQuizEditor::MoveDown() {
  if (!CanMoveDown()) return;
  record(UndoStep::Swapped, current_);
  table_.Swap(current_, current_ + 1);
  ++current_;
  settle();
}

void TQuizEditor::Undo() {
  if (undo_.empty() || !leaveChangedQuestion()) return;
  // The step is taken off the history before it is reversed. Each case is the inverse of its
  // command and works on the table directly, so undoing records no new step.
  UndoStep step = std::move(undo_.back());
  undo_.pop_back();
  switch (step.kind) {
    case UndoStep::Overwritten:
      table_.Put(step.entry, std::move(step.saved));
      break;
    case UndoStep::Added:
      table_.Remove(step.entry);
      --count_;
      break;
    case UndoStep::Deleted:
      table_.Insert(step.entry, std::move(step.saved));
      ++count_;
      break;
    case UndoStep::Swapped:
      table_.Swap(step.entry, step.entry + 1);
      break;
  }
  // Must come before showCurrent, which fills the fields from the current entry.
  current_ = step.currentBefore;
  revision_ = step.revisionBefore;
  showCurrent();
  settle();
  note_ = texts::UndoneNote;
}

void TQuizEditor::SetMelody(int entry, const TMelody& melody) {
  // Neither recorded nor counted as a change to the set, as melodies are kept in memory and not in
  // the question file.
  if (InSet(entry)) table_.SetMelodyBlock(entry, melody);
}

// --- The set as a whole ---

void TQuizEditor::replaceSet(std::vector<TQuizFrage> records) {
  // Records beyond the capacity are dropped. Table entries after count_ are not cleared; they are
  // simply outside the set.
  count_ = static_cast<int>(std::min(records.size(), size_t(Capacity)));
  for (int k = 1; k <= count_; ++k) table_.Put(k, {std::move(records[k - 1]), nullptr});
  current_ = 1;
  showCurrent();
  // The old steps and the last match refer to entries of the former set and would hit the wrong
  // questions in the new one.
  undo_.clear();
  lastMatch_.reset();
  partlyLoaded_ = false;
  // The new set counts as modified until markSaved is called. New and Load do so; Import does not,
  // so an imported set is still offered for saving.
  revision_ = nextRevision_++;
  settle();
}

void TQuizEditor::markSaved() {
  // Modified compares both values, so the author must already be set when this is called.
  savedRevision_ = revision_;
  savedAutor_ = autor_;
}

void TQuizEditor::storeEdits() {
  if (!changed_) return;
  if (InSet(current_)) Overwrite();
  else if (!TableFull()) Append();
}

// True lets the caller replace or close the set. With Yes, the edits are stored first because Save
// writes the table and not the fields; cancelling the save dialog returns false and so stops the
// caller as well.
bool TQuizEditor::askToSave() {
  if (!changed_ && !Modified()) return true;
  switch (platform::showMessage(texts::SaveChangesText(shownName()), texts::SaveChangesCaption, MsgIcon::Question,
                                MsgButtons::YesNoCancel)) {
    case MsgResult::Yes:
      storeEdits();
      return Save();
    case MsgResult::No: return true;
    default: return false;
  }
}

bool TQuizEditor::MayClose() { return askToSave(); }

void TQuizEditor::New() {
  if (!askToSave()) return;
  replaceSet({TQuizFrage{}});
  vonHersteller_ = false;
  fileName_.clear();
  version_.clear();
  versionLabel_ = texts::VersionLabel;
  markSaved();  // an empty set holds nothing to lose
}

void TQuizEditor::Load() {
  if (!askToSave() || !Dialogs.Open) return;
  std::optional<std::string> chosen = Dialogs.Open(platform::programFolder());
  if (!chosen) return;
  // The file is read before anything is replaced, so a file that is not accepted leaves the
  // present set as it was.
  std::optional<QuestionFileContent> file = LoadQuestionFile(*chosen, Capacity);
  if (!file) {
    platform::showMessage(texts::ForeignFileText(withoutFolder(*chosen)), texts::LoadFailedCaption, MsgIcon::Error);
    return;
  }
  replaceSet(std::move(file->records));
  version_ = file->Version;
  autor_ = file->Autor;
  vonHersteller_ = file->VonHersteller;
  versionLabel_ = texts::VersionLabel + version_;
  authorLabel_ = texts::AuthorLabel + autor_;
  fileName_ = *chosen;
  markSaved();
  if (file->Angekuendigt > Capacity) {
    // Must follow replaceSet, which clears the flag. A file announcing 2500 questions fills just
    // 2000 entries, and Save then asks for a name instead of overwriting it.
    partlyLoaded_ = true;
    platform::showMessage(texts::PartlyLoadedText(withoutFolder(*chosen), file->Angekuendigt, Capacity),
                          texts::NoticeCaption, MsgIcon::Warning);
  }
}

void TQuizEditor::writeTo(const std::string& path) {
  // Name and saved state are updated only once this call has returned.
  SaveQuestionFile(path, table_.First(count_), autor_, vonHersteller_);
  fileName_ = path;
  partlyLoaded_ = false;
  markSaved();
  note_ = texts::SavedNote(withoutFolder(path));  // a save under the set's name shows no dialog
}

bool TQuizEditor::Save() {
  if (fileName_.empty() || partlyLoaded_) return SaveAs();
  writeTo(fileName_);
  return true;
}

bool TQuizEditor::SaveAs() {
  if (!Dialogs.Save) return false;
  std::optional<std::string> chosen = Dialogs.Save();
  if (!chosen) return false;
  writeTo(*chosen);
  return true;
}

void TQuizEditor::SetAuthor(const std::string& author) {
  autor_ = author;
  authorLabel_ = texts::AuthorLabel + autor_;
}

void TQuizEditor::Import() {
  if (!askToSave() || !Dialogs.OpenText) return;
  std::optional<std::string> chosen = Dialogs.OpenText();
  if (!chosen) return;
  const std::string name = withoutFolder(*chosen);
  QuestionText text;
  try {
    text = ReadQuestionText(platform::readFile(*chosen), Capacity);
  } catch (const QuestionTextError& e) {
    platform::showMessage(texts::ImportFailedText(name, platform::utf8ToWin1252(e.what())),
                          texts::ImportFailedCaption, MsgIcon::Error);
    return;
  }
  // Refused before replaceSet, so the present set survives a text without questions.
  if (text.questions.empty()) {
    platform::showMessage(texts::ImportEmptyText(name), texts::ImportFailedCaption, MsgIcon::Error);
    return;
  }
  replaceSet(std::move(text.questions));
  autor_ = text.author.value_or("");
  vonHersteller_ = text.maker.value_or(false);
  version_.clear();
  authorLabel_ = texts::AuthorLabel + autor_;
  versionLabel_ = texts::VersionLabel;
  fileName_.clear();  // a question file of its own comes with the first save
}

void TQuizEditor::Export() {
  if (!Dialogs.SaveText) return;
  std::optional<std::string> chosen = Dialogs.SaveText();
  if (!chosen) return;
  QuestionFileContent content;
  content.Version = version_;
  content.Autor = autor_;
  content.VonHersteller = vonHersteller_;
  const auto records = table_.First(count_);
  content.records.assign(records.begin(), records.end());
  content.Anzahl = count_;
  // An export leaves the file name and the saved revision alone: a modified set stays modified.
  platform::saveFile(*chosen, WriteQuestionText(content));
  note_ = texts::ExportedNote(count_, withoutFolder(*chosen));
}

// --- Search ---

std::optional<TQuizEditor::Match> TQuizEditor::Find(const std::string& text) {
  searchText_ = text;
  lastMatch_.reset();
  return search(InSet(current_) ? current_ : 1, FrageField, 0);
}

std::optional<TQuizEditor::Match> TQuizEditor::FindNext() {
  if (lastMatch_ && lastMatch_->question == current_)
    return search(current_, lastMatch_->field, lastFoldedStart_ + 1);
  return search(InSet(current_) ? current_ : 1, FrageField, 0);
}

// Field by field from (question, field, folded position) on; the last visit goes back to the
// start field for what lies before that position.
std::optional<TQuizEditor::Match> TQuizEditor::search(int question, int field, size_t foldedFrom) {
  const std::string needle = FoldForSearch(searchText_).text;
  if (needle.empty()) return std::nullopt;
  const int total = count_ * 4;
  // Fields are numbered through the whole set: question 3, field 1 is (3 - 1) * 4 + 1 = 9. With 5
  // questions, 12 steps on is 21 % 20 = 1, which is question 1, field 1.
  const int start = (question - 1) * 4 + field;
  for (int k = 0; total > 0 && k <= total; ++k) {
    const int q = (start + k) % total / 4 + 1, f = (start + k) % 4;
    const FoldedText hay = FoldForSearch(FieldOf(table_.Frage(q), f));
    std::optional<FoldedMatch> m = FindFolded(hay, needle, k == 0 ? foldedFrom : 0);
    // On the last visit a match at or after the starting position is skipped. One before it
    // counts, so FindNext comes back to a sole match.
    if (!m || (k == total && m->foldedStart >= foldedFrom)) continue;
    Navigate(q);
    if (current_ != q) return std::nullopt;  // the user stays with the changed question
    if (start + k >= total) note_ = texts::WrappedNote;
    lastMatch_ = Match{q, f, m->span.start, m->span.length};
    lastFoldedStart_ = m->foldedStart;
    return lastMatch_;
  }
  note_ = texts::NotFoundNote(searchText_);
  return std::nullopt;
}

}  // namespace ratefix
