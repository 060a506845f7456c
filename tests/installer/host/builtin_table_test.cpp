/*
 * Checks the table of functions that setup scripts can call: its order and types, the signatures
 * scripts rely on, the lookup by name and the registration in an interpreter. All tests read the
 * same table from builtinFunctions(), and lookups must return pointers into it, not copies. Types
 * are compared as the plain numbers the table holds. A function added to the table has to be added
 * to kAdded as well, or the counts here fail.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "installer/host/builtin_table.h"
#include "installer/script/c_interpreter.h"
#include "platform/core/message_recorder.h"

namespace {

using installer::builtinFunctions;

// The installer's 63 built-ins come first, in their order; the ones setups need beyond them follow.
const std::vector<std::string> kAdded = {"setDefaultButton", "setCancelButton", "processMessages", "getHomeDir",
                                         "getFreeDiskSpace", "undoInstallation", "createUninstallLink"};

TEST(BuiltinTable, TheSixtyThreeThenTheAddedDistinctWithValidTypes) {
  std::set<std::string> names;
  for (const auto& f : builtinFunctions()) {
    // insert() reports false for a name already there. Lookup goes by name alone, so a second row
    // of the same name could not be told apart.
    EXPECT_TRUE(names.insert(f.name).second) << f.name;
    // 52 is allowed for a result but not for a parameter, as the next check shows.
    EXPECT_TRUE(f.resultType == 40 || f.resultType == 41 || f.resultType == 42 || f.resultType == 52) << f.name;
    for (const auto& p : f.params) EXPECT_TRUE(p.type >= 40 && p.type <= 42) << f.name << " " << p.name;
  }
  // 63 + 7 = 70 rows. It ends the test on a mismatch because the lines below index up to the last
  // row.
  ASSERT_EQ(builtinFunctions().size(), 63u + kAdded.size());
  EXPECT_STREQ(builtinFunctions()[0].name, "createForm");
  // Index 62 is the last of the first 63, so the added ones start at index 63 with
  // setDefaultButton.
  EXPECT_STREQ(builtinFunctions()[62].name, "setArraySize");
  for (size_t i = 0; i < kAdded.size(); ++i) EXPECT_EQ(builtinFunctions()[63 + i].name, kAdded[i]);
}

TEST(BuiltinTable, SignaturesScriptsDependOn) {
  // Searches on its own instead of calling findBuiltin, so a fault in the lookup does not show up
  // as a wrong signature.
  auto find = [](const std::string& n) -> const installer::BuiltinDef* {
    for (const auto& f : builtinFunctions())
      if (n == f.name) return &f;
    return nullptr;
  };
  struct Expect {
    const char* name;
    int32_t result;
    std::string params;  // name:type, comma-separated
  };
  const Expect table[] = {
      {"createTextedit", 52, "name:42,passwd:41,x:40,y:40,b:40,h:40,parent:42,e:42"},
      {"createListBox", 52, "name:42,x:40,y:40,b:40,h:40,p:42"},
      {"createHyperLink", 52, "name:42,x:40,y:40,b:40,h:40,parent:42,c:42,url:42"},
      {"askYesNo", 41, "text:42"},
      {"isChecked", 41, "name:42"},
      {"print", 52, "textfield:42,s1:42"},
      {"shellExecute", 52, "file:42,parameters:42,directory:42"},
      {"getStartmenuItems", 42, ""},
      {"random", 40, "i1:40"},
      {"setArraySize", 52, "name:42,arraysize:40"},
      {"MD5", 42, "text:42"},
      {"setDefaultButton", 52, "name:42,isDefault:41"},
      {"getFreeDiskSpace", 40, "dir:42"},
      {"undoInstallation", 41, ""},
      {"createUninstallLink", 52, "s1:42,s2:42"},
  };
  for (const auto& e : table) {
    const auto* f = find(e.name);
    ASSERT_TRUE(f) << e.name;
    EXPECT_EQ(f->resultType, e.result) << e.name;
    std::string got;
    // Builds the same form as the table above: a comma goes before each parameter but the first,
    // and a function without parameters gives "".
    for (const auto& p : f->params) got += (got.empty() ? "" : ",") + std::string(p.name) + ":" + std::to_string(p.type);
    EXPECT_EQ(got, e.params) << e.name;
  }
}

// Dispatch finds each row by its exact name, and nothing for any other spelling. Without the
// windows linked (as in lmsp), only the window rows lack their function, and run as left out.
TEST(BuiltinTable, FindsEveryRowByItsExactName) {
  for (const auto& f : builtinFunctions()) {
    // Compares addresses, so `f` has to be a reference; a copy would have an address of its own.
    EXPECT_EQ(installer::findBuiltin(f.name), &f) << f.name;
    // Holds both ways: a window row with a function fails just as another row without one.
    EXPECT_EQ(f.handler == nullptr, f.kind == installer::BuiltinKind::Window) << f.name;
  }
  EXPECT_FALSE(installer::hasEveryBuiltin());
  for (const char* other : {"messagebox", "MessageBox", "md5", "installFile ", "", "main"})
    EXPECT_EQ(installer::findBuiltin(other), nullptr) << other;
}

TEST(BuiltinTable, RegistersConstantsAfterScriptGlobalsAndFunctionsAfterScriptOnes) {
  platform::MessageRecorder boxes;
  script::TCInterpreterEx in;
  // Registration goes through this hook, so it has to be set before Prepare.
  in.OnInitialize = [](script::TCInterpreterEx& i) { installer::registerBuiltins(i); };
  in.Prepare(nullptr);  // no script: the constants still form the global list
  EXPECT_EQ(in.FunctionCount(), int(63 + kAdded.size()));
  EXPECT_EQ(in.GetIntVar(nullptr, "alTop"), 1);
  EXPECT_EQ(in.GetIntVar(nullptr, "alBottom"), 5);
  EXPECT_EQ(in.GetIntVar(nullptr, "vk_lmenu"), 164);
  EXPECT_EQ(in.GetIntVar(nullptr, "vk_tab"), 9);
  int count = 0;
  for (auto* v = in.Globals(); v; v = v->Next.get()) ++count;
  // An exact count: a new constant has to be counted here too.
  EXPECT_EQ(count, 12);
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
