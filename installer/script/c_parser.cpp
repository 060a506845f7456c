#include "installer/script/c_parser.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

#include "installer/script/text_arena.h"

#include "platform/core/message_box.h"

namespace script {

TSyntaxNode* TSyntaxNode::AddChild(TSyntaxNode* child) {
  if (last_) last_->Next = child;
  else first_ = child;
  last_ = child;
  ++count_;
  Height = std::max(Height, child->Height + 1);
  return child;
}

namespace {

using NodePtr = TSyntaxNode*;

// The nodes of the last parse, allocated in blocks; they live until the next parse.
class NodeArena {
 public:
  TSyntaxNode* make(int32_t kind, int32_t line, int32_t column, std::string_view text) {
    if (used_ == kBlock) {
      blocks_.push_back(std::make_unique<TSyntaxNode[]>(kBlock));
      used_ = 0;
    }
    TSyntaxNode* n = &blocks_.back()[used_++];
    n->Kind = kind;
    n->Line = line;
    n->Column = column;
    n->Text = texts_.copy(text);
    return n;
  }
  void clear() {
    blocks_.clear();
    texts_.clear();
    used_ = kBlock;
  }

 private:
  static constexpr size_t kBlock = 1024;
  std::vector<std::unique_ptr<TSyntaxNode[]>> blocks_;
  size_t used_ = kBlock;
  TextArena texts_;
};

NodeArena g_nodes;
TSyntaxNode* g_root = nullptr;
std::string g_errorText;
ParseErrorPlace g_errorPlace;

bool isVarType(int32_t k) { return k == tkIntType || k == tkBoolType || k == tkStringType; }
bool isResultType(int32_t k) { return isVarType(k) || k == tkVoidType; }
bool isAssignOperator(int32_t k) {
  return k == tkAssign || k == tkAddAssign || k == tkSubAssign || k == tkMulAssign ||
         k == tkDivAssign || k == tkModAssign;
}

// Binary operators of the expression levels 1 (loosest) to 5; level 6 is the primary.
bool isLevelOperator(int level, int32_t k) {
  switch (level) {
    case 1: return k == tkPlus || k == tkMinus;
    case 2: return k == tkStar || k == tkSlash || k == tkPercent;
    case 3: return k == tkOr;
    case 4: return k == tkAnd;
    case 5:
      return k == tkLess || k == tkGreater || k == tkNotEqual || k == tkEqual ||
             k == tkLessEqual || k == tkGreaterEqual;
    default: return false;
  }
}
constexpr int kPrimaryLevel = 6;

std::string position(const TToken* t) {
  return "\rZeile: " + std::to_string(t->Line) + ", Spalte: " + std::to_string(t->Column);
}

// Recursive descent with backtracking: a rule that fails puts the cursor back where it began.
// Alternatives differ in their first token and a failed operand is not parsed again (level()),
// so the time stays linear in the script.
class Parser {
 public:
  explicit Parser(TToken* first) : cur_(first) {}

  bool run(TSyntaxNode& root) {
    errorFlag_ = false;
    while (cur_->Kind != tkEnd && !errorFlag_) {
      if (NodePtr f = functionDefinition()) {
        if (aborted_) break;
        grow(root, f);
        errorFlag_ = aborted_;
        continue;
      }
      if (NodePtr d = declaration()) {
        if (cur_->Kind == tkSemicolon && !aborted_) {
          advance();
          grow(root, d);
          errorFlag_ = aborted_;
          continue;
        }
        record("Semikolon erwartet", cur_);
      }
      errorFlag_ = true;  // both alternatives have recorded why they failed
    }
    SetCurrentToken(cur_);
    return !errorFlag_;
  }

  std::string& errorText() { return pending_; }
  ParseErrorPlace& errorPlace() { return place_; }

