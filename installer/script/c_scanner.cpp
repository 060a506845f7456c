#include "installer/script/c_scanner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>

#include "platform/core/errors.h"

namespace script {
namespace {

std::vector<TToken> g_tokens;
TToken* g_cursor = nullptr;

// Checked in this order where a separator follows a word.
constexpr std::array<std::string_view, 14> kKeywords = {
    "IF", "DO", "FOR", "WHILE", "ELSE", "TRUE", "FALSE",
    "INT", "BOOL", "VOID", "STRING", "RETURN", "TYPEDEF", "STRUCT"};

struct FixedText {
  std::string_view text;
  int32_t kind;
};

// Token texts that have a kind of their own (case-sensitive), by length.
constexpr std::array<FixedText, 17> kSingleCharTexts = {{
    {"(", tkLParen}, {")", tkRParen},    {"{", tkLBrace},     {"}", tkRBrace},   {",", tkComma},
    {";", tkSemicolon}, {"+", tkPlus},   {"-", tkMinus},      {"*", tkStar},     {"/", tkSlash},
    {"<", tkLess},   {">", tkGreater},   {"=", tkAssign},     {"!", tkNot},      {"%", tkPercent},
    {"[", tkLBracket}, {"]", tkRBracket},
}};
constexpr std::array<FixedText, 16> kTwoCharTexts = {{
    {"!=", tkNotEqual}, {"==", tkEqual},     {"&&", tkAnd},       {"||", tkOr},
    {"IF", tkIf},       {"<=", tkLessEqual}, {">=", tkGreaterEqual}, {"++", tkIncrement},
    {"+=", tkAddAssign}, {"--", tkDecrement}, {"-=", tkSubAssign}, {"*=", tkMulAssign},
    {"/=", tkDivAssign}, {"%=", tkModAssign}, {"[]", tkBrackets},  {"DO", tkDo},
}};
constexpr std::array<FixedText, 10> kWordTexts = {{
    {"WHILE", tkWhile}, {"FOR", tkFor},   {"RETURN", tkReturn}, {"ELSE", tkElse},
    {"INT", tkIntType}, {"BOOL", tkBoolType}, {"STRING", tkStringType}, {"VOID", tkVoidType},
    {"TRUE", tkTrue},   {"FALSE", tkFalse},
}};

constexpr std::array<int32_t, 256> kSingleCharKinds = [] {
  std::array<int32_t, 256> table{};
  for (const FixedText& f : kSingleCharTexts) table[static_cast<unsigned char>(f.text[0])] = f.kind;
  return table;
}();

int32_t fixedTextKind(std::string_view s) {
  if (s.size() == 1) return kSingleCharKinds[static_cast<unsigned char>(s[0])];
  if (s.size() == 2) {
    for (const FixedText& f : kTwoCharTexts)
      if (f.text == s) return f.kind;
    return tkUnclassified;
  }
  if (s.size() > 6 || s[0] < 'A' || s[0] > 'Z') return tkUnclassified;
  for (const FixedText& f : kWordTexts)
    if (f.text == s) return f.kind;
  return tkUnclassified;
}

// First and second text of the two-character operators that are glued together.
constexpr std::array<std::pair<char, char>, 12> kGluedPairs = {{
    {'=', '='}, {'!', '='}, {'>', '='}, {'<', '='}, {'+', '='}, {'-', '='},
    {'*', '='}, {'/', '='}, {'%', '='}, {'+', '+'}, {'-', '-'}, {'[', ']'},
}};

// For each character, 1 + its position in kOperatorChars, or 0 when it is none of them.
constexpr std::array<uint8_t, 256> kOperatorPlace = [] {
  std::array<uint8_t, 256> table{};
  for (size_t i = 0; i < kOperatorChars.size(); ++i)
    table[static_cast<unsigned char>(kOperatorChars[i])] = uint8_t(i + 1);
  return table;
}();

bool isOperatorChar(char c) { return kOperatorPlace[static_cast<unsigned char>(c)] != 0; }

// Characters that only ever join the word they are in: no quote, operator character or space.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) table[size_t(c)] = c != '"' && c != ' ' && kOperatorPlace[size_t(c)] == 0;
  return table;
}();
bool isSeparator(char c) { return c == ' ' || isOperatorChar(c); }
bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view stripBlanks(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Letters a keyword starts with, upper or lower case.
constexpr std::array<bool, 256> kKeywordStart = [] {
  std::array<bool, 256> table{};
  for (std::string_view kw : kKeywords) {
    table[static_cast<unsigned char>(kw[0])] = true;
    table[static_cast<unsigned char>(kw[0] - 'A' + 'a')] = true;
  }
  return table;
}();

std::string_view matchKeyword(std::string_view word) {
  if (word.size() < 2 || word.size() > 7 || !kKeywordStart[static_cast<unsigned char>(word[0])]) return {};
  for (std::string_view kw : kKeywords) {
    if (kw.size() != word.size()) continue;
    bool same = true;
    for (size_t i = 0; i < kw.size() && same; ++i) same = asciiUpper(word[i]) == kw[i];
    if (same) return kw;
  }
  return {};
}

// The fixed texts every scan's store starts with: the operator characters, the glued pairs, the
// keywords and every character once (for character codes).
constexpr std::string_view kGluedTexts = "==!=>=<=+=-=*=/=%=++--[]";
const std::string& fixedTexts() {
  static const std::string texts = [] {
    std::string t(kOperatorChars);
    t += kGluedTexts;
    for (std::string_view kw : kKeywords) t += kw;
    for (int c = 0; c < 256; ++c) t += char(c);
    return t;
  }();
  return texts;
}
// Where the keyword's text starts in the fixed texts.
size_t keywordStart(std::string_view kw) {
  static const std::array<size_t, kKeywords.size()> starts = [] {
    std::array<size_t, kKeywords.size()> at{};
    size_t next = kOperatorChars.size() + kGluedTexts.size();
    for (size_t i = 0; i < kKeywords.size(); ++i) {
      at[i] = next;
      next += kKeywords[i].size();
    }
    return at;
  }();
  for (size_t i = 0; i < kKeywords.size(); ++i)
    if (kKeywords[i].data() == kw.data()) return starts[i];
  return 0;
}
size_t charCodeStart() { return fixedTexts().size() - 256; }

// The texts of the current list: the fixed texts, then those of identifiers, numbers and literals.
std::string g_store;

std::string_view storeText(uint32_t start, uint8_t length) { return {g_store.data() + start, length}; }
std::string_view textOf(const TToken& t) { return storeText(t.TextStart, t.TextLength); }

size_t gluedText(char a, char b);

class LineCutter {
 public:
  explicit LineCutter(std::vector<TToken>& out) : out_(out) {}

  void cut(std::string_view line, int32_t lineNo) {
    line_ = lineNo;
    buildWorkingText(line);
    // The accumulator is always work_[acc, i]: characters are added in order and it is only
    // ever cleared as a whole.
    size_t acc = 0;
    bool inString = false;
    const size_t len = work_.size();
    const char* w = work_.data();
    for (size_t i = 0; i < len; ++i) {
      const char c = w[i];
      if (inString) {
        // Nothing but the closing quote matters inside a literal; without one the literal is
        // dropped with the rest of its line.
        const void* quote = std::memchr(w + i, '"', len - i);
        if (!quote) return;
        i = size_t(static_cast<const char*>(quote) - w);
        inString = false;
        emit(std::string_view(w + acc, i + 1 - acc), static_cast<int32_t>(i));
        acc = i + 1;
        continue;
      }
      if (kPlain[static_cast<unsigned char>(c)]) {
        // Inside a run of word characters nothing happens; a keyword is looked for at its end.
        while (i + 1 < len && kPlain[static_cast<unsigned char>(w[i + 1])]) ++i;
        if (i + 1 < len && isSeparator(w[i + 1])) keyword(acc, i);
        continue;
      }
      const auto p = static_cast<int32_t>(i + 1);
      if (c == '"') {
        inString = true;
        continue;
      }
      if (i == acc && c == '/' && i + 1 < len && w[i + 1] == '/') return;  // the rest is a comment
      if (isOperatorChar(c)) {
        emit(std::string_view(w + acc, i - acc), p);
        emit(std::string_view(w + i, 1), p);
        acc = i + 1;
      }
      if (acc <= i && c == ' ') {
        emit(std::string_view(w + acc, i - acc), p);
        acc = i + 1;
      }
      if (acc <= i && i + 1 < len && isSeparator(w[i + 1])) keyword(acc, i);
    }
    // Only an unterminated string literal can remain; it is dropped with the rest of its line.
  }

 private:
  // The accumulator work_[acc, i], followed by a separator: emitted as a keyword if it is one.
  void keyword(size_t& acc, size_t i) {
    std::string_view kw = matchKeyword(std::string_view(work_.data() + acc, i + 1 - acc));
    if (kw.empty()) return;
    emitStored(keywordStart(kw), kw.size(), static_cast<int32_t>(i + 2 - kw.size()));
    acc = i + 1;
  }

  // The line without surrounding blanks, runs of spaces reduced to one, plus one space.
  void buildWorkingText(std::string_view line) {
    std::string_view t = stripBlanks(line);
    work_.resize(t.size() + 1);
    char* w = work_.data();
    size_t n = 0;
    for (char c : t)
      if (!(c == ' ' && n > 0 && w[n - 1] == ' ')) w[n++] = c;
    w[n++] = ' ';
    work_.resize(n);
  }

  void emit(std::string_view text, int32_t column) {
    if (text.empty()) return;
    if (isBlank(text.front()) || isBlank(text.back())) {
      text = stripBlanks(text);
      if (text.empty()) return;
    }
    if (text.size() == 1 && isOperatorChar(text[0])) {
      emitStored(size_t(kOperatorPlace[static_cast<unsigned char>(text[0])] - 1), 1, column);
      return;
    }
    text = text.substr(0, kMaxTokenText);
    const size_t start = g_store.size();
    g_store.append(text);
    emitStored(start, text.size(), column);
  }
  // Appends a token, or joins it to the one before when the two form a two-character operator.
  // Pairs are taken from left to right and a joined token joins nothing more, over the whole
  // list (line ends do not matter).
  void emitStored(size_t start, size_t length, int32_t column) {
    if (length == 1 && mayJoin_) {
      TToken& last = out_.back();
      if (const size_t joined = gluedText(g_store[last.TextStart], g_store[start])) {
        last.TextStart = static_cast<uint32_t>(joined);
        last.TextLength = 2;
        mayJoin_ = false;
        return;
      }
    }
    TToken t;
    t.TextStart = static_cast<uint32_t>(start);
    t.TextLength = static_cast<uint8_t>(length);
    t.Line = line_;
    t.Column = column;
    out_.push_back(t);
    mayJoin_ = length == 1;
  }

  std::vector<TToken>& out_;
  std::string work_;
  int32_t line_ = 0;
  bool mayJoin_ = false;  // the last token is one character and was not joined
};

// The store offset of the text of the two-character operator that characters a and b form, or 0.
size_t gluedText(char a, char b) {
  for (size_t i = 0; i < kGluedPairs.size(); ++i)
    if (a == kGluedPairs[i].first && b == kGluedPairs[i].second) return kOperatorChars.size() + 2 * i;
  return 0;
}

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!isDigit(c)) return false;
  return true;
}

