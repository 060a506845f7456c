/*
 * Pins down what scripts mean when they run, including where the language departs from C. Two
 * tables feed parameterised tests: one compares main's integer result and demands that no message
 * box appears, the other compares the whole text of a run-time error with its line and column. The
 * single tests after them cover strings, arrays, unknown variables and limits that need more than
 * one expectation. Each table case gets a fresh ScriptFixture, so no globals or boxes carry over
 * between cases.
 */
#include <gtest/gtest.h>

#include "tests/installer/script/script_fixture.h"

using script_test::ScriptFixture;

namespace {

// One script and the value its main must yield. The script is a string literal, so the plain
// pointer stays valid for the whole run.
struct IntCase {
  const char* script;
  int32_t expected;
};
// Names the case by its script, in test lists and failure messages.
void PrintTo(const IntCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.script)); }

class IntResults : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntResults, MainYields) {
  ScriptFixture f;
  // The script is added to the failure text because the parameterised test name alone carries just
  // a number.
  EXPECT_EQ(f.intResult(GetParam().script), GetParam().expected) << GetParam().script;
  // The streamed part is evaluated only if the expectation fails, so front() is reached only when
  // the list has an element.
  EXPECT_TRUE(f.boxes.shown.empty()) << f.boxes.shown.front().text;
}

// A return sets the value and leaves its own block only: "if (1 == 1) { return 1; } return 2;"
// yields 2, and a return inside a while lets the loop go on to 3. Variables start at 0 and a
// repeated declaration keeps the value. Conditions look at the lowest byte, so 256 (hex 100) is
// false and 257 (hex 101) is true. Both sides of && and || run, hence n reaches 2. The compound
// chain goes 10, 7, 28, 9, 4. Integer overflow wraps round, and division rounds towards zero.
INSTANTIATE_TEST_SUITE_P(
    Semantics, IntResults,
    ::testing::Values(
        // return ends only the block that holds it
        IntCase{"int main() { if (1 == 1) { return 1; } return 2; }", 2},
        IntCase{"int main() { int i; while (i < 3) { i++; return i; } }", 3},
        // statements after a return in the same block do not run
        IntCase{"int g; int main() { g = 2; return g; g = 5; return g; }", 2},
        IntCase{"int g; int f() { return 1; g = 5; } int main() { f(); return g; }", 0},
        // repeated declarations keep the value
        IntCase{"int main() { int n; int k; while (n < 3) { int k; k = k + 1; n++; } return k; }", 3},
        IntCase{"int g() { int i; i = i + 1; return i; } int main() { g(); return g(); }", 1},
        // visible after the if that declared it
        IntCase{"int main() { if (TRUE) { int z; z = 7; } return z; }", 7},
        // arithmetic
        IntCase{"int main() { return 7 / 2; }", 3},
        IntCase{"int main() { return (0 - 7) / 2; }", -3},
        IntCase{"int main() { return (0 - 7) % 2; }", -1},
        IntCase{"int main() { return 7 % (0 - 2); }", 1},
        IntCase{"int main() { return 2147483647 + 1; }", INT32_MIN},
        IntCase{"int main() { return (0 - 2147483647 - 1) / (0 - 1); }", INT32_MIN},
        IntCase{"int main() { return (0 - 2147483647 - 1) % (0 - 1); }", 0},
        IntCase{"int main() { return 65536 * 65536 + 3; }", 3},
        IntCase{"int main() { return $FFFFFFFF; }", -1},
        IntCase{"int main() { return 00000000000000005; }", 5},
        // precedence as the grammar has it: a + 1 < b is a + (1 < b)... types differ there,
        // but 2 * 3 + 4 is (2 * 3) + 4 at level 1 over level 2
        IntCase{"int main() { return 2 * 3 + 4; }", 10},
        IntCase{"int main() { return 10 - 2 - 3; }", 5},
        // truth is the first byte
        IntCase{"int main() { int r; if (256) { r = 1; } return r; }", 0},
        IntCase{"int main() { int r; if (257) { r = 1; } return r; }", 1},
        // a return in the then-block does not end the function
        IntCase{"int main() { if (257) { return 1; } return 0; }", 0},
        IntCase{"int main() { int r; if (\"\") { r = 1; } return r; }", 0},
        IntCase{"int main() { int r; if (\"x\") { r = 1; } return r; }", 1},
        IntCase{"int main() { int r; if (! 5) { r = 1; } return r; }", 1},
        IntCase{"int main() { int r; if (! 4) { r = 1; } return r; }", 1},
        IntCase{"int main() { int r; if (! 257) { r = 1; } return r; }", 0},
        IntCase{"int main() { int r; if (! 0) { r = 1; } return r; }", 1},
        IntCase{"int main() { int r; if (! TRUE) { r = 1; } return r; }", 0},
        IntCase{"int main() { if (TRUE) { return 1; } else { return 0; } }", 1},
        // no short-circuit
        IntCase{"int n; bool f() { n++; return TRUE; } int main() { bool b; b = FALSE && f(); "
                "b = TRUE || f(); return n; }", 2},
        // loops
        IntCase{"int main() { int i; int s; for (i = 0; i < 5; i++) s += i; return s; }", 10},
        IntCase{"int main() { int i; do { i++; } while (i < 0) return i; }", 1},
        IntCase{"int main() { int i; i = 10; i -= 3; i *= 4; i /= 3; i %= 5; return i; }", 4},
        // arrays
        IntCase{"int main() { int n[]; n[2] = 5; n[2]++; n[2] += 1; return n[2]; }", 7},
        IntCase{"int main() { int n[]; return n[7]; }", 0},
        // an index on a scalar is ignored, but still evaluated
        IntCase{"int n; int f() { n++; return 0; } int main() { int x; int r; r = x[f()]; "
                "if (x[f()] == 0) { r = 1; } return n; }", 2},
        // globals and parameters
        IntCase{"int g; void f() { g = 5; } int main() { f(); return g; }", 5},
        IntCase{"void f(int p) { p = 5; } int main() { int p; p = 1; f(p); return p; }", 1},
        IntCase{"int x; int f() { return x; } int main() { int x; x = 3; return f(); }", 0},
        IntCase{"int x; int main() { x = 1; int x; x = 2; return x; }", 2},
        // a VOID function still has the value of its block
        IntCase{"void f() { return 4; } int main() { return f(); }", 4},
        IntCase{"int f(int a, int a) { return a; } int main() { return f(1, 2); }", 2},
        // recursion
        IntCase{"int fib(int n) { if (n < 2) { return n; } else { return fib(n - 1) + fib(n - 2); } } "
                "int main() { return fib(15); }", 610}));

