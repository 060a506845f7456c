#pragma once
// The compact form the interpreter runs: every script function translated once into a flat
// array of nodes with variables resolved to slots and calls to function-table indices.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "installer/script/c_interpreter.h"

namespace script {

enum class Op : uint8_t {
  Nop, Int, Bool, Str, Fail, Var, Call,
  Add, Sub, Mul, Div, Mod, Less, Greater, NotEqual, Equal, LessEqual, GreaterEqual, And, Or, Not,
  Assign, AddAssign, SubAssign, MulAssign, DivAssign, ModAssign, Inc, Dec,
  Decl, Block, Return, If, While, Do, For,
};

// Operands by op: a, b, c, d are node indices (or list offsets and counts for Block, Call, Decl);
// a variable or target names its slot in `local` (-1 when the function declares no such name)
// and its global-name id in `global`.
struct CNode {
  Op op = Op::Nop;
  bool isArray = false;  // Decl
  // An INT literal, a variable (its index pure too) or arithmetic of pure operands: evaluating
  // it has no effect, so the runner may try it as plain integers first.
  bool pureInt = false;
  bool notInt = false;  // set by the runner once such a try met a value that is no INT
  int32_t a = -1, b = -1, c = -1, d = -1;
  int32_t imm = 0;
  int32_t local = -1, global = -1;
  uint32_t line = 0, column = 0;
};

// A variable name as one function sees it: its slot (-1 when the function declares no such
// name) and its entry in the program's global-name table.
struct VarRef {
  int32_t local = -1;
  int32_t global = -1;
  std::string name;
};

struct CFunction {
  int32_t body = -1;  // node index; -1 for a host function
  int32_t slotCount = 0;
  std::vector<int32_t> paramSlots;  // per parameter
  std::vector<std::string> slotNames;
};

class ScriptProgram {
 public:
  explicit ScriptProgram(TCInterpreterEx& owner);

  std::vector<CNode> nodes;
  std::vector<int32_t> lists;  // children of blocks, calls and declarations
  std::vector<VarRef> refs;
  std::vector<ScriptString> strings;
  std::vector<std::string> texts;  // names of calls, messages of Fail nodes
  std::vector<CFunction> functions;
  std::vector<std::string> globalNames;

 private:
  struct Scope {
    std::unordered_map<std::string_view, int32_t> slots;  // views of node texts and parameter names
    int32_t count = 0;
  };
  void compileFunction(int32_t index);
  void collectDeclarations(const TSyntaxNode* node, Scope& scope);
  int32_t compile(const TSyntaxNode* node);
  int32_t compileTarget(const TSyntaxNode* target, CNode& n);
  int32_t ref(std::string_view name);
  int32_t add(const CNode& n);
  int32_t addText(std::string_view s);

  TCInterpreterEx& owner_;
  Scope* scope_ = nullptr;
  std::unordered_map<std::string, int32_t> globalIds_;
};

}  // namespace script