bool allHexDigits(std::string_view s) {
  for (char c : s)
    if (hexValue(c) < 0) return false;
  return true;
}

void classify(TToken& t) {
  const std::string_view s = textOf(t);
  t.Kind = tkEnd;
  if (s.empty()) return;  // emitting never makes one: only the end token is empty
  int32_t kind = fixedTextKind(s);
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') kind = tkStringLiteral;
  if (s.front() == '#') kind = tkCharCode;
  if (allDigits(s)) kind = tkNumber;
  if (s.front() == '$' && allHexDigits(s.substr(1))) {
    // Read as hexadecimal, reduced to 32-bit two's complement.
    uint32_t value = 0;
    for (size_t i = 1; i < s.size(); ++i) value = value * 16u + uint32_t(hexValue(s[i]));
    kind = tkNumber;
    const std::string decimal = std::to_string(static_cast<int32_t>(value));
    t.TextStart = static_cast<uint32_t>(g_store.size());
    t.TextLength = static_cast<uint8_t>(decimal.size());
    g_store += decimal;
  }
  t.Kind = static_cast<uint8_t>(kind);
}

// The integer after "#": decimal, or hexadecimal after "$", within the 32-bit range.
bool readCharCode(std::string_view rest, uint32_t& value) {
  value = 0;
  if (!rest.empty() && rest.front() == '$') {
    rest.remove_prefix(1);
    if (rest.empty() || !allHexDigits(rest)) return false;
    for (char c : rest) {
      if (value > 0x0FFFFFFFu) return false;
      value = value * 16u + uint32_t(hexValue(c));
    }
    return true;
  }
  if (!allDigits(rest)) return false;
  uint64_t decimal = 0;
  for (char c : rest) {
    decimal = decimal * 10u + uint64_t(c - '0');
    if (decimal > 0x7FFFFFFFu) return false;
  }
  value = static_cast<uint32_t>(decimal);
  return true;
}

