/*
 * Writes and reads question files. Saving assembles the whole text in memory, scrambling all but
 * the first two lines, and hands it over in one call. Both readers walk the lines strictly in
 * order through a LineReader and share parseCount and readRecord; one returns a single file with
 * its header data, the other adds the records of a file to a growing pool. EncodeText and
 * DecodeText throw until InitCoding has run.
 */
#include "ratefix/questions/question_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "ratefix/questions/coding.h"
#include "ratefix/questions/line_reader.h"

namespace ratefix {

namespace {

// Line 4: a decimal number and nothing else (an optional minus, digits, within 32 bits).
int parseCount(const std::string& text, const std::string& path) {
  // An empty text or a lone minus leaves no digit and fails. At most ten digits are taken, so
  // value cannot overflow before the 32-bit check below; leading zeros count towards the ten.
  size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
  bool ok = i < text.size() && text.size() - i <= 10;
  long long value = 0;
  for (size_t k = i; ok && k < text.size(); ++k) {
    if (text[k] < '0' || text[k] > '9') ok = false;
    else value = value * 10 + (text[k] - '0');
  }
  // The sign goes on before the range check, so that -2147483648 is still accepted.
  if (i) value = -value;
  if (!ok || value > INT32_MAX || value < INT32_MIN)
    throw platform::AppError(platform::integerConversionText(text) + " (Quizdatei \"" + path +
                             "\", Zeile 4)");
  return int(value);
}

TQuizFrage readRecord(LineReader& in) {
  // Braced initialisers are evaluated left to right, so the four calls take the lines in file
  // order. Past the end of the data each line reads empty, so a file shorter than announced yields
  // blank records, not an error.
  TQuizFrage q{in.next(), in.next(), in.next(), in.next()};
  for (std::string* text : {&q.Frage, &q.Richtig, &q.Falsch1, &q.Falsch2}) DecodeInPlace(*text);
  return q;
}

bool existsAsFile(const std::string& path) {
  if (path.empty()) return false;
  try {
    return platform::fileExists(path);
  } catch (const platform::AppError&) {
    return false;  // a drive letter names nothing here: as good as missing
  }
}

}  // namespace

std::string TodayShortDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::ostringstream out;
  try {
    out.imbue(std::locale(""));
  } catch (const std::runtime_error&) {
    // an unknown locale in the environment: the classic form will do
  }
  out << std::put_time(&local, "%x");
  return platform::utf8ToWin1252(out.str());
}

std::string GermanShortDate(std::time_t t) {
  std::tm day{};
  // UTC keeps the result independent of the machine's time zone. tm_mon counts from 0 and tm_year
  // from 1900, hence the additions below.
  gmtime_r(&t, &day);
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", day.tm_mday, day.tm_mon + 1,
                day.tm_year + 1900);
  return text;
}

void SaveQuestionFile(const std::string& path, std::span<const TQuizFrage> records,
                      const std::string& author, bool vonHersteller) {
  SaveQuestionFileDated(path, records, author, vonHersteller, TodayShortDate());
}

void SaveQuestionFileDated(const std::string& path, std::span<const TQuizFrage> records,
                           const std::string& author, bool vonHersteller, const std::string& date) {
  std::string out;
  auto plain = [&](const std::string& line) { out += line + "\r\n"; };
  // Encoding turns a CR or LF inside a text into a scrambled blank, so no question can break the
  // line structure.
  auto scrambled = [&](const std::string& text) { plain(EncodeText(text)); };
  plain(kQuestionFileLine1);
  plain(kQuestionFileLine2);
  scrambled(kRecognitionText);
  scrambled(std::to_string(records.size()));
  scrambled(date);
  scrambled(author);
  scrambled(vonHersteller ? kMakerMark : kUserMark);
  for (const TQuizFrage& q : records) {
    scrambled(q.Frage);
    scrambled(q.Richtig);
    scrambled(q.Falsch1);
    scrambled(q.Falsch2);
  }
  platform::saveFile(path, out);
}

std::optional<QuestionFileContent> LoadQuestionFile(const std::string& path, size_t capacity) {
  std::string data = platform::readFile(path);
  LineReader in(data);
  in.next();
  in.next();
  if (DecodeText(in.next()) != kRecognitionText) return std::nullopt;
  QuestionFileContent content;
  int announced = parseCount(DecodeText(in.next()), path);
  content.Version = DecodeText(in.next());
  content.Autor = DecodeText(in.next());
  content.VonHersteller = DecodeText(in.next()) == kMakerMark;
  // A negative count becomes 0 before the cast to size_t, which would otherwise make it huge. With
  // 2500 announced and a capacity of 2000, n is 2000.
  size_t n = std::min(size_t(std::max(announced, 0)), capacity);
  content.records.reserve(n);
  for (size_t k = 0; k < n; ++k) content.records.push_back(readRecord(in));
  content.Anzahl = int(n);
  content.Angekuendigt = announced;
  return content;
}

void AppendQuestionFile(const std::string& path, std::vector<TQuizFrage>& target,
                        size_t capacity) {
  if (!existsAsFile(path)) {
    platform::showMessage("Die Quizdatei \"" + path + "\" kann nicht gefunden werden!\r" +
                              "Aktualisieren Sie bitte die Liste der verwendeten Fragen "
                              "(Men\xFCpunkt \"Verwendete Fragen\" im Men\xFC \"Extras\").",
                          "Fehler beim Laden!", platform::MsgIcon::Error);
    return;
  }
  std::string data = platform::readFile(path);
  LineReader in(data);
  for (int i = 0; i < 3; ++i) in.next();
  int announced = parseCount(DecodeText(in.next()), path);
  for (int i = 0; i < 3; ++i) in.next();
  // Room for what the file announces (within the capacity) at once, growing as a vector does.
  const size_t room = capacity - std::min(capacity, target.size());
  const size_t need = target.size() + std::min(size_t(std::max(announced, 0)), room);
  // Reserving only the exact need would reallocate for nearly every file appended. With 4000
  // records in a full vector of 4000 and 100 announced, need is 4100 but 8000 are reserved.
  if (need > target.capacity()) target.reserve(std::max(need, std::min(capacity, 2 * target.capacity())));
  for (int k = 0; k < announced && target.size() < capacity; ++k)
    target.push_back(readRecord(in));
}

}  // namespace ratefix