// The loop appends 300 times, but the string stops at 255 characters. The later "y" finds no room
// and is lost without an error or an exception.
TEST(Interpreter, StringsConcatenateAndCutAt255) {
  ScriptFixture f;
  ASSERT_TRUE(f.load(
      "string main() { string s; int i; for (i = 0; i < 300; i++) s += \"x\"; s = s + \"y\"; return s; }"));
  auto v = f.runMain();
  // Stops the test before v is dereferenced, since a run can end without a value.
  ASSERT_TRUE(v);
  EXPECT_EQ(v->StringAt(0), std::string(255, 'x'));
  // A second load on the same fixture replaces the first script, and main now means the new one.
  ASSERT_TRUE(f.load("string main() { return \"a\" + \"b\"; }"));
  EXPECT_EQ(f.runMain()->StringAt(0), "ab");
}

TEST(Interpreter, StringArrayElements) {
  ScriptFixture f;
  // Each element is a string of its own: s takes "x", a[2] grows from "y" to "yx", and the result
  // adds s once more to make "yxx".
  ASSERT_TRUE(f.load("string main() { string a[]; string s; a[3] = \"x\"; a[2] = \"y\"; s = a[3]; "
                     "a[2] += s; return a[2] + s; }"));
  EXPECT_EQ(f.runMain()->StringAt(0), "yxx");
}