 private:
  // Counts recursion through expressions and blocks; beyond kMaxNesting the parse is abandoned.
  class Nesting {
   public:
    explicit Nesting(Parser& p) : p_(p) {
      if (++p_.nesting_ > kMaxNesting) p_.tooDeep(p_.cur_);
    }
    ~Nesting() { --p_.nesting_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Parser& p_;
  };

  void advance() {
    if (cur_->Next) cur_ = cur_->Next;
  }

  NodePtr fail(TToken* start) {
    cur_ = start;
    return nullptr;
  }

  static NodePtr make(int32_t kind, const TToken* t, std::string_view text = {}) {
    return g_nodes.make(kind, t->Line, t->Column, text);
  }
  static NodePtr makeUnplaced(int32_t kind) { return g_nodes.make(kind, 0, 0, {}); }

  void grow(TSyntaxNode& parent, NodePtr child, const TToken* at = nullptr) {
    parent.AddChild(child);
    if (parent.Height > kMaxTreeHeight) tooDeep(at ? at : cur_);
  }

  // The item a parse function gave, or none after recording the message at the token `at`.
  NodePtr required(NodePtr item, const char* message, const TToken* at) {
    if (!item) record(message, at);
    return item;
  }

  // Takes a token of the given kind, or records the message at the token found instead.
  bool expect(int kind, const char* message) {
    if (cur_->Kind != kind) {
      record(message, cur_);
      return false;
    }
    advance();
    return true;
  }

  void record(const char* message, const TToken* t) {
    errorFlag_ = true;
    if (aborted_) return;
    const int32_t index = TokenIndex(t);
    if (index > furthest_) {
      pending_ = message + position(t);
      place_ = {message, t->Line, t->Column};
      furthest_ = index;
    }
  }

  // Sticky: the depth message is the one shown, whatever else was recorded.
  void tooDeep(const TToken* t) {
    errorFlag_ = true;
    if (aborted_) return;
    aborted_ = true;
    pending_ = kTooDeepMessage + position(t);
    place_ = {kTooDeepMessage, t->Line, t->Column};
    furthest_ = TokenIndex(t);
  }

  NodePtr functionDefinition() {
    TToken* start = cur_;
    TToken* type = cur_;
    if (!isResultType(type->Kind)) {
      record("R\xFC" "ckgabetyp erwartet", type);
      return fail(start);
    }
    advance();
    TToken* name = cur_;
    if (!expect(tkFunctionName, "Funktionsbezeichner erwartet")) return fail(start);
    NodePtr params = parameterList();
    if (!params) return fail(start);
    NodePtr body = block();
    if (!body) return fail(start);
    NodePtr f = make(tkFunction, name, name->Text);
    grow(*f, make(type->Kind, type));
    if (params->ChildCount() > 0) grow(*f, params);
    grow(*f, body);
    return f;
  }

  NodePtr parameterList() {
    TToken* start = cur_;
    if (cur_->Kind != tkLParen) return fail(start);
    advance();
    NodePtr list = makeUnplaced(tkParamList);
    if (cur_->Kind == tkRParen) {
      advance();
      return list;
    }
    NodePtr p = parameter();
    if (!p) return fail(start);
    grow(*list, p);
    for (;;) {
      TToken* t = cur_;
      if (t->Kind == tkRParen) {
        advance();
        return list;
      }
      if (t->Kind != tkComma) {
        record("Klammer zu erwartet nach parameter-def-list", t);
        return fail(start);
      }
      advance();
      p = parameter();
      if (!p) {
        record("Klammer zu erwartet nach parameter-def-list", t);
        return fail(start);
      }
      grow(*list, p);
    }
  }

  NodePtr parameter() {
    TToken* start = cur_;
    TToken* type = cur_;
    if (!isVarType(type->Kind)) {
      record("Datentyp erwartet", type);
      return fail(start);
    }
    advance();
    TToken* id = cur_;
    if (!expect(tkIdentifier, "Bezeichner erwaret")) return fail(start);
    NodePtr d = makeUnplaced(tkDeclaration);
    grow(*d, make(type->Kind, type));
    grow(*d, make(tkIdentifier, id, id->Text));
    return d;
  }

