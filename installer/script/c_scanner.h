#pragma once
// Scanner of the install-script language: turns script lines into one token list with a cursor.
// All texts are Windows-1252 bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/errors.h"

namespace script {

// One integer code space for tokens, syntax-tree nodes and value types. The numbers are fixed:
// the host registers its functions with the type codes 40, 41, 42 and 52.
constexpr int32_t tkUnclassified = 0;
constexpr int32_t tkNumber = 1;
constexpr int32_t tkCall = 4;
constexpr int32_t tkWhile = 6;
constexpr int32_t tkFor = 7;
constexpr int32_t tkReturn = 8;
constexpr int32_t tkLParen = 9;
constexpr int32_t tkRParen = 10;
constexpr int32_t tkLBrace = 11;
constexpr int32_t tkRBrace = 12;
constexpr int32_t tkComma = 14;
constexpr int32_t tkSemicolon = 15;
constexpr int32_t tkPlus = 16;
constexpr int32_t tkMinus = 17;
constexpr int32_t tkStar = 18;
constexpr int32_t tkSlash = 19;
constexpr int32_t tkLess = 20;
constexpr int32_t tkGreater = 21;
constexpr int32_t tkNotEqual = 22;
constexpr int32_t tkAssign = 23;
constexpr int32_t tkEqual = 24;
constexpr int32_t tkAnd = 25;
constexpr int32_t tkOr = 26;
constexpr int32_t tkNot = 27;
constexpr int32_t tkIf = 28;
constexpr int32_t tkElse = 29;
constexpr int32_t tkLessEqual = 30;
constexpr int32_t tkGreaterEqual = 31;
constexpr int32_t tkIncrement = 32;
constexpr int32_t tkAddAssign = 33;
constexpr int32_t tkDecrement = 34;
constexpr int32_t tkSubAssign = 35;
constexpr int32_t tkMulAssign = 36;
constexpr int32_t tkDivAssign = 37;
constexpr int32_t tkProgram = 38;
constexpr int32_t tkStringLiteral = 39;
constexpr int32_t tkIntType = 40;
constexpr int32_t tkBoolType = 41;
constexpr int32_t tkStringType = 42;
constexpr int32_t tkParamList = 43;
constexpr int32_t tkDeclaration = 44;
constexpr int32_t tkFunction = 45;
constexpr int32_t tkEnd = 46;
constexpr int32_t tkBlock = 47;
constexpr int32_t tkIfStatement = 49;
constexpr int32_t tkFunctionName = 50;
constexpr int32_t tkIdentifier = 51;
constexpr int32_t tkVoidType = 52;
constexpr int32_t tkPercent = 53;
constexpr int32_t tkModAssign = 54;
constexpr int32_t tkLBracket = 55;
constexpr int32_t tkRBracket = 56;
constexpr int32_t tkBrackets = 57;
constexpr int32_t tkArrayMark = 58;
constexpr int32_t tkDo = 59;
constexpr int32_t tkTrue = 60;
constexpr int32_t tkFalse = 61;
constexpr int32_t tkCharCode = 62;

// Longest text of a token or literal.
constexpr size_t kMaxTokenText = 255;
static_assert(kMaxTokenText <= 255, "token lengths are kept in one byte");

// The operator characters; they and the space are the separators of the language.
constexpr std::string_view kOperatorChars = "=(){}<>;,+-*/!%[]";

// One token: 16 bytes. Its text lies in the scan's text store (TokenTexts()) until the next
// scan; the tokens of a scan lie one after another, the end token last.
struct TToken {
  uint32_t TextStart = 0;  // offset in TokenTexts()
  uint8_t TextLength = 0;  // at most kMaxTokenText
  uint8_t Kind = tkUnclassified;
  int32_t Line = 0;    // 1-based script line; 0 for the end token
  int32_t Column = 0;  // position in the trimmed, space-reduced line; 0 for the end token

  std::string_view Text() const;
  // The following token, none after the end token.
  TToken* Next() const { return Kind == tkEnd ? nullptr : const_cast<TToken*>(this + 1); }
};
static_assert(sizeof(TToken) == 16);

// The scan's one error: a "#" whose rest is no integer, at the token's line and column.
class ScanError : public platform::AppError {
 public:
  ScanError(const std::string& text, int32_t line, int32_t column, int32_t length)
      : platform::AppError(text), Line(line), Column(column), Length(length) {}
  int32_t Line;
  int32_t Column;  // the scanner's: that of the separator after the token
  int32_t Length;  // of the token's text
};

// Replaces the token list with the tokens of the script (first line is line 1), ending with one
// tkEnd token, and resets the cursor to none. The previous list is released: tokens of an earlier
// scan must not be used afterwards. Throws platform::AppError for a "#" whose rest is no integer;
// the list is then empty (FirstToken() is none).
void ScanScript(const std::vector<std::string>& lines);

// ScanScript of a whole script text, split into lines as SplitScriptLines does, without copying
// the lines.
void ScanScriptText(std::string_view text);

// Drops the token list and cursor of the last scan (a parsed tree keeps its own texts), for
// callers that need the memory back; FirstToken() is none afterwards.
void ReleaseTokens();

// Splits a script text at CR LF, LF or CR; a line break at the very end starts no further line.
std::vector<std::string> SplitScriptLines(std::string_view text);

// The texts of the last scan's tokens (and the operators and keywords), one after another.
std::string_view TokenTexts();

// The list head of the last scan, or none.
TToken* FirstToken();
// All tokens of the last scan in list order (the end token last); Next links them.
const std::vector<TToken>& Tokens();

// The parser's cursor: none after a scan.
TToken* CurrentToken();
void SetCurrentToken(TToken* token);
// Returns the current token and advances the cursor to its successor. The cursor never moves past
// the end token, and with no cursor it returns none.
TToken* NextToken();
// The kind of the current token (tkEnd with no cursor), advancing like NextToken.
int32_t NextKind();

// The column of a source line, counted from 1 in the line as written, at which the scanner's
// column (counted in the trimmed line with runs of spaces reduced) lies.
int32_t SourceColumn(std::string_view line, int32_t column);

// 0-based position of a token in the list, or -1 when it is not in the list.
int32_t TokenIndex(const TToken* token);

}  // namespace script