TEST(Interpreter, WholeArrayCopyTakesSizeAndElementsOneToSize) {
  ScriptFixture f;
  int32_t sizeSeen = -1;
  // The brackets after a make b an array as well. The size is 5 when b = a runs, so elements 1 to
  // 5 are copied, while "r" in 6 and "zero" in 0 stay behind. Element 1 is written again after
  // setSize because the resize comes between the two writes. The codes 52, 42 and 40 stand for no
  // result, a string and an int.
  ASSERT_TRUE(f.load("string a[], b; void main() { a[1] = \"lost\"; setSize(\"a\", 5); a[1] = \"p\"; a[5] = \"q\"; "
                     "a[6] = \"r\"; a[0] = \"zero\"; b[0] = \"keep\"; b = a; }",
                     [&](script::TCInterpreterEx& i) { i.RegisterFunction("setSize", 52, {i.MakeParam("name", 42), i.MakeParam("n", 40)}); }));
  // The handler can ignore the function name because setSize is the only one registered. It finds
  // the array by the name held in its parameter.
  f.interp.OnExecuteCustomFunction = [&](script::TCInterpreterEx& i, const std::string&, script::TScriptVar* l) {
    i.SetArraySize(l, i.GetStringVar(l, "name"), i.GetIntVar(l, "n"));
    return std::unique_ptr<script::TScriptVar>();
  };
  f.runMain();
  // Checks that b is in the global list first, as the accessors below would answer a missing name
  // with defaults and boxes.
  script::TScriptVar* b = script::findVar(f.interp.Globals(), "b");
  ASSERT_TRUE(b);
  sizeSeen = f.interp.GetArraySize(nullptr, "b");
  EXPECT_EQ(sizeSeen, 5);
  EXPECT_EQ(f.interp.GetStringVar(nullptr, "b", 1), "p");
  EXPECT_EQ(f.interp.GetStringVar(nullptr, "b", 5), "q");
  EXPECT_EQ(f.interp.GetStringVar(nullptr, "b", 6), "");  // beyond Size: not copied
  // The "keep" stored in b[0] before the assignment is gone too, so the target gets new contents
  // and is not merged with the old ones.
  EXPECT_EQ(f.interp.GetStringVar(nullptr, "b", 0), "");  // element 0 is not copied
}

TEST(Interpreter, ArrayArgumentIsACopy) {
  ScriptFixture f;
  // The parameter is declared as a plain int and still becomes an array, because it takes its
  // shape from the argument. The 99 goes into the copy, so the caller still reads 1.
  EXPECT_EQ(f.intResult("void f(int a) { a[2] = 99; } int main() { int n[]; n[2] = 1; f(n); return n[2]; }"), 1);
  // The same call read from the other side: the elements do reach the callee, so the copy is a
  // full one.
  EXPECT_EQ(f.intResult("int f(int a) { return a[2]; } int main() { int n[]; n[2] = 8; return f(n); }"), 8);
}

TEST(Interpreter, UnknownVariablesShowBoxesAndGoOn) {
  ScriptFixture f;
  // Writing to an unknown name costs one box with an empty caption, and the script continues with
  // the next statement.
  EXPECT_EQ(f.intResult("int main() { nope = 1; return 4; }"), 4);
  ASSERT_EQ(f.boxes.shown.size(), 1u);
  EXPECT_EQ(f.boxes.shown[0].text, "Konnte Var nope nicht setzen!");
  EXPECT_EQ(f.boxes.shown[0].caption, "");
  f.boxes.shown.clear();
  // Reading an unknown name shows its box and yields no value. That alone does not stop the
  // script, but "+" needs a left operand, so the error is reported at the "+" in column 26.
  EXPECT_EQ(f.errorOf("int main() { return nope + 1; }"),
            "Laufzeitfehler im C-Interpreter:\rWert erwartet (Zeile 1, Spalte 26).");
  ASSERT_EQ(f.boxes.shown.size(), 1u);
  EXPECT_EQ(f.boxes.shown[0].text, "Konnte Var nope nicht kopieren!");
}

// A script and the complete error text it must raise, position included.
struct ErrorCase {
  const char* script;
  const char* message;
};
// Names the case by its script, in test lists and failure messages.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.script)); }

class RunTimeErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RunTimeErrors, Raise) {
  ScriptFixture f;
  // Compared as a whole and not by a part, so a change in wording, line or column fails the test.
  EXPECT_EQ(f.errorOf(GetParam().script), GetParam().message) << GetParam().script;
}

// These prefixes end just before the position, which each case appends by joining adjacent
// literals, so they must remain macros for plain string literals. CMP and ARI cover operands of
// two different types, such as TRUE == 1 or 1 + TRUE.
#define CMP "Laufzeitfehler im C-Interpreter:\rParameter in Vergleich nicht kompatibel "
#define ARI "Laufzeitfehler im C-Interpreter:\rParameter in arithmetischer Anweisung nicht kompatibel "
// Used where the types agree or there is one operand, but the operator does not accept that type,
// as in TRUE + TRUE, "a" < "b" or s++ on a string.
#define TYP "Laufzeitfehler im C-Interpreter:\rDatentyp in Anweisung nicht zul\xE4ssig "