  NodePtr declaration() {
    TToken* start = cur_;
    TToken* type = cur_;
    if (!isVarType(type->Kind)) {
      record("Datentyp erwartet", type);
      return fail(start);
    }
    advance();
    TToken* id = cur_;
    if (!expect(tkIdentifier, "Bezeichner erwartet")) return fail(start);
    NodePtr typeNode = make(type->Kind, type);
    if (cur_->Kind == tkBrackets) {
      grow(*typeNode, make(tkArrayMark, cur_));
      advance();
    }
    NodePtr d = makeUnplaced(tkDeclaration);
    grow(*d, typeNode);
    grow(*d, make(tkIdentifier, id, id->Text));
    while (cur_->Kind == tkComma) {
      advance();
      id = cur_;
      if (!expect(tkIdentifier, "Bezeichner erwartet")) return fail(start);
      grow(*d, make(tkIdentifier, id, id->Text));
    }
    return d;
  }

  NodePtr block() {
    if (aborted_) return nullptr;
    Nesting nesting(*this);
    TToken* start = cur_;
    NodePtr b = makeUnplaced(tkBlock);
    if (cur_->Kind == tkLBrace) {
      advance();
      while (NodePtr s = statement()) grow(*b, s);
      if (cur_->Kind != tkRBrace || aborted_) return fail(start);
      advance();
      return b;
    }
    NodePtr s = statement();
    if (!s) return fail(start);
    grow(*b, s);
    return b;
  }

  // A statement that must be followed by ";".
  NodePtr terminated(NodePtr n, TToken* start) {
    if (!n) return nullptr;
    if (cur_->Kind == tkSemicolon) {
      advance();
      return n;
    }
    record("Semikolon erwartet", cur_);
    cur_ = start;
    return nullptr;
  }

  NodePtr statement() {
    if (aborted_) return nullptr;
    TToken* start = cur_;
    if (NodePtr n = terminated(assignment(), start)) return n;
    if (NodePtr n = ifStatement()) return n;
    if (NodePtr n = terminated(call(), start)) return n;
    if (NodePtr n = returnStatement()) return n;
    if (NodePtr n = whileStatement()) return n;
    if (NodePtr n = doStatement()) return n;
    if (NodePtr n = forStatement()) return n;
    if (NodePtr n = terminated(declaration(), start)) return n;
    return fail(start);
  }

  // identifier, optionally "[" expression "]"; the target of an assignment or a variable.
  NodePtr variable(TToken* start) {
    TToken* id = cur_;
    advance();
    NodePtr v = make(tkIdentifier, id, id->Text);
    if (cur_->Kind != tkLBracket) return v;
    TToken* bracket = cur_;
    advance();
    NodePtr index = required(expression(), "Ausdruck erwartet", bracket);
    if (!index) return fail(start);
    if (!expect(tkRBracket, "Eckige Klammer zu erwartet")) return fail(start);
    grow(*v, index);
    return v;
  }

  NodePtr assignment() {
    TToken* start = cur_;
    if (cur_->Kind != tkIdentifier) return fail(start);
    NodePtr target = variable(start);
    if (!target) return nullptr;
    TToken* op = cur_;
    if (isAssignOperator(op->Kind)) {
      advance();
      NodePtr value = expression();
      if (!value) {
        // An indexed target names its "[" here.
        record("Ausdruck erwartet", target->ChildCount() > 0 ? start->Next : op);
        return fail(start);
      }
      NodePtr n = make(op->Kind, op);
      grow(*n, target);
      grow(*n, value);
      return n;
    }
    if (op->Kind == tkIncrement || op->Kind == tkDecrement) {
      advance();
      NodePtr n = make(op->Kind, op);
      grow(*n, target);
      return n;
    }
    record("Zuweisungsoperator erwartet", op);
    return fail(start);
  }

