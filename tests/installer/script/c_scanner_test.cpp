/*
 * Feeds small scripts to ScanScript and checks the token list it leaves behind: text, kind, line
 * and column, the links between tokens and the reading cursor. The list and the cursor are shared
 * state outside the tests, so each test scans first and then reads through Tokens(), FirstToken()
 * or NextToken(). The bulk of the checks is a table of script lines with the expected tokens
 * written as one string; separate tests cover length limits, failing scans, the cursor and line
 * splitting.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "installer/script/c_scanner.h"
#include "platform/core/errors.h"

namespace script {
namespace {

// "text:kind@line:col" for every token before the end token, space separated.
std::string describe(const std::vector<TToken>& tokens) {
  // Kinds appear as their numeric enum values, so renumbering the token kinds breaks the expected
  // strings even when scanning is unchanged.
  std::string out;
  for (const TToken& t : tokens) {
    if (t.Kind == tkEnd) break;
    if (!out.empty()) out += ' ';
    out += std::string(t.Text()) + ":" + std::to_string(t.Kind) + "@" + std::to_string(t.Line) + ":" +
           std::to_string(t.Column);
  }
  return out;
}

// Texts only, joined by "|".
std::string texts(const std::vector<TToken>& tokens) {
  std::string out;
  for (const TToken& t : tokens) {
    if (t.Kind == tkEnd) break;
    if (!out.empty()) out += '|';
    out += t.Text();
  }
  return out;
}

// The name doubles as the suffix of the generated test, so it must be unique and hold only
// letters, digits and underscores.
struct ScanCase {
  const char* name;
  std::vector<std::string> lines;
  std::string expected;  // describe() of the tokens
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScanCase; failures then show the case name.
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class ScanTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanTable, Tokens) {
  const ScanCase& c = GetParam();
  ScanScript(c.lines);
  EXPECT_EQ(describe(Tokens()), c.expected);
  ASSERT_FALSE(Tokens().empty());
  // describe() stops before the end token, so it is checked here, also for a script without
  // tokens.
  const TToken& end = Tokens().back();
  EXPECT_EQ(end.Kind, tkEnd);
  EXPECT_EQ(end.Text(), "");
  EXPECT_EQ(end.Line, 0);
  EXPECT_EQ(end.Column, 0);
  EXPECT_EQ(end.Next(), nullptr);
}

// Columns count in the trimmed line with runs of spaces reduced to one. Keywords and symbols
// report their first character, words and numbers the column after their last, literals the column
// before the closing quote: "int x;" gives INT at 1, x at 6 and the semicolon at 6 too. A word
// followed by "(" gets kind 50 instead of 51, even across a line break. Operator halves standing
// apart are joined once, at the place of the first. Hex numbers keep their low 32 bits, character
// codes their low byte: #321 is 321 - 256 = 65, "A".
INSTANTIATE_TEST_SUITE_P(
    Scanner, ScanTable,
    ::testing::Values(
        ScanCase{"empty", {}, ""},
        ScanCase{"blank_and_comment_lines", {"", "   \t ", "// only a comment", "  //x"}, ""},
        ScanCase{"declaration_columns", {"int x;"}, "INT:40@1:1 x:51@1:6 ;:15@1:6"},
        ScanCase{"literal_spaces_reduced",
                 {"s = \"a  b\";"},
                 "s:51@1:2 =:23@1:3 a b:39@1:8 ;:15@1:10"},
        ScanCase{"columns_after_trim_and_reduction",
                 {"   a    =  b  "},
                 "a:51@1:2 =:23@1:3 b:51@1:6"},
        ScanCase{"glued_slashes_without_space", {"x//c"}, "x:51@1:2 /:19@1:2 /:19@1:3 c:51@1:5"},
        ScanCase{"comment_after_space", {"x //c", "y"}, "x:51@1:2 y:51@2:2"},
        ScanCase{"comment_after_operator", {"x=//c"}, "x:51@1:2 =:23@1:2"},
        ScanCase{"comment_inside_string_is_text", {"\"a //b\""}, "a //b:39@1:6"},
        ScanCase{"and_without_spaces", {"a&&b"}, "a&&b:51@1:5"},
        ScanCase{"and_with_spaces", {"a && b || c"}, "a:51@1:2 &&:25@1:5 b:51@1:7 ||:26@1:10 c:51@1:12"},
        ScanCase{"keyword_lower", {"if(x)"}, "IF:28@1:1 (:9@1:3 x:51@1:5 ):10@1:5"},
        ScanCase{"keyword_upper", {"IF (x)"}, "IF:28@1:1 (:9@1:4 x:51@1:6 ):10@1:6"},
        ScanCase{"keyword_mixed", {"If (x)"}, "IF:28@1:1 (:9@1:4 x:51@1:6 ):10@1:6"},
        ScanCase{"keyword_before_tab", {"if\t(x)"}, "if:50@1:4 (:9@1:4 x:51@1:6 ):10@1:6"},
        ScanCase{"tab_joins_words", {"a\tb c"}, "a\tb:51@1:4 c:51@1:6"},
        ScanCase{"keyword_inside_word", {"interval = iffy;"},
                 "interval:51@1:9 =:23@1:10 iffy:51@1:16 ;:15@1:16"},
        ScanCase{"all_keywords",
                 {"do for while else true false bool void string return typedef struct"},
                 "DO:59@1:1 FOR:7@1:4 WHILE:6@1:8 ELSE:29@1:14 TRUE:60@1:19 FALSE:61@1:24 "
                 "BOOL:41@1:30 VOID:52@1:35 STRING:42@1:40 RETURN:8@1:47 TYPEDEF:51@1:54 "
                 "STRUCT:51@1:62"},
        ScanCase{"keyword_before_quote", {"return\"abc\";"},
                 "return\"abc\":51@1:10 ;:15@1:12"},
        ScanCase{"glue_across_lines", {"x =", "= y"}, "x:51@1:2 ==:24@1:3 y:51@2:4"},
        ScanCase{"glue_apart", {"a ! = b [ ] c"}, "a:51@1:2 !=:22@1:3 b:51@1:8 []:57@1:9 c:51@1:14"},
        ScanCase{"glue_only_once", {"a = = = b"}, "a:51@1:2 ==:24@1:3 =:23@1:7 b:51@1:10"},
        ScanCase{"glue_minus_minus", {"a - -b"}, "a:51@1:2 --:34@1:3 b:51@1:7"},
        ScanCase{"all_two_char_operators", {"<= >= += -= *= /= %= ++ -- == !="},
                 "<=:30@1:1 >=:31@1:4 +=:33@1:7 -=:35@1:10 *=:36@1:13 /=:37@1:16 %=:54@1:19 "
                 "++:32@1:22 --:34@1:25 ==:24@1:28 !=:22@1:31"},
        ScanCase{"single_operators", {"{}<>,+-*/!%[;]"},
                 "{:11@1:1 }:12@1:2 <:20@1:3 >:21@1:4 ,:14@1:5 +:16@1:6 -:17@1:7 *:18@1:8 "
                 "/:19@1:9 !:27@1:10 %:53@1:11 [:55@1:12 ;:15@1:13 ]:56@1:14"},
        ScanCase{"char_codes", {"#13 #$41 #321 #$141"},
                 "\r:39@1:4 A:39@1:9 A:39@1:14 A:39@1:20"},
        ScanCase{"char_codes_joined", {"#13+#10"}, "\r:39@1:4 +:16@1:4 \n:39@1:8"},
        ScanCase{"hex_numbers",
                 {"$10 $ $ff $7FFFFFFF $FFFFFFFF $100000001"},
                 "16:1@1:4 0:1@1:6 255:1@1:10 2147483647:1@1:20 -1:1@1:30 1:1@1:41"},
        ScanCase{"not_numbers", {"$1G 12a 1.5 007"}, "$1G:51@1:4 12a:51@1:8 1.5:51@1:12 007:1@1:16"},
        ScanCase{"function_name_by_next_token", {"f (x) g", "(y) h"},
                 "f:50@1:2 (:9@1:3 x:51@1:5 ):10@1:5 g:50@1:8 (:9@2:1 y:51@2:3 ):10@2:3 h:51@2:6"},
        ScanCase{"unterminated_literal_drops_rest_of_line", {"x = \"abc ; y", "z;"},
                 "x:51@1:2 =:23@1:3 z:51@2:2 ;:15@2:2"},
        ScanCase{"empty_literal", {"s = \"\";"}, "s:51@1:2 =:23@1:3 :39@1:5 ;:15@1:7"},
        ScanCase{"literal_keeps_case_and_operators", {"\"if (a) {}\""}, "if (a) {}:39@1:10"}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

