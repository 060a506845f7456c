/*
 * Exercises the border between scripts and the program that hosts them: native functions called
 * from script text, accessors that reach script variables by name, and a table of controls whose
 * events run script handlers. A test loads script text through the fixture, usually with a
 * callback that registers host functions, then sets OnExecuteCustomFunction before a run that
 * calls them. Registration is enough for loading and for PreCheck, while the handler is needed
 * when the script runs. Failures surface in two ways, as message boxes recorded in f.boxes.shown
 * or as a thrown platform::AppError. The recorded boxes pile up within a fixture, so several tests
 * clear them between stages.
 */
#include <gtest/gtest.h>

#include "tests/installer/script/script_fixture.h"

using script::TCInterpreterEx;
using script::TScriptVar;
using script_test::ScriptFixture;

namespace {

const int32_t S = 42, I = 40, V = 52;

// A host with one function "hostf(string s)" that records its calls and returns "host:" + s.
struct Host {
  // Receives each dispatched name before the name is examined, so an empty list proves that the
  // interpreter never asked the host.
  std::vector<std::string> calls;
  void install(ScriptFixture& f) {
    // The lambda keeps a pointer to this Host, so the Host must stay alive and in place as long as
    // a script may call into it.
    f.interp.OnExecuteCustomFunction = [this](TCInterpreterEx& in, const std::string& name, TScriptVar* l) {
      calls.push_back(name);
      // Arguments are not passed by position. The handler fetches them from the list l under the
      // names given at registration, here "s".
      if (name == "hostf") return TCInterpreterEx::NewStringValue("host:" + in.GetStringVar(l, "s"));
      // No parameter "g" is registered for this function, so the lookup through l has to get past
      // the call's own variables to a global.
      if (name == "readg") return TCInterpreterEx::NewIntValue(in.GetIntVar(l, "g"));
      // Two lookups: "s" yields the name of an array, and that name is then looked up through the
      // same list. The array itself is never an argument.
      if (name == "size") return TCInterpreterEx::NewIntValue(in.GetArraySize(l, in.GetStringVar(l, "s")));
      // Falls through to the null result below, because a V function has no value to hand back.
      if (name == "resize") in.SetArraySize(l, in.GetStringVar(l, "s"), 3);
      return std::unique_ptr<TScriptVar>();
    };
  }
  // Static, so that it can be given to load() directly without a Host. A test that runs host
  // functions must also call install().
  static void registerAll(TCInterpreterEx& in) {
    in.DeclareGlobalInt("answer", 42);
    in.RegisterFunction("hostf", S, {in.MakeParam("s", S)});
    in.RegisterFunction("readg", I, {});
    in.RegisterFunction("size", I, {in.MakeParam("s", S)});
    in.RegisterFunction("resize", V, {in.MakeParam("s", S)});
  }
};

// The argument expression is evaluated before the host is asked: the handler sees the finished
// "xy" and returns "host:xy".
TEST(HostBridge, HostFunctionReceivesArgumentsByParameterName) {
  ScriptFixture f;
  Host h;
  ASSERT_TRUE(f.load("string main() { return hostf(\"x\" + \"y\"); }", Host::registerAll));
  h.install(f);
  EXPECT_EQ(f.runMain()->StringAt(0), "host:xy");
  EXPECT_EQ(h.calls, std::vector<std::string>{"hostf"});
}

// The script defines a function with the same name as a registered one. The script's version wins
// and the handler is not consulted, which the empty call list shows.
TEST(HostBridge, ScriptFunctionHidesHostFunction) {
  ScriptFixture f;
  Host h;
  ASSERT_TRUE(f.load("string hostf(string s) { return \"script\"; } string main() { return hostf(\"a\"); }",
                     Host::registerAll));
  h.install(f);
  EXPECT_EQ(f.runMain()->StringAt(0), "script");
  EXPECT_TRUE(h.calls.empty());
}

// Global g is set to 17 and then read by a host function that declares no parameters. The empty
// box list shows that the lookup succeeded without a complaint.
TEST(HostBridge, HostReadsGlobalThroughUnregisteredParameterName) {
  ScriptFixture f;
  Host h;
  ASSERT_TRUE(f.load("int g; int main() { g = 17; return readg(); }", Host::registerAll));
  h.install(f);
  EXPECT_EQ(f.runMain()->IntAt(0), 17);
  EXPECT_TRUE(f.boxes.shown.empty());
}

TEST(HostBridge, DeclareGlobalIntOnEmptyListAndBehindScriptGlobal) {
  ScriptFixture f;
  // This script declares no variable, so "answer" can come only from the registration callback.
  ASSERT_TRUE(f.load("int main() { return answer; }", Host::registerAll));
  EXPECT_EQ(f.runMain()->IntAt(0), 42);
  // the script's own global of that name is found and receives the value
  ASSERT_TRUE(f.load("int answer; int main() { answer += 1; return answer; }", Host::registerAll));
  // The script's variable starts at the registered 42 instead of 0, and += 1 makes it 43.
  EXPECT_EQ(f.runMain()->IntAt(0), 43);
  int named = 0;
  // Walks the raw list, since a lookup by name would stop at one match. The comparison adds 1 for
  // each entry with that name.
  for (TScriptVar* v = f.interp.Globals(); v; v = v->Next.get()) named += v->Name == "answer";
  // The script's entry and the registered one both stay in the list, so names there are not
  // unique.
  EXPECT_EQ(named, 2);
  // a name beyond 255 characters is cut, and the value reaches the cut name
  f.boxes.shown.clear();
  f.interp.DeclareGlobalInt(std::string(300, 'q'), 9);
  EXPECT_TRUE(f.boxes.shown.empty());
  EXPECT_EQ(f.interp.GetIntVar(nullptr, std::string(255, 'q')), 9);
}

// The unknown call sits inside an if in a function that main never calls, so PreCheck must walk
// the function bodies and not the path of execution. The call to hostf passes on its registration
// alone, as no handler is installed here.
TEST(HostBridge, PreCheckFindsCallInUncalledFunction) {
  ScriptFixture f;
  ASSERT_TRUE(f.load("void unused() { if (TRUE) { missing(1); } } void main() { hostf(\"a\"); }",
                     Host::registerAll));
  EXPECT_FALSE(f.interp.PreCheck());
  ASSERT_EQ(f.boxes.shown.size(), 1u);
  EXPECT_EQ(f.boxes.shown[0].text, "Funktion missing nicht gefunden!");
  // The literal is split because a hex escape takes in all hex digits that follow, and the "f" of
  // "fung" is one.
  EXPECT_EQ(f.boxes.shown[0].caption, "Vorpr\xFC" "fung");
  ASSERT_TRUE(f.load("void main() { hostf(\"a\"); }", Host::registerAll));
  EXPECT_TRUE(f.interp.PreCheck());
}

// CheckMain answers with an error text, so an empty string means success. Both a missing main and
// a main with a parameter are refused.
TEST(HostBridge, MainMustExistWithoutParameters) {
  ScriptFixture f;
  ASSERT_TRUE(f.load("void start() { }"));
  EXPECT_FALSE(f.interp.CheckMain().empty());
  ASSERT_TRUE(f.load("void main(int a) { }"));
  EXPECT_FALSE(f.interp.CheckMain().empty());
  ASSERT_TRUE(f.load("void main() { }"));
  EXPECT_EQ(f.interp.CheckMain(), "");
}

TEST(HostBridge, AccessorMessagesForMissingNames) {
  ScriptFixture f;
  // After the run, s is the one global, with elements 1 and 10 filled. The last expectation of
  // this test depends on exactly that content.
  ASSERT_TRUE(f.load("string s[]; void main() { s[1] = \"eins\"; s[10] = \"zehn\"; }"));
  f.runMain();
  TCInterpreterEx& in = f.interp;
  // Five accesses to an unknown name follow. The getters fall back to 0, an empty string or false,
  // and each access adds one box, so box 3 belongs to SetIntVar and box 4 to GetArraySize.
  EXPECT_EQ(in.GetIntVar(nullptr, "nix"), 0);
  EXPECT_EQ(in.GetStringVar(nullptr, "nix"), "");
  EXPECT_FALSE(in.GetBoolVar(nullptr, "nix"));
  in.SetIntVar(nullptr, "nix", 1);
  EXPECT_EQ(in.GetArraySize(nullptr, "nix"), 0);
  ASSERT_EQ(f.boxes.shown.size(), 5u);
  EXPECT_EQ(f.boxes.shown[0].text, "FEHLER: Konnte variable nix nicht finden!");
  EXPECT_EQ(f.boxes.shown[3].text, "Konnte Var nix nicht setzen!");
  EXPECT_EQ(f.boxes.shown[4].text, "variable nix nicht gefunden");
  EXPECT_EQ(f.boxes.shown[4].caption, "getarraysize");
  f.boxes.shown.clear();

  // A failed resize shows three boxes in a fixed order: the message, a dump of the list that was
  // passed in, and a dump of the globals.
  in.SetArraySize(nullptr, "nix", 3);
  ASSERT_EQ(f.boxes.shown.size(), 3u);
  EXPECT_EQ(f.boxes.shown[0].text, "Variable nix nicht gefunden!");
  EXPECT_EQ(f.boxes.shown[0].caption, "setarraysize");
  EXPECT_EQ(f.boxes.shown[1].text, "varStack-Dump\r\r");  // the given list: empty
  EXPECT_EQ(f.boxes.shown[2].caption, "Dump");
  // A string array is dumped as elements 1 to 10, each followed by "\r". After "eins\r" come eight
  // bare "\r" for the empty elements 2 to 9, then "zehn\r".
  EXPECT_EQ(f.boxes.shown[2].text, "varStack-Dump\r\rs (Wert: eins\r\r\r\r\r\r\r\r\rzehn\r)\r");
}

TEST(HostBridge, DumpVarsOfEachKind) {
  ScriptFixture f;
  ASSERT_TRUE(f.load("int n; bool b; string t; int a[]; string s[]; void main() { n = 0 - 5; t = \"x\"; "
                     "a[0] = 7; s[1] = \"e\"; }"));
  f.runMain();
  f.interp.SetArraySize(nullptr, "s", 3);  // a STRING array of Size 3 still shows ten elements
  // Written again after the resize, so that the expected dump does not depend on whether the old
  // text survives it.
  f.interp.SetStringVar(nullptr, "s", "e", 1);
  f.interp.DumpVars(f.interp.Globals());
  ASSERT_EQ(f.boxes.shown.size(), 1u);
  // The int array shows one value, the 7 in element 0, whereas the string array shows ten lines. A
  // bool that was never assigned has an empty value.
  EXPECT_EQ(f.boxes.shown[0].text,
            "varStack-Dump\r\rn (Wert: -5)\rb (Wert: )\rt (Wert: x)\ra (Wert: 7)\r"
            "s (Wert: e\r\r\r\r\r\r\r\r\r\r)\r");
}

TEST(HostBridge, ArraySizeThroughHostAndUnknownTarget) {
  ScriptFixture f;
  Host h;
  // The script passes the array's name as text. Both host functions find the global through the
  // list of their own call, and size reports the 3 that resize has set.
  ASSERT_TRUE(f.load("int a[]; int main() { resize(\"a\"); return size(\"a\"); }", Host::registerAll));
  h.install(f);
  EXPECT_EQ(f.runMain()->IntAt(0), 3);
  // an out-of-range size is refused, not allocated
  EXPECT_THROW(f.interp.SetArraySize(nullptr, "a", -1), platform::AppError);
  EXPECT_THROW(f.interp.SetArraySize(nullptr, "a", 1 << 30), platform::AppError);
  // a whole array stored into an unknown name: the resize messages, then one per element
  ASSERT_TRUE(f.load("int a[]; void main() { int x; resize(\"a\"); nope = a; }", Host::registerAll));
  h.install(f);
  f.boxes.shown.clear();
  f.runMain();
  // The array has size 3, so the count is three boxes from the failed resize of "nope" plus one
  // for each of its three elements, six in all.
  ASSERT_EQ(f.boxes.shown.size(), 6u);
  EXPECT_EQ(f.boxes.shown[0].text, "Variable nope nicht gefunden!");
  // The first dump lists main's own variables, here x. The list in use at the assignment is
  // therefore main's and not the global one.
  EXPECT_EQ(f.boxes.shown[1].text, "varStack-Dump\r\rx (Wert: 0)\r");
  EXPECT_EQ(f.boxes.shown[3].text, "Konnte Var nope nicht setzen!");
  EXPECT_EQ(f.boxes.shown[5].text, "Konnte Var nope nicht setzen!");
}

TEST(HostBridge, AccessorsReadElementsAndStayInsideStorage) {
  ScriptFixture f;
  ASSERT_TRUE(f.load("int n[]; bool b[]; void main() { n[2] = 9; b[3] = TRUE; }"));
  f.runMain();
  // The trailing argument is the element index. Reading far outside the storage yields 0 without a
  // box.
  EXPECT_EQ(f.interp.GetIntVar(nullptr, "n", 2), 9);
  EXPECT_EQ(f.interp.GetIntVar(nullptr, "n", 5000), 0);
  EXPECT_TRUE(f.interp.GetBoolVar(nullptr, "b", 3));
  f.interp.SetIntVar(nullptr, "n", 1, 100);
  // Index 100 is the last one that can be stored. The accessors ignore 101 quietly, while the same
  // index used inside a script raises a run-time error.
  EXPECT_EQ(f.interp.GetIntVar(nullptr, "n", 100), 1);
  f.interp.SetIntVar(nullptr, "n", 1, 101);  // beyond the storage: ignored
  EXPECT_TRUE(f.boxes.shown.empty());
}

// A control that adds one to the test's counter when it is destroyed, which makes visible when the
// interpreter frees what it owns.
struct Widget : script::TControlObject {
  explicit Widget(int* freed) : freed(freed) {}
  ~Widget() override { ++*freed; }
  int* freed;
};

// Controls are numbered from 1, so 0 is free to mean "not found" or "not added". Removing an entry
// closes the gap and renumbers those behind it, so a stored number is not a lasting handle.
TEST(HostBridge, ControlTable) {
  ScriptFixture f;
  int freed = 0;
  std::vector<Widget*> w;
  for (int i = 1; i <= 5; ++i) {
    auto obj = std::make_unique<Widget>(&freed);
    // The raw pointer is taken before ownership moves into the table. It dangles once its control
    // is removed, and the test goes on to use just w[4], which is still alive then.
    w.push_back(obj.get());
    EXPECT_EQ(f.interp.AddControl(std::move(obj), "c" + std::to_string(i)), i);
  }
  f.interp.RemoveControl(3);
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(f.interp.ControlCount(), 4);
  // With entry 3 gone, "c4" moves from 4 to 3 and "c5" from 5 to 4.
  EXPECT_EQ(f.interp.FindControl("c4"), 3);
  EXPECT_EQ(f.interp.FindControl("c5"), 4);
  EXPECT_EQ(f.interp.FindControl("c3"), 0);
  EXPECT_EQ(f.interp.FindControlBySender(w[4]), 4);
  // Numbers outside the table are ignored, so the result of a failed FindControl can be passed on
  // without a check.
  f.interp.RemoveControl(0);
  f.interp.RemoveControl(99);
  EXPECT_EQ(f.interp.ControlCount(), 4);
  f.interp.ClearControls();
  // One control was freed by RemoveControl and the remaining four by ClearControls.
  EXPECT_EQ(freed, 5);
  // Fills the table to its limit under a single name, which shows that AddControl does not insist
  // on unique names.
  for (int i = 0; i < script::kMaxControls; ++i)
    f.interp.AddControl(std::make_unique<Widget>(&freed), "x");
  EXPECT_EQ(f.interp.AddControl(std::make_unique<Widget>(&freed), "over"), 0);  // refused, freed
  EXPECT_EQ(f.interp.ControlCount(), script::kMaxControls);
}

TEST(HostBridge, ControlEventCallsHandlerWithTheEntryName) {
  ScriptFixture f;
  // The test never runs main. Globals and handlers are ready as soon as the script is loaded.
  ASSERT_TRUE(f.load("string last; int count; void onClick(string who) { last = who; count++; } "
                     "void noArgs() { count += 10; } void main() { }"));
  int freed = 0;
  auto a = std::make_unique<Widget>(&freed);
  auto b = std::make_unique<Widget>(&freed);
  auto c = std::make_unique<Widget>(&freed);
  // Taken before the moves below, after which a, b and c are null.
  Widget *pa = a.get(), *pb = b.get(), *pc = c.get();
  f.interp.AddControl(std::move(a), "radio1", "onClick");
  f.interp.AddControl(std::move(b), "button", "");
  f.interp.AddControl(std::move(c), "other", "noArgs");
  f.interp.ControlEvent(pa);
  f.interp.ControlEvent(pb);  // empty handler: nothing
  f.interp.ControlEvent(pc);  // a handler without parameters ignores the name
  // Control() gives access to the live entry, so this changes which handler the next event looks
  // for. A name that matches no function is skipped without a box.
  f.interp.Control(2).handler = "doesNotExist";
  f.interp.ControlEvent(pb);
  EXPECT_EQ(f.interp.GetStringVar(nullptr, "last"), "radio1");
  // onClick adds 1 and noArgs adds 10. The two events of the second control add nothing.
  EXPECT_EQ(f.interp.GetIntVar(nullptr, "count"), 11);
  EXPECT_TRUE(f.boxes.shown.empty());
}

TEST(HostBridge, CapacitiesAreRefused) {
  ScriptFixture f;
  std::string many;
  // Makes f0 to f500. With main and the host's h that is 503 functions for 500 places, so f500,
  // main and h are left out, the three that the message counts.
  for (int i = 0; i < 501; ++i) many += "void f" + std::to_string(i) + "() { } ";
  ASSERT_TRUE(f.load(many + "void main() { }", [](TCInterpreterEx& in) { in.RegisterFunction("h", V, {}); }));
  EXPECT_EQ(f.interp.FunctionCount(), 500);
  EXPECT_FALSE(f.interp.PreCheck());
  // the script's own two and the host's one refused: one message for all three
  ASSERT_EQ(f.boxes.shown.size(), 1u);
  EXPECT_EQ(f.boxes.shown[0].text, "Zu viele Funktionen: 3 Funktionen ab f500 werden nicht eingetragen (h\xF6" "chstens 500).");
  f.boxes.shown.clear();
  std::string params;
  for (int i = 0; i < 21; ++i) params += std::string(i ? ", " : "") + "int p" + std::to_string(i);
  ASSERT_TRUE(f.load("void big(" + params + ") { } void main() { }"));
  EXPECT_FALSE(f.interp.PreCheck());
  // A function with 21 parameters is dropped as a whole and not entered with a shortened list.
  EXPECT_EQ(f.interp.FindFunction("big"), nullptr);
  f.boxes.shown.clear();
  ASSERT_TRUE(f.load("void main() { }", [](TCInterpreterEx& in) {
    in.RegisterFunction("h", V, std::vector<script::TParamDef>(21, in.MakeParam("p", I)));
  }));
  // Just main is left, as the host function with 21 parameters was refused too. Its box appears
  // without a call to PreCheck.
  EXPECT_EQ(f.interp.FunctionCount(), 1);
  EXPECT_EQ(f.boxes.shown.size(), 1u);
}

TEST(HostBridge, RunTimeErrorInsideHostCallUnwindsCleanly) {
  ScriptFixture f;
  Host h;
  // f calls itself without end, so the error is raised deep inside nested calls and has to pass
  // through every open frame.
  ASSERT_TRUE(f.load("int depth; int f(int n) { depth = n; return f(n + 1); } int main() { return f(0); }"));
  EXPECT_THROW(f.runMain(), platform::AppError);
  // the interpreter is usable again afterwards, from the outermost level
  ASSERT_TRUE(f.load("int main() { return 5; }"));
  EXPECT_EQ(f.runMain()->IntAt(0), 5);
}

}  // namespace

