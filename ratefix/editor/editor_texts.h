/*
 * Supplies the German wording for the quiz editor's title, dialogs and status notes, as constants
 * where the text is fixed and as functions where names or counts are spliced in. Letters outside
 * ASCII are byte escapes, so the strings stay Windows-1252 whatever encoding the compiler assumes.
 * A literal is split after an escape when the next letter is a hex digit, as in "\xFC"
 * "bernommen", since the escape would otherwise swallow it.
 */
#pragma once
// The quiz editor's own texts (Windows-1252).
#include <string>

namespace ratefix::editor_texts {

// Opens the bracket that CaptionEnd closes, so the two must change together.
inline constexpr const char* CaptionStart = "Ratefix - Editor f\xFCr Fragen    [";
inline constexpr const char* CaptionEnd = "]";

inline constexpr const char* CountLabel = "Anzahl der Fragen: ";
inline constexpr const char* AuthorLabel = "Autor: ";
inline constexpr const char* VersionLabel = "Version: ";

inline constexpr const char* ChangedQuestionCaption = "Abfrage";
inline constexpr const char* ChangedQuestionText =
    "Die Frage wurde ge\xE4ndert!\rWenn Sie jetzt zu einer anderen Frage wechseln,\r"
    "wird sie nicht \xFC" "bernommen! Sind Sie sicher?";

inline constexpr const char* HelpTopic = "editor";

// Asked before unsaved work would be left behind.
inline constexpr const char* SaveChangesCaption = "Abfrage";
// In the dative, to fit after "an" in SaveChangesText.
inline constexpr const char* UnnamedSet = "der neuen Quizdatei";
inline std::string SaveChangesText(const std::string& shownName) {
  return "Die \xC4nderungen an " + shownName + " speichern?";
}

inline constexpr const char* NoticeCaption = "Hinweis";
// Starts with its own line break, so it is appended straight after a finished sentence.
inline constexpr const char* SetUnchanged = "\rDie ge\xF6" "ffneten Fragen bleiben unver\xE4ndert.";
inline constexpr const char* LoadFailedCaption = "Fehler beim Laden!";
inline std::string ForeignFileText(const std::string& name) {
  return "Die Datei \"" + name + "\" ist keine Quizdatei von Ratefix." + SetUnchanged;
}
// Worded for announced above capacity: with 150 and 100 it says the file holds 150 questions and
// the first 100 are loaded.
inline std::string PartlyLoadedText(const std::string& name, int announced, int capacity) {
  const std::string c = std::to_string(capacity);
  return "Die Quizdatei \"" + name + "\" enth\xE4lt " + std::to_string(announced) +
         " Fragen; der Editor fasst nur " + c + ".\rGeladen sind die ersten " + c +
         ". Speichern Sie sie unter einem neuen Namen, damit die \xFC" "brigen in der Datei bleiben.";
}
// `what`: "angeh\xE4ngt" or "eingef\xFCgt".
inline std::string TableFullText(int capacity, const char* what) {
  // The word lands between "nicht" and the full stop, so it must be a participle like Appended or
  // Inserted.
  return "Die Quizdatei hat schon " + std::to_string(capacity) +
         " Fragen; mehr fasst der Editor nicht.\rDie Frage wurde nicht " + what + ".";
}
inline constexpr const char* Appended = "angeh\xE4ngt";
inline constexpr const char* Inserted = "eingef\xFCgt";
inline constexpr const char* ImportFailedCaption = "Fehler beim Importieren";
// fault gets a line of its own and needs no trailing break, because SetUnchanged brings one.
inline std::string ImportFailedText(const std::string& name, const std::string& fault) {
  return "Die Textdatei \"" + name + "\" kann nicht \xFC" "bernommen werden:\r" + fault + SetUnchanged;
}
inline std::string ImportEmptyText(const std::string& name) {
  return "Die Textdatei \"" + name + "\" enth\xE4lt keine Fragen." + SetUnchanged;
}

// Notes in the status bar.
inline std::string NotFoundNote(const std::string& text) { return "Nicht gefunden: \"" + text + "\""; }
inline constexpr const char* WrappedNote = "Suche am Anfang fortgesetzt";
inline std::string ExportedNote(int count, const std::string& name) {
  // Only 1 takes the singular; 0 gives "0 Fragen".
  return std::to_string(count) + (count == 1 ? " Frage" : " Fragen") + " als Text gespeichert: " + name;
}
inline std::string TableFullNote(int capacity) {
  // Unlike TableFullText, this stays on one line, without \r, to suit the status bar.
  return "Die Quizdatei ist voll: mehr als " + std::to_string(capacity) + " Fragen fasst der Editor nicht.";
}
inline std::string SavedNote(const std::string& name) { return "Gespeichert: " + name; }
inline constexpr const char* UndoneNote = "R\xFC" "ckg\xE4ngig gemacht";

}  // namespace ratefix::editor_texts