TEST(Scanner, LongLiteralsAreCutTo255Characters) {
  // 253 characters and the two quotes make 255, the longest word that keeps its closing quote.
  const std::string fits(253, 'a');
  ScanScript({"\"" + fits + "\""});
  ASSERT_EQ(Tokens().size(), 2u);
  EXPECT_EQ(Tokens()[0].Kind, tkStringLiteral);
  EXPECT_EQ(Tokens()[0].Text(), fits);

  // One character more: the cut drops the closing quote and the text becomes an identifier.
  const std::string tooLong(254, 'a');
  ScanScript({"\"" + tooLong + "\""});
  ASSERT_EQ(Tokens().size(), 2u);
  EXPECT_EQ(Tokens()[0].Kind, tkIdentifier);
  EXPECT_EQ(Tokens()[0].Text(), "\"" + tooLong);
  EXPECT_EQ(Tokens()[0].Text().size(), kMaxTokenText);

  const std::string longName(1000, 'n');
  ScanScript({longName + ";"});
  EXPECT_EQ(Tokens()[0].Text(), std::string(kMaxTokenText, 'n'));
}

TEST(Scanner, CharCodeWhoseRestIsNoIntegerFails) {
  // Everything between # and the end of the word must be one integer, so #13#10 fails where
  // #13+#10 scans. A code beyond 32 bits fails as well, although a plain hex number of that size
  // wraps.
  for (const char* line : {"x = #abc;", "x = #13#10;", "x = #;", "x = #$;", "x = #$1G;",
                           "x = #99999999999;", "x = #$100000000;"}) {
    SCOPED_TRACE(line);
    // The valid first line yields tokens before the failure, which shows that they are discarded
    // too.
    EXPECT_THROW(ScanScript({"int a;", line}), platform::AppError);
    // Nothing of the failed scan is left to parse.
    EXPECT_EQ(FirstToken(), nullptr);
    EXPECT_TRUE(Tokens().empty());
  }
  try {
    ScanScript({"", "  s = #abc;"});
    FAIL() << "no exception";
  } catch (const platform::AppError& e) {
    // The empty first line counts, and the column refers to the trimmed line: in "s = #abc;" the
    // bad word fills columns 5 to 8, so 9 is reported.
    EXPECT_STREQ(e.what(), "'#abc' ist kein g\xFCltiger Zeichencode\rZeile: 2, Spalte: 9");
  }
}

