#pragma once
// Question files (.lmq): two plain header lines, five scrambled header lines, four scrambled
// lines per question, every line ending in CR LF. The scrambler must be initialised first.
#include <cstddef>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ratefix/questions/quiz_frage.h"

namespace ratefix {

inline constexpr size_t kEditorCapacity = 2000;
inline constexpr size_t kPoolCapacity = 10000;

inline constexpr const char* kQuestionFileLine1 = "Quizfragen f\xFCr das Programm Ratefix";
inline constexpr const char* kQuestionFileLine2 = "Bitte nicht manuell \xE4ndern!";
inline constexpr const char* kRecognitionText = "Erkennung: Lumo-Ratemax 1.0";
inline constexpr const char* kMakerMark = "Hergestellt von Lumo";
inline constexpr const char* kUserMark = "Hergestellt von User";

struct QuestionFileContent {
  int Anzahl = 0;  // number of records read, never more than the reader's capacity
  int Angekuendigt = 0;  // the count line 4 announces, which may exceed Anzahl
  std::string Version;
  std::string Autor;
  bool VonHersteller = false;
  std::vector<TQuizFrage> records;
};

// Writes the whole file with platform::saveFile (through links, keeping hard links; a failed
// save keeps the old file). Line 5 is always today's date. Raises platform::AppError.
void SaveQuestionFile(const std::string& path, std::span<const TQuizFrage> records,
                      const std::string& author, bool vonHersteller);

// The same with `date` in line 5 instead of today, for builds that must give the same bytes on
// any day.
void SaveQuestionFileDated(const std::string& path, std::span<const TQuizFrage> records,
                           const std::string& author, bool vonHersteller, const std::string& date);

// The editor's reader. nullopt (and no message) when the recognition line is not ours. A file
// announcing more than `capacity` questions gives the first `capacity` of them. Raises
// platform::AppError when the file cannot be read or line 4 is no number.
std::optional<QuestionFileContent> LoadQuestionFile(const std::string& path,
                                                    size_t capacity = kEditorCapacity);

// The game's reader: appends the file's questions to `target` without looking at the
// recognition line, never letting `target` grow beyond `capacity`. A missing file shows the
// message "Fehler beim Laden!" and leaves `target` alone.
void AppendQuestionFile(const std::string& path, std::vector<TQuizFrage>& target,
                        size_t capacity = kPoolCapacity);

// Today in the user's short-date form, as line 5 holds it.
std::string TodayShortDate();

// The day of `t` (UTC) as a German locale's short date writes it: "18.12.2026".
std::string GermanShortDate(std::time_t t);

}  // namespace ratefix
