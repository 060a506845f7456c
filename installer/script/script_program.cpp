#include "installer/script/script_program.h"

#include <cerrno>
#include <cstdlib>

#include "platform/core/errors.h"

namespace script {

namespace {

Op opOf(int32_t kind) {
  switch (kind) {
    case tkPlus: return Op::Add;
    case tkMinus: return Op::Sub;
    case tkStar: return Op::Mul;
    case tkSlash: return Op::Div;
    case tkPercent: return Op::Mod;
    case tkLess: return Op::Less;
    case tkGreater: return Op::Greater;
    case tkNotEqual: return Op::NotEqual;
    case tkEqual: return Op::Equal;
    case tkLessEqual: return Op::LessEqual;
    case tkGreaterEqual: return Op::GreaterEqual;
    case tkAnd: return Op::And;
    case tkOr: return Op::Or;
    case tkAssign: return Op::Assign;
    case tkAddAssign: return Op::AddAssign;
    case tkSubAssign: return Op::SubAssign;
    case tkMulAssign: return Op::MulAssign;
    case tkDivAssign: return Op::DivAssign;
    case tkModAssign: return Op::ModAssign;
    default: return Op::Nop;
  }
}

// Decimal with an optional leading "-", as the number node holds it.
bool parseNumber(std::string_view text, int32_t& value) {
  size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    if (v > int64_t(INT32_MAX) + 1) return false;  // leading zeros may make the text long
  }
  if (text[0] == '-') v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

}  // namespace

ScriptProgram::ScriptProgram(TCInterpreterEx& owner) : owner_(owner) {
  nodes.reserve(1024);
  functions.resize(owner.functions_.size());
  for (size_t i = 0; i < owner.functions_.size(); ++i) compileFunction(static_cast<int32_t>(i));
}

int32_t ScriptProgram::add(const CNode& n) {
  nodes.push_back(n);
  CNode& added = nodes.back();
  auto pure = [&](int32_t i) { return i >= 0 && nodes[size_t(i)].pureInt; };
  switch (added.op) {
    case Op::Int: added.pureInt = true; break;
    case Op::Var: added.pureInt = added.b < 0 || pure(added.b); break;
    case Op::Add: case Op::Sub: case Op::Mul: case Op::Div: case Op::Mod:
      added.pureInt = pure(added.a) && pure(added.b);
      break;
    default: break;
  }
  return static_cast<int32_t>(nodes.size() - 1);
}

int32_t ScriptProgram::addText(std::string_view s) {
  texts.emplace_back(s);
  return static_cast<int32_t>(texts.size() - 1);
}

int32_t ScriptProgram::ref(std::string_view name) {
  VarRef r;
  r.name = std::string(name);
  if (scope_) {
    auto it = scope_->slots.find(name);
    if (it != scope_->slots.end()) r.local = it->second;
  }
  auto [it, fresh] = globalIds_.try_emplace(r.name, static_cast<int32_t>(globalNames.size()));
  if (fresh) globalNames.push_back(r.name);
  r.global = it->second;
  refs.push_back(std::move(r));
  return static_cast<int32_t>(refs.size() - 1);
}

void ScriptProgram::collectDeclarations(const TSyntaxNode* node, Scope& scope) {
  if (node->Kind == tkDeclaration) {
    for (const TSyntaxNode* id = node->FirstChild()->Next; id; id = id->Next)
      if (scope.slots.try_emplace(id->Text, scope.count).second) ++scope.count;
    return;
  }
  for (const TSyntaxNode* c = node->FirstChild(); c; c = c->Next) collectDeclarations(c, scope);
}

void ScriptProgram::compileFunction(int32_t index) {
  const TFunctionEntry& entry = *owner_.functions_[size_t(index)];
  CFunction& f = functions[size_t(index)];
  if (!entry.Body) return;
  Scope scope;
  for (int32_t p = 0; p < entry.ParamCount; ++p) {
    auto [it, fresh] = scope.slots.try_emplace(entry.Params[p].Name, scope.count);
    if (fresh) ++scope.count;
    f.paramSlots.push_back(it->second);
  }
  collectDeclarations(entry.Body, scope);
  scope_ = &scope;
  int32_t body = compile(entry.Body);
  scope_ = nullptr;
  CFunction& done = functions[size_t(index)];
  done.body = body;
  done.slotCount = scope.count;
  done.slotNames.resize(size_t(scope.count));
  for (const auto& [name, slot] : scope.slots) done.slotNames[size_t(slot)] = name;
}

int32_t ScriptProgram::compileTarget(const TSyntaxNode* target, CNode& n) {
  n.a = ref(target->Text);
  n.local = refs[size_t(n.a)].local;
  n.global = refs[size_t(n.a)].global;
  n.b = target->ChildCount() > 0 ? compile(target->Child(0)) : -1;
  return n.a;
}

int32_t ScriptProgram::compile(const TSyntaxNode* node) {
  CNode n;
  if (!node) return add(n);  // a part missing from an incomplete tree has no value
  n.line = uint32_t(node->Line < 0 ? 0 : node->Line);
  n.column = uint32_t(node->Column < 0 ? 0 : node->Column);
  switch (node->Kind) {
    case tkNumber: {
      int32_t v = 0;
      if (parseNumber(node->Text, v)) {
        n.op = Op::Int;
        n.imm = v;
      } else {
        // Converted when executed, so a literal in a branch never taken stays harmless.
        n.op = Op::Fail;
        n.imm = addText(platform::integerConversionText(std::string(node->Text)));
      }
      return add(n);
    }
    case tkStringLiteral: {
      ScriptString s;
      s.assign(node->Text);
      strings.push_back(s);
      n.op = Op::Str;
      n.imm = static_cast<int32_t>(strings.size() - 1);
      return add(n);
    }
    case tkTrue:
    case tkFalse:
      n.op = Op::Bool;
      n.imm = node->Kind == tkTrue ? 1 : 0;
      return add(n);
    case tkIdentifier:
      n.op = Op::Var;
      compileTarget(node, n);
      return add(n);
    case tkCall: {
      n.op = Op::Call;
      n.imm = owner_.findFunctionIndex(node->Text);
      n.d = addText(node->Text);
      std::vector<int32_t> args;
      for (const TSyntaxNode* c = node->FirstChild(); c; c = c->Next) args.push_back(compile(c));
      n.a = static_cast<int32_t>(lists.size());
      n.b = static_cast<int32_t>(args.size());
      lists.insert(lists.end(), args.begin(), args.end());
      return add(n);
    }
    case tkPlus: case tkMinus: case tkStar: case tkSlash: case tkPercent:
    case tkLess: case tkGreater: case tkNotEqual: case tkEqual: case tkLessEqual:
    case tkGreaterEqual: case tkAnd: case tkOr:
      n.op = opOf(node->Kind);
      n.a = compile(node->Child(0));
      n.b = compile(node->Child(1));
      return add(n);
    case tkNot:
      n.op = Op::Not;
      n.a = compile(node->Child(0));
      return add(n);
    case tkAssign: case tkAddAssign: case tkSubAssign: case tkMulAssign: case tkDivAssign:
    case tkModAssign:
      n.op = opOf(node->Kind);
      compileTarget(node->Child(0), n);
      n.c = compile(node->Child(1));
      return add(n);
    case tkIncrement:
    case tkDecrement:
      n.op = node->Kind == tkIncrement ? Op::Inc : Op::Dec;
      compileTarget(node->Child(0), n);
      return add(n);
    case tkDeclaration: {
      const TSyntaxNode* type = node->Child(0);
      n.op = Op::Decl;
      n.imm = type->Kind;
      n.isArray = type->ChildCount() > 0 && type->Child(0)->Kind == tkArrayMark;
      n.a = static_cast<int32_t>(lists.size());
      n.b = 0;
      for (const TSyntaxNode* id = type->Next; scope_ && id; id = id->Next) {
        auto it = scope_->slots.find(id->Text);
        if (it == scope_->slots.end()) continue;
        lists.push_back(it->second);
        ++n.b;
      }
      return add(n);
    }
    case tkBlock: {
      std::vector<int32_t> stmts;
      for (const TSyntaxNode* c = node->FirstChild(); c; c = c->Next) stmts.push_back(compile(c));
      n.op = Op::Block;
      n.a = static_cast<int32_t>(lists.size());
      n.b = static_cast<int32_t>(stmts.size());
      lists.insert(lists.end(), stmts.begin(), stmts.end());
      return add(n);
    }
    case tkReturn:
      n.op = Op::Return;
      n.a = compile(node->Child(0));
      return add(n);
    case tkIfStatement:
      n.op = Op::If;
      n.a = compile(node->Child(0));
      n.b = compile(node->Child(1));
      n.c = node->ChildCount() > 2 ? compile(node->Child(2)) : -1;
      return add(n);
    case tkWhile:
      n.op = Op::While;
      n.a = compile(node->Child(0));
      n.b = compile(node->Child(1));
      return add(n);
    case tkDo:
      n.op = Op::Do;
      n.b = compile(node->Child(0));
      n.a = compile(node->Child(1));
      return add(n);
    case tkFor:
      n.op = Op::For;
      n.a = compile(node->Child(0));
      n.b = compile(node->Child(1));
      n.c = compile(node->Child(2));
      n.d = compile(node->Child(3));
      return add(n);
    default:
      n.op = Op::Nop;
      return add(n);
  }
}

}  // namespace script