  NodePtr ifStatement() {
    TToken* start = cur_;
    if (cur_->Kind != tkIf) return fail(start);
    advance();
    if (!expect(tkLParen, "Klammer auf erwartet")) return fail(start);
    NodePtr cond = expression();
    if (!cond) return fail(start);
    if (!expect(tkRParen, "Klammer zu erwartet nach if-cond")) return fail(start);
    NodePtr then = block();
    if (!then) return fail(start);
    NodePtr n = make(tkIfStatement, start);
    grow(*n, cond);
    grow(*n, then);
    if (cur_->Kind == tkElse) {
      advance();
      NodePtr otherwise = block();
      if (!otherwise) return fail(start);
      grow(*n, otherwise);
    }
    return n;
  }

  NodePtr call() {
    TToken* start = cur_;
    if (cur_->Kind != tkFunctionName) return fail(start);
    advance();
    if (cur_->Kind != tkLParen) return fail(start);
    advance();
    NodePtr c = make(tkCall, start, start->Text);
    for (;;) {
      if (cur_->Kind == tkRParen) break;
      NodePtr arg = expression();
      if (!arg) {
        record("Klammer zu erwartet nach funktionsaufruf", cur_);  // where the failed argument left off
        return fail(start);
      }
      grow(*c, arg);
      if (cur_->Kind == tkComma) {
        advance();  // also a trailing "," before ")"
        continue;
      }
      if (cur_->Kind == tkRParen) break;
      record("Klammer zu erwartet nach funktionsaufruf", cur_);
      return fail(start);
    }
    advance();
    return c;
  }

  NodePtr returnStatement() {
    TToken* start = cur_;
    if (cur_->Kind != tkReturn) return fail(start);
    advance();
    NodePtr value = required(expression(), "Ausdruck erwartet", start);
    if (!value) return fail(start);
    if (!expect(tkSemicolon, "Semikolon erwartet")) return fail(start);
    NodePtr n = make(tkReturn, start);
    grow(*n, value);
    return n;
  }

  NodePtr whileStatement() {
    TToken* start = cur_;
    if (cur_->Kind != tkWhile) return fail(start);
    advance();
    if (!expect(tkLParen, "Klammer Auf erwartet")) return fail(start);
    NodePtr cond = expression();
    if (!cond) return fail(start);
    if (!expect(tkRParen, "Klammer zu erwartet nach prewhile")) return fail(start);
    NodePtr body = block();
    if (!body) return fail(start);
    NodePtr n = make(tkWhile, start);
    grow(*n, cond);
    grow(*n, body);
    return n;
  }

  NodePtr doStatement() {
    TToken* start = cur_;
    if (cur_->Kind != tkDo) return fail(start);
    advance();
    NodePtr body = required(block(), "Anweisung(en) erwartet", start);
    if (!body) return fail(start);
    TToken* whileTok = cur_;
    if (!expect(tkWhile, "\"while\" erwartet")) return fail(start);
    TToken* paren = cur_;
    if (paren->Kind != tkLParen) {
      record("Klammer Auf erwartet", whileTok);
      return fail(start);
    }
    advance();
    NodePtr cond = required(expression(), "Bedingung erwartet", paren);
    if (!cond) return fail(start);
    if (!expect(tkRParen, "Klammer zu erwartet nach postwhile cond")) return fail(start);
    NodePtr n = make(tkDo, start);
    grow(*n, body);
    grow(*n, cond);
    return n;
  }