namespace {

TEST(HostBridge, ArrayMemoryIsBoundedAndReturnedAfterAnError) {
  // The counter is static and outlives any one interpreter, so the test compares it with its
  // starting value and not with zero.
  size_t before = script::ScriptStorage::LiveArrayBytes();
  {
    // The fixture lives in an inner block so that its storage is gone when the counter is read
    // again.
    ScriptFixture f;
    // An array argument is copied, so each level of the recursion holds another array of the
    // greatest size until the memory limit stops it.
    ASSERT_TRUE(f.load("string a[]; void f(string x) { f(x); } void main() { grow(\"a\"); f(a); }",
                       [](TCInterpreterEx& in) { in.RegisterFunction("grow", V, {in.MakeParam("s", S)}); }));
    f.interp.OnExecuteCustomFunction = [](TCInterpreterEx& in, const std::string&, TScriptVar* l) {
      in.SetArraySize(l, in.GetStringVar(l, "s"), script::kMaxArraySize);
      return std::unique_ptr<TScriptVar>();
    };
    std::string error;
    try {
      f.runMain();
    } catch (const platform::AppError& e) {
      error = e.what();
    }
    // Column 33 is the "(" of f(x) inside f, so the copy that fails belongs to the recursive call
    // and not to main's first one.
    EXPECT_EQ(error, "Laufzeitfehler im C-Interpreter:\rZu wenig Speicher f\xFCr Arrays (Zeile 1, Spalte 33).");
  }
  EXPECT_EQ(script::ScriptStorage::LiveArrayBytes(), before);
}

}  // namespace