// Errors between operands point at the operator: in "int main() { if (TRUE == 1)" the "==" stands
// in column 23. A failed call points at the "(" after the name, as in column 56 for f(1). The
// division messages carry no position: "/" tells 1 / 0 from 0 / 0 in the manner of floating-point
// arithmetic, while "%" reports an integer division. A literal split after \xDF keeps the
// following "e" from being read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Templates, RunTimeErrors,
    ::testing::Values(
        ErrorCase{"int main() { if (TRUE == 1) { return 1; } }", CMP "(Zeile 1, Spalte 23)."},
        ErrorCase{"int main() {\nif (\"a\" < 1) { return 1; } }", CMP "(Zeile 2, Spalte 9)."},
        ErrorCase{"int main() { return 1 + TRUE; }", ARI "(Zeile 1, Spalte 23)."},
        ErrorCase{"int main() { int i; i += \"a\"; }", ARI "(Zeile 1, Spalte 23)."},
        ErrorCase{"int main() { return TRUE + TRUE; }", TYP "(Zeile 1, Spalte 26)."},
        ErrorCase{"int main() { return \"a\" - \"b\"; }", TYP "(Zeile 1, Spalte 25)."},
        ErrorCase{"int main() { if (\"a\" < \"b\") { return 1; } }", TYP "(Zeile 1, Spalte 22)."},
        ErrorCase{"int main() { string s; s++; }", TYP "(Zeile 1, Spalte 25)."},
        ErrorCase{"int main() { int n[]; return n[101]; }",
                  "Laufzeitfehler im C-Interpreter:\rArrayindex au\xDF" "erhalb des Bereichs (Zeile 1, Spalte 31)."},
        ErrorCase{"int main() { int n[]; n[0 - 1] = 1; }",
                  "Laufzeitfehler im C-Interpreter:\rArrayindex au\xDF" "erhalb des Bereichs (Zeile 1, Spalte 32)."},
        ErrorCase{"int main() { int s; s = \"x\"; }",
                  "Laufzeitfehler im C-Interpreter:\rWert in Zuweisung nicht kompatibel (Zeile 1, Spalte 23)."},
        ErrorCase{"int main() { int s; int a[]; s = a; }",
                  "Laufzeitfehler im C-Interpreter:\rWert in Zuweisung nicht kompatibel (Zeile 1, Spalte 32)."},
        ErrorCase{"void f() { } int main() { return f() + 1; }",
                  "Laufzeitfehler im C-Interpreter:\rWert erwartet (Zeile 1, Spalte 38)."},
        ErrorCase{"int f(int a, int b) { return a; } int main() { return f(1); }",
                  "Laufzeitfehler im C-Interpreter:\rZu wenige Argumente im Funktionsaufruf (Zeile 1, Spalte 56)."},
        ErrorCase{"int main() { return 1 / 0; }", "Gleitkommadivision durch Null"},
        ErrorCase{"int main() { return 0 / 0; }", "Ung\xFCltige Gleitkommaoperation"},
        ErrorCase{"int main() { return 1 % 0; }", "Division durch Null"},
        ErrorCase{"int main() { return 2147483648; }", "'2147483648' ist kein g\xFCltiger Integerwert"},
        ErrorCase{"int f(int n) { return f(n + 1); } int main() { return f(0); }",
                  "Laufzeitfehler im C-Interpreter:\rRekursion zu tief (Zeile 1, Spalte 24)."}));

TEST(Interpreter, OutOfRangeLiteralInABranchNotTakenIsHarmless) {
  ScriptFixture f;
  // A literal is converted when it is evaluated, not when the script is loaded. The table above
  // has 2147483648 failing in a return that is reached; here the branch is skipped and the
  // oversized number does no harm.
  EXPECT_EQ(f.intResult("int main() { if (FALSE) { return 99999999999; } return 1; }"), 1);
}

TEST(Interpreter, StepLimitStopsEndlessLoop) {
  ScriptFixture f;
  // Set before errorOf loads and runs the script, so the limit holds for the whole run. The
  // condition never turns false, which leaves the step count as the only way out.
  f.interp.SetStepLimit(1000);
  // Column 15 is the first letter of "while", so the report names the loop that was running.
  EXPECT_EQ(f.errorOf("void main() { while (TRUE) { } }"),
            "Laufzeitfehler im C-Interpreter:\rSchrittgrenze erreicht (Zeile 1, Spalte 15).");
}

TEST(Interpreter, DeclarationInLoopDoesNotGrowMemory) {
  // Many rounds of a declaration of a big array: one slot, reused.
  ScriptFixture f;
  // Reaching the full 100000 shows that no round ran into a memory error. The declaration finds
  // the variable from the first round and keeps it, just as the repeated "int k" does in the table
  // of results.
  EXPECT_EQ(f.intResult("int main() { int i; for (i = 0; i < 100000; i++) { string big[]; big[1] = \"x\"; } "
                        "return i; }"), 100000);
}

}  // namespace