  NodePtr forStatement() {
    TToken* start = cur_;
    if (cur_->Kind != tkFor) return fail(start);
    advance();
    TToken* paren = cur_;
    if (!expect(tkLParen, "Klammer auf erwartet")) return fail(start);
    NodePtr init = required(assignment(), "Startbedingung erwartet", paren);
    if (!init) return fail(start);
    TToken* semi1 = cur_;
    if (!expect(tkSemicolon, "Semikolon erwartet")) return fail(start);
    NodePtr cond = required(expression(), "Abbruchbedinung erwartet", semi1);
    if (!cond) return fail(start);
    TToken* semi2 = cur_;
    if (!expect(tkSemicolon, "Semikolon erwartet")) return fail(start);
    NodePtr step = required(assignment(), "Schleifenz\xE4hl-Anweisung erwartet", semi2);
    if (!step) return fail(start);
    TToken* close = cur_;
    if (!expect(tkRParen, "Klammer zu erwartet nach for-dekl")) return fail(start);
    NodePtr body = required(block(), "Anweisungsblock erwartet", close);
    if (!body) return fail(start);
    NodePtr n = make(tkFor, start);
    grow(*n, init);
    grow(*n, cond);
    grow(*n, step);
    grow(*n, body);
    return n;
  }

  NodePtr expression() {
    if (aborted_) return nullptr;
    Nesting nesting(*this);
    if (aborted_) return nullptr;
    return level(1);
  }

  // Operand, then operator-operand pairs combined from left to right. An operator without a
  // valid operand ends the expression and stays unread. An enclosing "!" expression then meets
  // that operator again and would parse the same failing operand once more per "!" around it,
  // nested calls making that exponential; a failed operand is therefore remembered by its
  // operator. A repeated attempt would fail the same way and record the same errors.
  NodePtr level(int lvl) {
    if (lvl == kPrimaryLevel) return primary();
    NodePtr left = level(lvl + 1);
    if (!left) return nullptr;
    while (!aborted_ && isLevelOperator(lvl, cur_->Kind)) {
      TToken* op = cur_;
      advance();
      NodePtr right = failedOperands_.count(op) ? nullptr : level(lvl + 1);
      if (!right) {
        failedOperands_.insert(op);
        cur_ = op;
        if (lvl == 1) record("T1 erwartet", op);
        break;
      }
      NodePtr n = make(op->Kind, op);
      grow(*n, left, op);
      grow(*n, right, op);
      left = n;
    }
    return left;
  }

  NodePtr primary() {
    if (aborted_) return nullptr;
    TToken* start = cur_;
    switch (cur_->Kind) {
      case tkNumber:
      case tkStringLiteral:
      case tkTrue:
      case tkFalse:
        advance();
        return make(start->Kind, start, start->Kind == tkNumber || start->Kind == tkStringLiteral
                                            ? start->Text
                                            : std::string_view());
      case tkLParen: {
        advance();
        NodePtr inner = expression();
        if (!inner) return fail(start);
        if (!expect(tkRParen, "Klammer zu erwartet bei t5")) return fail(start);
        return inner;
      }
      case tkNot: {
        advance();
        NodePtr operand = expression();
        if (!operand) return fail(start);
        NodePtr n = make(tkNot, start);
        grow(*n, operand);
        return n;
      }
      case tkFunctionName:
        return call();
      case tkIdentifier:
        return variable(start);
      default:
        return nullptr;
    }
  }

  TToken* cur_;
  std::string pending_;
  ParseErrorPlace place_;
  int32_t furthest_ = -1;
  bool errorFlag_ = false;
  bool aborted_ = false;
  int32_t nesting_ = 0;
  std::unordered_set<const TToken*> failedOperands_;
};

}  // namespace

bool ParseScript(TToken* first) {
  g_nodes.clear();
  g_root = g_nodes.make(tkProgram, 0, 0, {});
  g_errorText.clear();
  g_errorPlace = {};
  if (!first) return true;
  Parser parser(first);
  const bool ok = parser.run(*g_root);
  if (!ok) {
    g_errorText = std::move(parser.errorText());
    g_errorPlace = parser.errorPlace();
    platform::showMessage("Es ist ein Fehler aufgetreten:\r\r" + g_errorText, "Fehler",
                          platform::MsgIcon::None, platform::MsgButtons::Ok);
  }
  return ok;
}

TSyntaxNode* ProgramRoot() { return g_root; }

const std::string& ParseErrorText() { return g_errorText; }

const ParseErrorPlace& ParseError() { return g_errorPlace; }

}  // namespace script
