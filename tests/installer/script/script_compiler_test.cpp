#include <gtest/gtest.h>

#include "tests/installer/script/script_fixture.h"

using script::TCInterpreterEx;
using script::TScriptVar;
using script_test::ScriptFixture;

namespace {

// What a run showed: main's value (or the error), the boxes, the globals afterwards.
struct Outcome {
  std::string value;
  std::vector<std::string> boxes;
  std::string globals;
};

std::string describe(const script::ScriptStorage& v) {
  switch (v.VarType) {
    case script::kTypeInt: return "INT " + std::to_string(v.IntAt(0));
    case script::kTypeBool: return "BOOL " + std::to_string(v.ByteAt(0));
    case script::kTypeString: return "STRING " + std::string(v.StringAt(0));
    default: return "?";
  }
}

// A host with functions that change the globals while the script runs.
void hostFunctions(TCInterpreterEx& in) {
  in.RegisterFunction("declare", script::kTypeVoid, {in.MakeParam("name", script::kTypeString)});
  in.RegisterFunction("freeAll", script::kTypeVoid, {});
  in.RegisterFunction("text", script::kTypeString, {in.MakeParam("s", script::kTypeString)});
}

std::unique_ptr<TScriptVar> hostCall(TCInterpreterEx& in, const std::string& name, TScriptVar* l) {
  if (name == "declare") in.DeclareGlobalInt(in.GetStringVar(l, "name"), 40);
  if (name == "freeAll") in.FreeGlobals();
  if (name == "text") return TCInterpreterEx::NewStringValue(in.GetStringVar(l, "s"));
  return nullptr;
}

Outcome run(const std::string& text, bool typed) {
  ScriptFixture f;
  f.interp.SetTypedCode(typed);
  f.interp.SetStepLimit(100000);
  Outcome o;
  if (!f.load(text, hostFunctions)) return {"parse error", {}, {}};
  f.interp.OnExecuteCustomFunction = hostCall;
  try {
    auto v = f.runMain();
    o.value = v ? describe(*v) : "none";
  } catch (const std::exception& e) {
    o.value = std::string("error: ") + e.what();
  }
  for (const auto& b : f.boxes.shown) o.boxes.push_back(b.caption + "|" + b.text);
  for (TScriptVar* v = f.interp.Globals(); v; v = v->Next.get()) o.globals += v->Name + "=" + describe(*v) + ";";
  return o;
}

struct Case {
  const char* script;
  const char* value;  // main's value as describe() gives it, or the start of the error
};
// Names the case by its script, in test lists and failure messages.
void PrintTo(const Case& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.script)); }

class TypedAndGenericCode : public ::testing::TestWithParam<Case> {};

// Typed instructions are taken where the compiler knows the types; whatever they do must be
// what the generic rules do.
TEST_P(TypedAndGenericCode, Agree) {
  const Case& c = GetParam();
  const Outcome typed = run(c.script, true), generic = run(c.script, false);
  EXPECT_EQ(typed.value, generic.value) << c.script;
  EXPECT_EQ(typed.boxes, generic.boxes) << c.script;
  EXPECT_EQ(typed.globals, generic.globals) << c.script;
  EXPECT_EQ(typed.value.rfind(c.value, 0), 0u) << c.script << "\n" << typed.value;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, TypedAndGenericCode,
    ::testing::Values(
        // a declaration inside a branch does not cover the code after it: the global is found
        // until the declaration has run
        Case{"int x; int main() { int r; x = 5; if (r == 1) { int x; x = 7; } r = x; return r; }", "INT 5"},
        Case{"int x; int main() { int i; int s; x = 10; for (i = 0; i < 3; i++) { s = s + x; "
             "if (i == 0) { int x; x = 1; } } return s; }", "INT 12"},
        Case{"int main() { int i; for (i = 0; i < 2; i++) { if (i == 1) { q = 3; } int q; q++; } return q; }",
             "INT 4"},
        // a parameter takes the argument's type: the typed form for INT, the generic one else
        Case{"int twice(int a) { return a + a; } int main() { return twice(21); }", "INT 42"},
        Case{"int twice(int a) { return a + a; } string main() { return twice(\"ab\"); }", "STRING abab"},
        Case{"int twice(int a) { return a + a; } string main() { return twice(text(\"cd\")); }",
             "STRING cdcd"},
        Case{"int twice(int a) { return a + a; } int main() { return twice(TRUE); }",
             "error: Laufzeitfehler im C-Interpreter:\rDatentyp in Anweisung nicht zul\xE4ssig"},
        Case{"int first(int a) { return a[2]; } int main() { int n[]; n[2] = 9; return first(n); }", "INT 9"},
        // the function's value is that of the last statement that ran, a call statement's too
        Case{"int seven() { return 7; } int main() { seven(); }", "INT 7"},
        Case{"int main() { int i; while (i < 3) { i++; return i; } }", "INT 3"},
        Case{"int main() { int i; for (i = 0; i < 3; i++) { return 9; } }", "none"},
        Case{"int main() { int i; if (i == 0) { i = 2; } }", "none"},
        // texts: appending in place, a text added to itself, a global changed meanwhile
        Case{"string main() { string s; s = \"ab\"; s = s + s; s = \"x\" + s; s = s + \"-\" + s; return s; }",
             "STRING xabab-xabab"},
        Case{"string g; string f() { g = \"changed\"; return \"!\"; } string main() { g = \"a\"; g = g + f(); "
             "return g; }", "STRING a!"},
        Case{"string main() { string s; int i; for (i = 0; i < 300; i++) s = s + \"x\"; return s; }",
             "STRING xxxxxxxxxx"},
        // arrays of each kind, elements compounded, indexes out of range
        Case{"int main() { int n[]; int i; for (i = 1; i <= 5; i++) n[i] = i * i; n[3] += n[2]; n[4]--; "
             "return n[3] + n[4]; }", "INT 28"},
        Case{"string main() { string a[]; a[1] = \"p\"; a[1] += \"q\"; a[2] = a[1] + a[1]; return a[2]; }",
             "STRING pqpq"},
        Case{"bool main() { bool b[]; b[3] = TRUE; b[4] = ! b[3]; return b[3] && ! b[4]; }", "BOOL 1"},
        Case{"int main() { int n[]; return n[101]; }",
             "error: Laufzeitfehler im C-Interpreter:\rArrayindex au\xDF" "erhalb des Bereichs"},
        Case{"int main() { int n[]; n[1] += \"x\"; }",
             "error: Laufzeitfehler im C-Interpreter:\rParameter in arithmetischer Anweisung nicht kompatibel"},
        // division of variables by zero
        Case{"int main() { int a; int b; b = 7; return b / a; }", "error: Gleitkommadivision durch Null"},
        Case{"int main() { int a; int b; b = 7; b %= a; }", "error: Division durch Null"},
        // the host changes the globals while the script runs
        Case{"int main() { declare(\"fresh\"); return fresh + 2; }", "INT 42"},
        Case{"int g; int main() { g = 1; freeAll(); g = 2; return 5; }", "INT 5"},
        Case{"int g; int main() { g = 1; freeAll(); declare(\"g\"); g++; return g; }", "INT 41"},
        // truth is the first byte, whatever the type
        Case{"int main() { int r; if (256) { r = 1; } if (! 257) { r = r + 2; } if (\"\") { r = r + 4; } "
             "return r; }", "INT 0"},
        // && and || evaluate both sides
        Case{"int n; bool f() { n++; return FALSE; } int main() { bool b; b = f() && f(); b = TRUE || f(); "
             "return n; }", "INT 3"}));