namespace {

// A host function that lets an event in while the script waits, as a modal window does.
TEST(HostBridge, EventHandlerRunsWhileMainWaitsInAHostFunction) {
  ScriptFixture f;
  int freed = 0;
  // Assigned after the script is loaded. The handler captures it by reference and so sees the
  // final value.
  script::TControlObject* button = nullptr;
  ASSERT_TRUE(f.load("string log; void onClick(string who) { int mine; mine = 5; log = log + who; "
                     "freeIt(who); } "
                     "string main() { int a; string s; a = 7; s = \"vor \"; waitModal(); "
                     "return s + log + inttostr(a); }",
                     [](TCInterpreterEx& in) {
                       in.RegisterFunction("waitModal", V, {});
                       in.RegisterFunction("freeIt", V, {in.MakeParam("name", S)});
                       in.RegisterFunction("inttostr", S, {in.MakeParam("i1", I)});
                     }));
  f.interp.OnExecuteCustomFunction = [&](TCInterpreterEx& in, const std::string& name, TScriptVar* l) {
    // Starts a second script function while main is still inside its call to waitModal, so the
    // interpreter must keep both frames apart.
    if (name == "waitModal") in.ControlEvent(button);
    // RemoveControl takes a number, so the name is looked up first. The control disappears while
    // its own event is still being dispatched, hence the dispatch cannot rely on the object once
    // the handler has run.
    if (name == "freeIt") in.RemoveControl(in.FindControl(in.GetStringVar(l, "name")));
    if (name == "inttostr") return TCInterpreterEx::NewStringValue(std::to_string(in.GetIntVar(l, "i1")));
    return std::unique_ptr<TScriptVar>();
  };
  auto obj = std::make_unique<Widget>(&freed);
  button = obj.get();
  f.interp.AddControl(std::move(obj), "ok", "onClick");
  auto v = f.runMain();
  ASSERT_TRUE(v);
  // "vor " is main's s, "ok" is the control's name stored in log, and 7 is main's a.
  EXPECT_EQ(v->StringAt(0), "vor ok7");  // main's locals survived the handler's frame
  EXPECT_EQ(freed, 1);                    // the handler freed its own control safely
  EXPECT_EQ(f.interp.ControlCount(), 0);
}

TEST(HostBridge, RunTimeErrorInHandlerReachesTheEventDispatch) {
  ScriptFixture f;
  int freed = 0;
  ASSERT_TRUE(f.load("void onClick(string who) { int i; i = who; } void main() { }"));
  auto obj = std::make_unique<Widget>(&freed);
  script::TControlObject* p = obj.get();
  f.interp.AddControl(std::move(obj), "b", "onClick");
  // Assigning a string to an int raises the error. ControlEvent passes it on to its caller instead
  // of turning it into a box.
  EXPECT_THROW(f.interp.ControlEvent(p), platform::AppError);
  EXPECT_EQ(f.runMain(), nullptr);  // and the interpreter goes on
}

}  // namespace