// Classifies every token, then fixes literals and identifiers (which look at the next token's
// kind), in one pass.
void finish(std::vector<TToken>& tokens) {
  if (!tokens.empty()) classify(tokens[0]);
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (i + 1 < tokens.size()) classify(tokens[i + 1]);
    TToken& t = tokens[i];
    if (t.Kind == tkStringLiteral) {
      // Without its quotes.
      if (t.TextLength >= 2) {
        ++t.TextStart;
        t.TextLength = static_cast<uint8_t>(t.TextLength - 2);
      } else {
        t.TextLength = 0;
      }
    } else if (t.Kind == tkCharCode) {
      uint32_t value = 0;
      const std::string_view text = textOf(t);
      if (!readCharCode(text.substr(1), value))
        throw ScanError("'" + std::string(text) + "' ist kein g\xFCltiger Zeichencode\rZeile: " +
                            std::to_string(t.Line) + ", Spalte: " + std::to_string(t.Column),
                        t.Line, t.Column, static_cast<int32_t>(text.size()));
      t.TextStart = static_cast<uint32_t>(charCodeStart() + (value & 0xFFu));
      t.TextLength = 1;
      t.Kind = tkStringLiteral;
    } else if (t.Kind == tkUnclassified) {
      const bool call = i + 1 < tokens.size() && tokens[i + 1].Kind == tkLParen;
      t.Kind = call ? tkFunctionName : tkIdentifier;
    }
  }
}