struct Button : script::TControlObject {};

// A host function's argument list is kept for its next call; a call made while the list is in
// use (from an event its own call lets in) gets a list of its own.
TEST(HostCalls, AHostFunctionEnteredAgainKeepsBothArgumentLists) {
  ScriptFixture f;
  ASSERT_TRUE(f.load("string log; void onClick(string who) { log = log + wait(\"inner\"); } "
                     "string main() { log = wait(\"outer\") + log; return log; }",
                     [](TCInterpreterEx& in) {
                       in.RegisterFunction("wait", script::kTypeString, {in.MakeParam("s", script::kTypeString)});
                     }));
  auto button = std::make_unique<Button>();
  Button* raw = button.get();
  f.interp.AddControl(std::move(button), "b", "onClick");
  int calls = 0;
  f.interp.OnExecuteCustomFunction = [&](TCInterpreterEx& in, const std::string&, TScriptVar* l) {
    if (++calls == 1) in.ControlEvent(raw);  // the handler calls wait again
    return TCInterpreterEx::NewStringValue("[" + in.GetStringVar(l, "s") + "]");
  };
  auto v = f.runMain();
  ASSERT_TRUE(v);
  EXPECT_EQ(v->StringAt(0), "[outer][inner]");
}

TEST(HostCalls, AnEventHandlerThatIsAHostFunctionGetsTheControlsName) {
  ScriptFixture f;
  ASSERT_TRUE(f.load("void main() { }", [](TCInterpreterEx& in) {
    in.RegisterFunction("clicked", script::kTypeVoid, {in.MakeParam("who", script::kTypeString)});
  }));
  std::string who;
  f.interp.OnExecuteCustomFunction = [&](TCInterpreterEx& in, const std::string& name, TScriptVar* l) {
    if (name == "clicked") who = in.GetStringVar(l, "who");
    return std::unique_ptr<TScriptVar>();
  };
  auto button = std::make_unique<Button>();
  Button* raw = button.get();
  f.interp.AddControl(std::move(button), "ok", "clicked");
  f.interp.ControlEvent(raw);
  EXPECT_EQ(who, "ok");
}

TEST(TypedAndGenericCode, DeepRecursionEndsAtTheCallDepthLimit) {
  const std::string script = "int depth; int f(int n) { depth = n; return f(n + 1); } int main() { return f(1); }";
  for (bool typed : {true, false}) {
    ScriptFixture f;
    f.interp.SetTypedCode(typed);
    ASSERT_TRUE(f.load(script));
    EXPECT_THROW(f.runMain(), platform::AppError);
    // main's frame and the first call's count too
    EXPECT_EQ(f.interp.GetIntVar(nullptr, "depth"), script::kMaxCallDepth - 1) << typed;
  }
}

}  // namespace