namespace {

TEST(HostBridge, ArrayResultOfAHostFunctionFillsAScriptArray) {
  ScriptFixture f;
  ASSERT_TRUE(f.load("string items[]; int main() { items[7] = \"old\"; items = listDirs(); return 0; }",
                     [](TCInterpreterEx& in) { in.RegisterFunction("listDirs", S, {}); }));
  // The handler gives the interpreter ownership of a complete array. The script assigns it like
  // any other array value.
  f.interp.OnExecuteCustomFunction = [](TCInterpreterEx&, const std::string&, TScriptVar*) {
    auto a = std::make_unique<TScriptVar>();
    a->InitArray(script::kTypeString, 2, 3);  // storage for Size + 1 elements, filled from 1
    a->SetStringAt(1, "Spiele");
    a->SetStringAt(2, "Zubeh\xF6r");
    return a;
  };
  f.runMain();
  // The size comes from the host's array, although the script had used element 7 before.
  EXPECT_EQ(f.interp.GetArraySize(nullptr, "items"), 2);
  EXPECT_EQ(f.interp.GetStringVar(nullptr, "items", 1), "Spiele");
  EXPECT_EQ(f.interp.GetStringVar(nullptr, "items", 2), "Zubeh\xF6r");
  EXPECT_EQ(f.interp.GetStringVar(nullptr, "items", 7), "");  // fresh storage for a STRING array
}

}  // namespace