// Calls f(line) for each line of a script text split at CR LF, LF or CR; a line break at the
// very end starts no further line.
template <typename F>
void forEachLine(std::string_view text, F f) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    f(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) f(text.substr(start));
}

template <typename Lines>
void scan(size_t bytes, Lines eachLine) {
  g_tokens = std::vector<TToken>();
  g_store = std::string();
  g_cursor = nullptr;
  g_store.reserve(fixedTexts().size() + bytes + bytes / 4);  // only what is used is touched
  g_store = fixedTexts();

  std::vector<TToken> tokens;
  tokens.reserve(bytes / 2 + 16);
  LineCutter cutter(tokens);
  int32_t lineNo = 0;
  eachLine([&](std::string_view line) { cutter.cut(line, ++lineNo); });

  tokens.emplace_back();  // the end token: empty text, line and column 0
  try {
    finish(tokens);
  } catch (...) {
    g_store = std::string();
    throw;
  }
  g_tokens = std::move(tokens);
}

}  // namespace

void ScanScript(const std::vector<std::string>& lines) {
  size_t bytes = 0;
  for (const std::string& l : lines) bytes += l.size() + 1;
  scan(bytes, [&](auto cut) {
    for (const std::string& l : lines) cut(l);
  });
}

void ScanScriptText(std::string_view text) {
  scan(text.size(), [&](auto cut) { forEachLine(text, cut); });
}

void ReleaseTokens() {
  g_tokens = std::vector<TToken>();
  g_store = std::string();
  g_cursor = nullptr;
}

std::vector<std::string> SplitScriptLines(std::string_view text) {
  std::vector<std::string> lines;
  forEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

int32_t SourceColumn(std::string_view line, int32_t column) {
  // Walk the line as the working text is built, counting working positions.
  size_t b = 0, e = line.size();
  while (b < e && isBlank(line[b])) ++b;
  while (e > b && isBlank(line[e - 1])) --e;
  int32_t working = 0;
  for (size_t i = b; i < e; ++i) {
    if (line[i] == ' ' && i > b && line[i - 1] == ' ') continue;
    if (++working == column) return static_cast<int32_t>(i + 1);
  }
  return static_cast<int32_t>(e + 1);  // the added space at the end of the working text
}

std::string_view TToken::Text() const { return textOf(*this); }

std::string_view TokenTexts() { return g_store; }

TToken* FirstToken() { return g_tokens.empty() ? nullptr : &g_tokens.front(); }
const std::vector<TToken>& Tokens() { return g_tokens; }

TToken* CurrentToken() { return g_cursor; }
void SetCurrentToken(TToken* token) { g_cursor = token; }

TToken* NextToken() {
  TToken* t = g_cursor;
  if (t && t->Next()) g_cursor = t->Next();
  return t;
}

int32_t NextKind() {
  TToken* t = NextToken();
  return t ? t->Kind : tkEnd;
}

int32_t TokenIndex(const TToken* token) {
  if (!token || g_tokens.empty()) return -1;
  const TToken* first = g_tokens.data();
  std::less<const TToken*> before;
  if (before(token, first) || !before(token, first + g_tokens.size())) return -1;
  return static_cast<int32_t>(token - first);
}

}  // namespace script
