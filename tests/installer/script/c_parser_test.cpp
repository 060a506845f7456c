/*
 * Checks the script parser by turning its syntax tree into a short text and comparing that with
 * the expected one. The helper parse() splits the text into lines, scans them, parses the tokens
 * and keeps the boxes shown on the way. The tokens, the tree and the error text live in shared
 * state behind FirstToken(), ProgramRoot() and ParseErrorText(), so a test must read them before
 * it parses again. One table lists valid scripts with their trees, another lists broken scripts
 * with message and position. The remaining tests cover node positions, what a failed parse leaves
 * behind, and limits on nesting.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "installer/script/c_parser.h"
#include "installer/script/c_scanner.h"
#include "platform/core/message_recorder.h"

namespace script {
namespace {

// Short names for node kinds as they appear in the expected trees. The map is built on first use
// and then shared by all calls of dump().
const std::map<int32_t, std::string>& kindNames() {
  static const std::map<int32_t, std::string> names = {
      {tkProgram, "program"}, {tkFunction, "func"},   {tkIntType, "int"},
      {tkBoolType, "bool"},   {tkStringType, "string"}, {tkVoidType, "void"},
      {tkParamList, "params"}, {tkDeclaration, "decl"}, {tkArrayMark, "array"},
      {tkBlock, "block"},     {tkIfStatement, "if"},  {tkWhile, "while"},
      {tkDo, "do"},           {tkFor, "for"},         {tkReturn, "return"},
      {tkCall, "call"},       {tkNot, "!"},           {tkNumber, "num"},
      {tkStringLiteral, "str"}, {tkTrue, "true"},     {tkFalse, "false"},
      {tkIdentifier, "id"},   {tkPlus, "+"},          {tkMinus, "-"},
      {tkStar, "*"},          {tkSlash, "/"},         {tkPercent, "%"},
      {tkLess, "<"},          {tkGreater, ">"},       {tkNotEqual, "!="},
      {tkEqual, "=="},        {tkLessEqual, "<="},    {tkGreaterEqual, ">="},
      {tkAnd, "&&"},          {tkOr, "||"},           {tkAssign, "="},
      {tkAddAssign, "+="},    {tkSubAssign, "-="},    {tkMulAssign, "*="},
      {tkDivAssign, "/="},    {tkModAssign, "%="},    {tkIncrement, "++"},
      {tkDecrement, "--"}};
  return names;
}

// name'text'(children...), walking FirstChild/Next so the sibling links are checked too.
std::string dump(const TSyntaxNode* n) {
  auto it = kindNames().find(n->Kind);
  // A kind without a name is printed as its number, so it shows up as a readable mismatch.
  std::string out = it != kindNames().end() ? it->second : std::to_string(n->Kind);
  // Nodes without text, such as blocks and operators, appear by kind alone.
  if (!n->Text().empty()) out += "'" + std::string(n->Text()) + "'";
  if (n->FirstChild()) {
    out += '(';
    size_t count = 0;
    for (const TSyntaxNode* c = n->FirstChild(); c; c = c->Next()) {
      // Puts a space before each child except the first and counts the child in the same step.
      if (count++) out += ' ';
      // Recurses once per tree level, which suits the small trees compared here. The tests with
      // extreme nesting look at Height() instead.
      out += dump(c);
    }
    out += ')';
    // The number of children met along the sibling links has to agree with the stored count. This
    // check runs for every node with children, in each test that uses dump().
    EXPECT_EQ(count, n->ChildCount());
  }
  return out;
}

// What parse() hands back by value. The tree is not part of it and must be read through
// ProgramRoot().
struct Parsed {
  bool ok = false;
  std::vector<platform::MessageBoxRequest> boxes;
};

Parsed parse(const std::string& text) {
  // Must exist before the parser runs, so that an error box is recorded.
  platform::MessageRecorder recorder;
  // Scanning fills the token list that FirstToken() starts from, so it has to come before
  // ParseScript.
  ScanScript(SplitScriptLines(text));
  Parsed p;
  p.ok = ParseScript(FirstToken());
  // Copied out because the recorder ends with this function.
  p.boxes = recorder.shown;
  return p;
}

// One valid script and its tree. The name becomes part of the test's name, so it must be unique in
// the table and made of letters, digits and underscores.
struct TreeCase {
  const char* name;
  const char* script;
  const char* tree;  // dump() of the program root
};
// Lets GoogleTest print the case by name. It has to stay in the namespace of TreeCase, since it is
// found by argument-dependent lookup.
void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

class ParseTree : public ::testing::TestWithParam<TreeCase> {};

TEST_P(ParseTree, Builds) {
  const TreeCase& c = GetParam();
  Parsed p = parse(c.script);
  // On failure the parser's own message is added, which says more than the bare false.
  EXPECT_TRUE(p.ok) << ParseErrorText();
  EXPECT_TRUE(p.boxes.empty());
  // Ends the test here if there is no tree, because dump() dereferences its argument at once.
  ASSERT_NE(ProgramRoot(), nullptr);
  EXPECT_EQ(dump(ProgramRoot()), c.tree);
}

// Wraps statements in a main function on a single line. The fixed prefix of 14 characters goes
// into the expected columns of the error table, so changing it shifts them all.
#define MAIN(body) "void main() { " body " }"
// The matching frame for expected trees: main has a void result and one block. It has no params
// node, as an empty parameter list produces none.
#define IN_MAIN(tree) "program(func'main'(void block(" tree ")))"

// The trees show a precedence unlike C: comparisons and logical operators bind tighter than
// arithmetic, so "a + 1 < b" becomes +(a, <(1, b)). A "!" takes the rest of its expression, so "a
// + ! b + c" becomes +(a, !(+(b, c))). Parentheses group but leave no node. An index hangs below
// its identifier, and the array mark hangs below the type, which is why it covers all names of a
// declaration. A body without braces still gets a block. A do loop ends at ")" without a
// semicolon.
INSTANTIATE_TEST_SUITE_P(
    Parser, ParseTree,
    ::testing::Values(
        TreeCase{"empty", "", "program"},
        TreeCase{"only_comments", "// nothing\n  // here", "program"},
        TreeCase{"globals_and_functions",
                 "int a, b;\nstring s[];\nbool f(int x, string y) { return x; }\nvoid main() {}",
                 "program(decl(int id'a' id'b') decl(string(array) id's') "
                 "func'f'(bool params(decl(int id'x') decl(string id'y')) block(return(id'x'))) "
                 "func'main'(void block))"},
        TreeCase{"array_mark_covers_all_names", "int a[], b;", "program(decl(int(array) id'a' id'b'))"},
        TreeCase{"body_without_braces", "void main() x++;", IN_MAIN("++(id'x')")},
        TreeCase{"assignment_operators", MAIN("a = 1; a += 2; a -= 3; a *= 4; a /= 5; a %= 6; a--;"),
                 IN_MAIN("=(id'a' num'1') +=(id'a' num'2') -=(id'a' num'3') *=(id'a' num'4') "
                         "/=(id'a' num'5') %=(id'a' num'6') --(id'a')")},
        TreeCase{"indexed_target_and_element", MAIN("a[i + 1] = b[2];"),
                 IN_MAIN("=(id'a'(+(id'i' num'1')) id'b'(num'2'))")},
        TreeCase{"subtraction_from_zero", MAIN("x = 0 - 1;"), IN_MAIN("=(id'x' -(num'0' num'1'))")},
        TreeCase{"hex_literal_negative", MAIN("x = $FFFFFFFF;"), IN_MAIN("=(id'x' num'-1')")},
        TreeCase{"comparison_binds_tighter_than_plus", MAIN("if (a + 1 < b) x = 1;"),
                 IN_MAIN("if(+(id'a' <(num'1' id'b')) block(=(id'x' num'1')))")},
        TreeCase{"or_binds_tighter_than_star", MAIN("x = x * y || z;"),
                 IN_MAIN("=(id'x' *(id'x' ||(id'y' id'z')))")},
        TreeCase{"and_binds_tighter_than_or", MAIN("x = a || b && c == d;"),
                 IN_MAIN("=(id'x' ||(id'a' &&(id'b' ==(id'c' id'd'))))")},
        TreeCase{"left_to_right", MAIN("x = a - b - c; y = a / b % c;"),
                 IN_MAIN("=(id'x' -(-(id'a' id'b') id'c')) =(id'y' %(/(id'a' id'b') id'c'))")},
        TreeCase{"comparisons", MAIN("x = a < b > c != d <= e >= f;"),
                 IN_MAIN("=(id'x' >=(<=(!=(>(<(id'a' id'b') id'c') id'd') id'e') id'f'))")},
        TreeCase{"parentheses_group", MAIN("x = (a + 1) < b;"),
                 IN_MAIN("=(id'x' <(+(id'a' num'1') id'b'))")},
        TreeCase{"not_covers_whole_expression", MAIN("x = ! a + b; y = a + ! b + c;"),
                 IN_MAIN("=(id'x' !(+(id'a' id'b'))) =(id'y' +(id'a' !(+(id'b' id'c'))))")},
        TreeCase{"literals", MAIN("s = \"text\" + #65; b = TRUE; c = false;"),
                 IN_MAIN("=(id's' +(str'text' str'A')) =(id'b' true) =(id'c' false)")},
        TreeCase{"calls", MAIN("f(); g(1, h(\"s\"), a[2]); x = k(y);"),
                 IN_MAIN("call'f' call'g'(num'1' call'h'(str's') id'a'(num'2')) "
                         "=(id'x' call'k'(id'y'))")},
        TreeCase{"trailing_comma_in_call", MAIN("f(a,);"), IN_MAIN("call'f'(id'a')")},
        TreeCase{"if_else", MAIN("if (a) { x = 1; y = 2; } else if (b) x = 3; else {}"),
                 IN_MAIN("if(id'a' block(=(id'x' num'1') =(id'y' num'2')) "
                         "block(if(id'b' block(=(id'x' num'3')) block)))")},
        TreeCase{"loops",
                 MAIN("while (i < 3) i++; do { i--; } while (i > 0) for (i = 0; i < 9; i += 2) f(i);"),
                 IN_MAIN("while(<(id'i' num'3') block(++(id'i'))) "
                         "do(block(--(id'i')) >(id'i' num'0')) "
                         "for(=(id'i' num'0') <(id'i' num'9') +=(id'i' num'2') block(call'f'(id'i')))")},
        TreeCase{"local_declarations", MAIN("int i; string a[], b;"),
                 IN_MAIN("decl(int id'i') decl(string(array) id'a' id'b')")},
        TreeCase{"keywords_any_case", "VOID Main() { If (a) RETURN 1; }",
                 "program(func'Main'(void block(if(id'a' block(return(num'1'))))))"}),
    [](const ::testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

// One broken script and the exact error text. As with TreeCase, the name also serves as the test
// name.
struct ErrorCase {
  const char* name;
  const char* script;
  const char* error;  // ParseErrorText(): message, "\r", position
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class ParseError : public ::testing::TestWithParam<ErrorCase> {};

// A syntax error has three visible effects that must agree: the false result, the stored error
// text, and exactly one box that shows the same text below a heading.
TEST_P(ParseError, Reports) {
  const ErrorCase& c = GetParam();
  Parsed p = parse(c.script);
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(ParseErrorText(), c.error);
  ASSERT_EQ(p.boxes.size(), 1u);
  // The box is built from the stored text, so message and position are written once in the table
  // and checked in both places.
  EXPECT_EQ(p.boxes[0].text, std::string("Es ist ein Fehler aufgetreten:\r\r") + c.error);
  EXPECT_EQ(p.boxes[0].caption, "Fehler");
  EXPECT_EQ(p.boxes[0].buttons, platform::MsgButtons::Ok);
  EXPECT_EQ(p.boxes[0].icon, platform::MsgIcon::None);  // a plain box with an OK button
}

// Columns count in the trimmed line with spaces reduced; an identifier or number has the column
// of the separator after it. "void main() { " puts the first statement's first character at 15.
INSTANTIATE_TEST_SUITE_P(
    Parser, ParseError,
    ::testing::Values(
        ErrorCase{"statement_at_top_level", "x = 1;", "R\xFC" "ckgabetyp erwartet\rZeile: 1, Spalte: 2"},
        ErrorCase{"missing_semicolon_before_brace", "int main() { x = 1 }",
                  "Semikolon erwartet\rZeile: 1, Spalte: 20"},
        ErrorCase{"missing_semicolon_on_later_line", "void main()\r\n{\r\n  x = 1\r\n}",
                  "Semikolon erwartet\rZeile: 4, Spalte: 1"},
        ErrorCase{"semicolon_after_do_while", MAIN("do { i++; } while (i < 3);"),
                  "Datentyp erwartet\rZeile: 1, Spalte: 40"},
        ErrorCase{"call_with_leading_comma", MAIN("f(,a);"),
                  "Klammer zu erwartet nach funktionsaufruf\rZeile: 1, Spalte: 17"},
        ErrorCase{"call_without_close", MAIN("f(a b);"),
                  "Klammer zu erwartet nach funktionsaufruf\rZeile: 1, Spalte: 20"},
        ErrorCase{"brackets_after_second_name", "int a, b[];", "Semikolon erwartet\rZeile: 1, Spalte: 9"},
        ErrorCase{"initialised_declaration", "int x = 5;", "Semikolon erwartet\rZeile: 1, Spalte: 7"},
        ErrorCase{"declaration_name_after_comma", "int a, ;", "Bezeichner erwartet\rZeile: 1, Spalte: 8"},
        ErrorCase{"number_as_name", "int 5;", "Funktionsbezeichner erwartet\rZeile: 1, Spalte: 6"},
        ErrorCase{"unary_minus", MAIN("x = -1;"), "Ausdruck erwartet\rZeile: 1, Spalte: 17"},
        ErrorCase{"indexed_target_without_value", MAIN("a[1] = ;"),
                  "Ausdruck erwartet\rZeile: 1, Spalte: 16"},
        ErrorCase{"empty_index", MAIN("a[] = 1;"), "Zuweisungsoperator erwartet\rZeile: 1, Spalte: 16"},
        ErrorCase{"index_without_expression", MAIN("a[;] = 1;"), "Ausdruck erwartet\rZeile: 1, Spalte: 16"},
        ErrorCase{"index_without_close", MAIN("a[1 = 2;"),
                  "Eckige Klammer zu erwartet\rZeile: 1, Spalte: 19"},
        ErrorCase{"element_without_close", MAIN("x = a[1;"),
                  "Eckige Klammer zu erwartet\rZeile: 1, Spalte: 22"},
        ErrorCase{"element_without_expression", MAIN("x = a[;];"), "Ausdruck erwartet\rZeile: 1, Spalte: 20"},
        ErrorCase{"bare_variable", MAIN("x;"), "Zuweisungsoperator erwartet\rZeile: 1, Spalte: 16"},
        ErrorCase{"operand_missing_after_plus", MAIN("x = 1 + ;"), "T1 erwartet\rZeile: 1, Spalte: 21"},
        ErrorCase{"operand_missing_after_star", MAIN("x = 1 * ;"), "Semikolon erwartet\rZeile: 1, Spalte: 21"},
        ErrorCase{"paren_not_closed", MAIN("x = (1 + 2;"), "Klammer zu erwartet bei t5\rZeile: 1, Spalte: 25"},
        ErrorCase{"missing_closing_brace", "void main() { x = 1;",
                  "Datentyp erwartet\rZeile: 0, Spalte: 0"},
        ErrorCase{"return_without_value", MAIN("return;"), "Ausdruck erwartet\rZeile: 1, Spalte: 15"},
        ErrorCase{"return_without_semicolon", MAIN("return 1 }"), "Semikolon erwartet\rZeile: 1, Spalte: 24"},
        ErrorCase{"if_without_paren", MAIN("if x) y++;"), "Klammer auf erwartet\rZeile: 1, Spalte: 19"},
        ErrorCase{"if_without_close", MAIN("if (x y++;"),
                  "Klammer zu erwartet nach if-cond\rZeile: 1, Spalte: 22"},
        ErrorCase{"while_without_paren", MAIN("while x) y++;"), "Klammer Auf erwartet\rZeile: 1, Spalte: 22"},
        ErrorCase{"while_without_close", MAIN("while (x y++;"),
                  "Klammer zu erwartet nach prewhile\rZeile: 1, Spalte: 25"},
        ErrorCase{"do_without_while", MAIN("do x++; (x)"), "\"while\" erwartet\rZeile: 1, Spalte: 23"},
        ErrorCase{"do_while_without_paren", MAIN("do x++; while x)"),
                  "Klammer Auf erwartet\rZeile: 1, Spalte: 23"},
        ErrorCase{"do_while_without_condition", MAIN("do x++; while ()"),
                  "Bedingung erwartet\rZeile: 1, Spalte: 29"},
        ErrorCase{"do_while_without_close", MAIN("do x++; while (x }"),
                  "Klammer zu erwartet nach postwhile cond\rZeile: 1, Spalte: 32"},
        ErrorCase{"do_without_block_reports_furthest", MAIN("do ; while (x)"),
                  "Datentyp erwartet\rZeile: 1, Spalte: 18"},
        ErrorCase{"for_without_paren", MAIN("for i = 0; i < 3; i++) x++;"),
                  "Klammer auf erwartet\rZeile: 1, Spalte: 20"},
        ErrorCase{"for_without_start", MAIN("for (; i < 3; i++) x++;"),
                  "Startbedingung erwartet\rZeile: 1, Spalte: 19"},
        ErrorCase{"for_without_first_semicolon", MAIN("for (i = 0 i < 3; i++) x++;"),
                  "Semikolon erwartet\rZeile: 1, Spalte: 27"},
        ErrorCase{"for_without_condition", MAIN("for (i = 0; ; i++) x++;"),
                  "Abbruchbedinung erwartet\rZeile: 1, Spalte: 25"},
        ErrorCase{"for_without_second_semicolon", MAIN("for (i = 0; i < 3 i++) x++;"),
                  "Semikolon erwartet\rZeile: 1, Spalte: 34"},
        ErrorCase{"for_without_step", MAIN("for (i = 0; i < 3; ) x++;"),
                  "Schleifenz\xE4hl-Anweisung erwartet\rZeile: 1, Spalte: 32"},
        ErrorCase{"for_without_close", MAIN("for (i = 0; i < 3; i++ x++;"),
                  "Klammer zu erwartet nach for-dekl\rZeile: 1, Spalte: 39"},
        ErrorCase{"parameter_without_type", "void f(x) {}", "Datentyp erwartet\rZeile: 1, Spalte: 9"},
        ErrorCase{"parameter_without_name", "void f(int) {}", "Bezeichner erwaret\rZeile: 1, Spalte: 11"},
        ErrorCase{"parameters_without_comma", "void f(int a int b) {}",
                  "Klammer zu erwartet nach parameter-def-list\rZeile: 1, Spalte: 14"},
        ErrorCase{"parameter_after_comma_missing", "void f(int a, ) {}",
                  "Datentyp erwartet\rZeile: 1, Spalte: 15"},
        ErrorCase{"no_result_type", "main() {}", "R\xFC" "ckgabetyp erwartet\rZeile: 1, Spalte: 5"},
        ErrorCase{"nested_braces_without_statement", MAIN("{ x = 1; }"),
                  "Datentyp erwartet\rZeile: 1, Spalte: 15"},
        ErrorCase{"error_in_second_function", "void a() {}\nvoid b() { y = ; }",
                  "Ausdruck erwartet\rZeile: 2, Spalte: 14"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(Parser, NodePositions) {
  // Spread over several lines and indented, so that line numbers and the trimming of leading
  // spaces both matter below.
  ASSERT_TRUE(parse("int g;\nvoid main() {\n  x = a + f(1);\n}").ok);
  const TSyntaxNode* root = ProgramRoot();
  const TSyntaxNode* decl = root->Child(0);
  EXPECT_EQ(decl->Kind, tkDeclaration);
  // A declaration node groups others and has no token of its own, so its position stays at 0. Code
  // that needs a place in the script must take it from a child.
  EXPECT_EQ(decl->Line, 0);
  EXPECT_EQ(decl->Column, 0);
  EXPECT_EQ(decl->Child(0)->Line, 1);  // the type keyword
  // A keyword carries the column of its own first letter, unlike an identifier, which carries that
  // of the character after it.
  EXPECT_EQ(decl->Child(0)->Column, 1);

  const TSyntaxNode* func = root->Child(1);
  EXPECT_EQ(func->Line, 2);
  EXPECT_EQ(func->Column, 10);  // "main" ends at "("
  // Child 0 is the result type. The block comes second just because main has no parameters; a
  // params node would stand between them.
  const TSyntaxNode* block = func->Child(1);
  EXPECT_EQ(block->Kind, tkBlock);
  EXPECT_EQ(block->Line, 0);

  // "x = a + f(1); " : "=" at 3, "+" at 7; "f" and "1" carry the columns of "(" and ")"
  const TSyntaxNode* assign = block->Child(0);
  EXPECT_EQ(assign->Kind, tkAssign);
  EXPECT_EQ(assign->Line, 3);
  // The two leading spaces of the line do not count, otherwise "=" would be at 5.
  EXPECT_EQ(assign->Column, 3);
  const TSyntaxNode* plus = assign->Child(1);
  EXPECT_EQ(plus->Kind, tkPlus);
  EXPECT_EQ(plus->Column, 7);
  const TSyntaxNode* call = plus->Child(1);
  EXPECT_EQ(call->Kind, tkCall);
  EXPECT_EQ(call->Column, 10);
  // In the trimmed line "f" is at 9, "(" at 10, "1" at 11 and ")" at 12. The number therefore
  // reports 12, one past its own place.
  EXPECT_EQ(call->Child(0)->Column, 12);
}

TEST(Parser, FailureKeepsItemsParsedBefore) {
  // The error is in the third item. The two items before it are complete and remain in the tree,
  // so a present root does not mean success and callers have to look at the result of ParseScript.
  EXPECT_FALSE(parse("int a;\nvoid main() {}\nint b = 1;").ok);
  EXPECT_EQ(dump(ProgramRoot()), "program(decl(int id'a') func'main'(void block))");
}

TEST(Parser, NullListIsEmptyScript) {
  platform::MessageRecorder recorder;
  // Called directly because parse() would pass the current token list. A null list counts as an
  // empty script: success, a bare program node and no box.
  EXPECT_TRUE(ParseScript(nullptr));
  EXPECT_EQ(dump(ProgramRoot()), "program");
  EXPECT_TRUE(recorder.shown.empty());
}

// Deep nesting must fail cleanly instead of exhausting the stack, here and in tree walkers.
TEST(Parser, TooDeepNestingIsASyntaxError) {
  // The parentheses are never closed, but the depth limit must be reported before the parser gets
  // far enough to miss them.
  const std::string deepParens = "void main() { x = " + std::string(100000, '(') + "1; }";
  // No brackets here. Operators group to the left, so each "+ 1" puts the tree so far below a new
  // node and makes it one level higher. A limit on brackets alone would miss this case.
  const std::string longChain = [] {
    std::string s = "void main() { x = 1";
    for (int i = 0; i < 50000; ++i) s += " + 1";
    return s + "; }";
  }();
  // Each if is the body of the one before it, so statements nest without any braces.
  const std::string deepIfs = [] {
    std::string s = "void main()\n";
    for (int i = 0; i < 20000; ++i) s += "if (a)\n";
    return s + "x = 1;";
  }();
  // Each "!" takes the rest of the expression as its operand and so opens one more level.
  const std::string deepNot = "void main() { x = " + std::string(100000, '!') + "1; }";
  for (const std::string* script : {&deepParens, &longChain, &deepIfs, &deepNot}) {
    Parsed p = parse(*script);
    EXPECT_FALSE(p.ok);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The line and column after it differ between the four scripts and are left open.
    EXPECT_EQ(ParseErrorText().rfind(std::string(kTooDeepMessage) + "\rZeile: ", 0), 0u)
        << ParseErrorText();
    ASSERT_EQ(p.boxes.size(), 1u);
    // The partial tree kept after the failure obeys the height limit as well, so code that walks
    // it recursively has a bounded depth.
    EXPECT_LE(ProgramRoot()->Height(), kMaxTreeHeight);
  }
}

// Each "!" meets the operator its inner expression left unread and retries the failing operand
// after it; nested calls must not make that exponential.
TEST(Parser, FailingOperandsUnderNotAreNotRetriedExponentially) {
  std::string s = "void main() { x = 1";
  // Builds 80 nested calls. If each level doubled the attempts, the innermost operand would be
  // tried 2 to the power of 80 times and the test would not end.
  for (int i = 0; i < 80; ++i) s += " + f(! a <= b";
  // The innermost "+" has no right operand, and this is the error that has to surface.
  Parsed p = parse(s + " + ; }");
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.boxes.size(), 1u);
  // The unclosed calls around it would give errors of their own. The message must still be the one
  // from the innermost point, not a missing parenthesis further out.
  EXPECT_EQ(ParseErrorText().rfind("T1 erwartet\rZeile: 1, Spalte: ", 0), 0u) << ParseErrorText();
}

// The counterpart to the nesting test above: the limits must leave room for 150 parentheses, 50
// nested ifs and a sum of 501 terms.
TEST(Parser, ModerateNestingParses) {
  std::string s = "void main() { x = " + std::string(150, '(') + "1" + std::string(150, ')') + ";";
  for (int i = 0; i < 50; ++i) s += " if (a) {";
  s += " y = 1;";
  for (int i = 0; i < 50; ++i) s += " }";
  // The ifs are closed by now, so the depth of this sum is not added to theirs. Its 500 operators
  // stack to the left, which means that kMaxTreeHeight has to be greater than 500.
  s += " z = 0";
  for (int i = 0; i < 500; ++i) s += " + 1";
  s += "; }";
  Parsed p = parse(s);
  EXPECT_TRUE(p.ok) << ParseErrorText();
  // Checks that Height() itself respects the limit for an accepted script, so success and the
  // bound agree.
  EXPECT_LE(ProgramRoot()->Height(), kMaxTreeHeight);
}

}  // namespace
}  // namespace script