TEST(Scanner, ListLinksCursorAndIndex) {
  ScanScript({"a = b;"});
  const auto& tokens = Tokens();
  // Four tokens from the text plus the end token.
  ASSERT_EQ(tokens.size(), 5u);
  EXPECT_EQ(FirstToken(), &tokens[0]);
  for (size_t i = 0; i + 1 < tokens.size(); ++i) EXPECT_EQ(tokens[i].Next(), &tokens[i + 1]);
  for (size_t i = 0; i < tokens.size(); ++i) EXPECT_EQ(TokenIndex(&tokens[i]), int32_t(i));
  // The index goes by address, so a token outside the list has none.
  TToken foreign;
  EXPECT_EQ(TokenIndex(&foreign), -1);
  EXPECT_EQ(TokenIndex(nullptr), -1);

  EXPECT_EQ(CurrentToken(), nullptr);  // a scan leaves no cursor
  EXPECT_EQ(NextToken(), nullptr);
  EXPECT_EQ(NextKind(), tkEnd);

  SetCurrentToken(FirstToken());
  // NextToken returns the token under the cursor and then advances; NextKind does the same but
  // returns the kind.
  EXPECT_EQ(NextToken(), &tokens[0]);
  EXPECT_EQ(CurrentToken(), &tokens[1]);
  EXPECT_EQ(NextKind(), tkAssign);
  EXPECT_EQ(NextKind(), tkIdentifier);
  EXPECT_EQ(NextKind(), tkSemicolon);
  EXPECT_EQ(NextKind(), tkEnd);
  EXPECT_EQ(NextKind(), tkEnd);  // the cursor stays on the end token
  EXPECT_EQ(CurrentToken(), &tokens[4]);

  // The cursor can be set to any token of the list, which allows going back to one already read.
  SetCurrentToken(const_cast<TToken*>(&tokens[1]));
  EXPECT_EQ(NextToken()->Text(), "=");

  // A second scan replaces the list and drops the cursor.
  ScanScript({"x"});
  EXPECT_EQ(texts(Tokens()), "x");
  EXPECT_EQ(CurrentToken(), nullptr);
}

TEST(Scanner, SplitScriptLines) {
  using V = std::vector<std::string>;
  // An empty text has no lines, not one empty line.
  EXPECT_EQ(SplitScriptLines(""), V{});
  // CR LF, LF and a lone CR each end one line, and a break at the very end adds no further line.
  EXPECT_EQ(SplitScriptLines("a\r\nb\nc\rd\n"), (V{"a", "b", "c", "d"}));
  // Empty lines are kept, so token line numbers still match the text.
  EXPECT_EQ(SplitScriptLines("a\n\nb"), (V{"a", "", "b"}));
  EXPECT_EQ(SplitScriptLines("a\r\n\r\n"), (V{"a", ""}));
}

TEST(Scanner, NonAsciiBytesStayInWords) {
  // Bytes above 0x7F are negative where char is signed; they must still count as word characters,
  // at the start of a word as well.
  ScanScript({"\xE4nderung = \"f\xFCr\";"});
  EXPECT_EQ(texts(Tokens()), "\xE4nderung|=|f\xFCr|;");
  EXPECT_EQ(Tokens()[0].Kind, tkIdentifier);
}

}  // namespace
}  // namespace script
