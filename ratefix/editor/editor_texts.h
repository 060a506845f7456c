#pragma once
// The quiz editor's own texts (Windows-1252).
namespace ratefix::editor_texts {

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

}  // namespace ratefix::editor_texts
