/*
 * Converts questions between the UTF-8 text form and Windows-1252 records. Reading takes one line
 * at a time; a count of the lines already read in the current block decides which key must come
 * next, and the first line that does not fit ends the read with a QuestionTextError. Writing puts
 * out the same keys in the same order. Both directions ask needsQuotes, so the quotes the writer
 * adds are the ones the reader takes off.
 */
#include "ratefix/questions/question_text.h"

#include <array>

#include "platform/core/text.h"

namespace ratefix {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool inQuotes(std::string_view s) { return s.size() >= 2 && s.front() == '"' && s.back() == '"'; }

// What only quotes can keep: outer blanks, or quotes that would be taken off.
bool needsQuotes(std::string_view s) {
  return !s.empty() && (isBlank(s.front()) || isBlank(s.back()) || inQuotes(s));
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view unquote(std::string_view value) {
  // `" 42 "` loses its quotes because the text inside begins with a blank; `"Faust"` keeps them,
  // since the inner Faust would not have needed quotes.
  if (!inQuotes(value)) return value;
  std::string_view inner = value.substr(1, value.size() - 2);
  return needsQuotes(inner) ? inner : value;
}

[[noreturn]] void fail(size_t line, const std::string& what) { throw QuestionTextError(line, what); }

// The value after "Key:" when the line starts with it.
std::optional<std::string_view> valueOf(std::string_view line, std::string_view key) {
  // The size test comes first, as it keeps line[key.size()] in range. The line is not trimmed
  // beforehand, so an indented key or a blank before the colon is no match.
  if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':')
    return std::nullopt;
  return unquote(trim(line.substr(key.size() + 1)));
}

std::string toText(std::string_view utf8, size_t line) {
  if (!platform::fitsWin1252(utf8))
    fail(line, "der Text enthält Zeichen, die Windows-1252 nicht darstellen kann");
  std::string text = platform::utf8ToWin1252(utf8);
  // Unsigned, so that bytes from 128 up, such as umlauts, do not turn negative and get refused. A
  // tab inside a text is refused too.
  for (unsigned char c : text)
    if (c < 32) fail(line, "der Text enthält ein Steuerzeichen");
  return text;
}

constexpr std::array<std::string_view, 4> kBlockKeys = {"Frage", "Richtig", "Falsch", "Falsch"};

}  // namespace

QuestionTextError::QuestionTextError(size_t line, const std::string& what)
    : std::runtime_error("Zeile " + std::to_string(line) + ": " + what), line_(line) {}

QuestionText ReadQuestionText(std::string_view utf8, size_t capacity) {
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  QuestionText src;
  size_t inBlock = 0;  // lines of the current question read so far
  size_t blockStart = 0;
  size_t lineNo = 0;
  // An open block forces one more pass after the last line; that pass sees an empty line and
  // reports the missing key.
  while (!utf8.empty() || inBlock) {
    size_t nl = utf8.find('\n');
    std::string_view line = utf8.substr(0, nl);
    utf8.remove_prefix(nl == std::string_view::npos ? utf8.size() : nl + 1);
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    bool atEnd = utf8.empty() && nl == std::string_view::npos;

    // Skipped before the blank-line test, so a comment may stand between the lines of one
    // question.
    if (!line.empty() && line.front() == '#') continue;
    if (trim(line).empty()) {
      if (inBlock)
        fail(blockStart, "die Frage ist unvollständig (es fehlt \"" +
                             std::string(kBlockKeys[inBlock]) + ":\")");
      if (atEnd) break;
      continue;
    }
    if (inBlock == 0) {
      if (auto v = valueOf(line, "Autor")) {
        if (!src.questions.empty()) fail(lineNo, "\"Autor:\" gehört vor die erste Frage");
        src.author = toText(*v, lineNo);
        continue;
      }
      if (auto v = valueOf(line, "Hersteller")) {
        if (!src.questions.empty()) fail(lineNo, "\"Hersteller:\" gehört vor die erste Frage");
        if (*v != "ja" && *v != "nein") fail(lineNo, "\"Hersteller:\" erwartet ja oder nein");
        src.maker = *v == "ja";
        continue;
      }
    }
    auto v = valueOf(line, kBlockKeys[inBlock]);
    if (!v)
      fail(lineNo, "erwartet wird \"" + std::string(kBlockKeys[inBlock]) + ":\"");
    std::string text = toText(*v, lineNo);
    if (inBlock == 0) {
      if (src.questions.size() >= capacity)
        fail(lineNo, "mehr als " + std::to_string(capacity) + " Fragen sind nicht möglich");
      src.questions.emplace_back();
      blockStart = lineNo;
    }
    TQuizFrage& q = src.questions.back();
    // Same order as kBlockKeys; the two Falsch lines differ only by their position.
    std::string* fields[] = {&q.Frage, &q.Richtig, &q.Falsch1, &q.Falsch2};
    *fields[inBlock] = std::move(text);
    inBlock = (inBlock + 1) % 4;
  }
  return src;
}

std::string WriteQuestionText(const QuestionFileContent& file) {
  auto u = [](const std::string& t) { return platform::win1252ToUtf8(t); };
  std::string out;
  auto field = [&](const char* key, const std::string& text) {
    out += key;
    // valueOf reads a bare "Key:" back as an empty text.
    if (text.empty()) out += ":\n";
    else if (needsQuotes(text)) out += ": \"" + u(text) + "\"\n";
    else out += ": " + u(text) + "\n";
  };
  out += "# Version: " + u(file.Version) + "\n";
  out += "# Anzahl: " + std::to_string(file.records.size()) + "\n";
  field("Autor", file.Autor);
  out += std::string("Hersteller: ") + (file.VonHersteller ? "ja" : "nein") + "\n";
  for (const TQuizFrage& q : file.records) {
    out += "\n";
    field("Frage", q.Frage);
    field("Richtig", q.Richtig);
    field("Falsch", q.Falsch1);
    field("Falsch", q.Falsch2);
  }
  return out;
}

}  // namespace ratefix
