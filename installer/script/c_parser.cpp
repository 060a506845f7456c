#include "installer/script/c_parser.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/core/message_box.h"

namespace script {

namespace {
// The nodes of the last parse and the texts they name (a copy of the token texts, so that a tree
// outlives the next scan).
std::vector<TSyntaxNode> g_nodes;
std::string g_texts;
std::string g_errorText;
ParseErrorPlace g_errorPlace;
}  // namespace

std::string_view TSyntaxNode::Text() const { return {g_texts.data() + textStart_, textLength_}; }

// Makes nodes and links children while a parse builds its tree; nodes are named by their index,
// since the array grows. A node gets all its children before it is given to its parent, so
// until then its sibling link is free and names its last child instead.
class NodeBuilder {
 public:
  static constexpr int32_t kNone = -1;

  void start(size_t tokens) {
    g_nodes = std::vector<TSyntaxNode>();
    g_nodes.reserve(tokens + 16);  // about one node per token; only what is used is touched
  }
  int32_t make(int32_t kind, int32_t line, int32_t column, const TToken* text = nullptr) {
    TSyntaxNode& n = g_nodes.emplace_back();
    n.Kind = static_cast<uint8_t>(kind);
    n.Line = line;
    n.Column = column;
    if (text) {
      n.textStart_ = text->TextStart;
      n.textLength_ = text->TextLength;
    }
    return static_cast<int32_t>(g_nodes.size() - 1);
  }
  // Appends a child (which is complete) and returns the parent's new height.
  int32_t add(int32_t parent, int32_t child) {
    TSyntaxNode& c = g_nodes[size_t(child)];
    c.next_ = 0;  // from now on it names the next sibling
    TSyntaxNode& p = g_nodes[size_t(parent)];
    if (!p.first_) {
      p.first_ = child - parent;
    } else {
      const int32_t last = parent + p.next_;
      g_nodes[size_t(last)].next_ = child - last;
    }
    p.next_ = child - parent;
    const int32_t h = c.height_ + 1;
    if (h > p.height_) p.height_ = static_cast<uint16_t>(std::min(h, 0xFFFF));
    return p.height_;
  }
  static TSyntaxNode& at(int32_t n) { return g_nodes[size_t(n)]; }
  // The root gets no parent: its link goes back to naming no sibling.
  void finish() {
    if (!g_nodes.empty()) g_nodes.front().next_ = 0;
  }
};

namespace {

using Node = int32_t;
constexpr Node kNone = NodeBuilder::kNone;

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
// so the time stays linear in the script. Rules give the index of the node they made, kNone
// when they fail.
class Parser {
 public:
  Parser(TToken* first, NodeBuilder& nodes) : cur_(first), nodes_(nodes) {}

  bool run(Node root) {
    errorFlag_ = false;
    while (cur_->Kind != tkEnd && !errorFlag_) {
      if (Node f = functionDefinition(); f != kNone) {
        if (aborted_) break;
        grow(root, f);
        errorFlag_ = aborted_;
        continue;
      }
      if (Node d = declaration(); d != kNone) {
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
    if (TToken* next = cur_->Next()) cur_ = next;
  }

  Node fail(TToken* start) {
    cur_ = start;
    return kNone;
  }

  // A node made from token t (its position; with `named`, its text too).
  Node make(int32_t kind, const TToken* t, bool named = false) {
    return nodes_.make(kind, t->Line, t->Column, named ? t : nullptr);
  }
  Node makeUnplaced(int32_t kind) { return nodes_.make(kind, 0, 0); }

  void grow(Node parent, Node child, const TToken* at = nullptr) {
    if (nodes_.add(parent, child) > kMaxTreeHeight) tooDeep(at ? at : cur_);
  }

  // The item a parse function gave, or none after recording the message at the token `at`.
  Node required(Node item, const char* message, const TToken* at) {
    if (item == kNone) record(message, at);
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

  Node functionDefinition() {
    TToken* start = cur_;
    TToken* type = cur_;
    if (!isResultType(type->Kind)) {
      record("R\xFC" "ckgabetyp erwartet", type);
      return fail(start);
    }
    advance();
    TToken* name = cur_;
    if (!expect(tkFunctionName, "Funktionsbezeichner erwartet")) return fail(start);
    Node params = parameterList();
    if (params == kNone) return fail(start);
    Node body = block();
    if (body == kNone) return fail(start);
    Node f = make(tkFunction, name, true);
    grow(f, make(type->Kind, type));
    if (NodeBuilder::at(params).FirstChild()) grow(f, params);
    grow(f, body);
    return f;
  }

  Node parameterList() {
    TToken* start = cur_;
    if (cur_->Kind != tkLParen) return fail(start);
    advance();
    Node list = makeUnplaced(tkParamList);
    if (cur_->Kind == tkRParen) {
      advance();
      return list;
    }
    Node p = parameter();
    if (p == kNone) return fail(start);
    grow(list, p);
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
      if (p == kNone) {
        record("Klammer zu erwartet nach parameter-def-list", t);
        return fail(start);
      }
      grow(list, p);
    }
  }

  Node parameter() {
    TToken* start = cur_;
    TToken* type = cur_;
    if (!isVarType(type->Kind)) {
      record("Datentyp erwartet", type);
      return fail(start);
    }
    advance();
    TToken* id = cur_;
    if (!expect(tkIdentifier, "Bezeichner erwaret")) return fail(start);
    Node d = makeUnplaced(tkDeclaration);
    grow(d, make(type->Kind, type));
    grow(d, make(tkIdentifier, id, true));
    return d;
  }

  Node declaration() {
    TToken* start = cur_;
    TToken* type = cur_;
    if (!isVarType(type->Kind)) {
      record("Datentyp erwartet", type);
      return fail(start);
    }
    advance();
    TToken* id = cur_;
    if (!expect(tkIdentifier, "Bezeichner erwartet")) return fail(start);
    Node typeNode = make(type->Kind, type);
    if (cur_->Kind == tkBrackets) {
      grow(typeNode, make(tkArrayMark, cur_));
      advance();
    }
    Node d = makeUnplaced(tkDeclaration);
    grow(d, typeNode);
    grow(d, make(tkIdentifier, id, true));
    while (cur_->Kind == tkComma) {
      advance();
      id = cur_;
      if (!expect(tkIdentifier, "Bezeichner erwartet")) return fail(start);
      grow(d, make(tkIdentifier, id, true));
    }
    return d;
  }

  Node block() {
    if (aborted_) return kNone;
    Nesting nesting(*this);
    TToken* start = cur_;
    Node b = makeUnplaced(tkBlock);
    if (cur_->Kind == tkLBrace) {
      advance();
      for (Node s = statement(); s != kNone; s = statement()) grow(b, s);
      if (cur_->Kind != tkRBrace || aborted_) return fail(start);
      advance();
      return b;
    }
    Node s = statement();
    if (s == kNone) return fail(start);
    grow(b, s);
    return b;
  }

  // A statement that must be followed by ";".
  Node terminated(Node n, TToken* start) {
    if (n == kNone) return kNone;
    if (cur_->Kind == tkSemicolon) {
      advance();
      return n;
    }
    record("Semikolon erwartet", cur_);
    cur_ = start;
    return kNone;
  }

  Node statement() {
    if (aborted_) return kNone;
    TToken* start = cur_;
    if (Node n = terminated(assignment(), start); n != kNone) return n;
    if (Node n = ifStatement(); n != kNone) return n;
    if (Node n = terminated(call(), start); n != kNone) return n;
    if (Node n = returnStatement(); n != kNone) return n;
    if (Node n = whileStatement(); n != kNone) return n;
    if (Node n = doStatement(); n != kNone) return n;
    if (Node n = forStatement(); n != kNone) return n;
    if (Node n = terminated(declaration(), start); n != kNone) return n;
    return fail(start);
  }

  // identifier, optionally "[" expression "]"; the target of an assignment or a variable.
  Node variable(TToken* start) {
    TToken* id = cur_;
    advance();
    Node v = make(tkIdentifier, id, true);
    if (cur_->Kind != tkLBracket) return v;
    TToken* bracket = cur_;
    advance();
    Node index = required(expression(), "Ausdruck erwartet", bracket);
    if (index == kNone) return fail(start);
    if (!expect(tkRBracket, "Eckige Klammer zu erwartet")) return fail(start);
    grow(v, index);
    return v;
  }

  Node assignment() {
    TToken* start = cur_;
    if (cur_->Kind != tkIdentifier) return fail(start);
    Node target = variable(start);
    if (target == kNone) return kNone;
    TToken* op = cur_;
    if (isAssignOperator(op->Kind)) {
      advance();
      Node value = expression();
      if (value == kNone) {
        // An indexed target names its "[" here.
        record("Ausdruck erwartet", NodeBuilder::at(target).FirstChild() ? start->Next() : op);
        return fail(start);
      }
      Node n = make(op->Kind, op);
      grow(n, target);
      grow(n, value);
      return n;
    }
    if (op->Kind == tkIncrement || op->Kind == tkDecrement) {
      advance();
      Node n = make(op->Kind, op);
      grow(n, target);
      return n;
    }
    record("Zuweisungsoperator erwartet", op);
    return fail(start);
  }

  Node ifStatement() {
    TToken* start = cur_;
    if (cur_->Kind != tkIf) return fail(start);
    advance();
    if (!expect(tkLParen, "Klammer auf erwartet")) return fail(start);
    Node cond = expression();
    if (cond == kNone) return fail(start);
    if (!expect(tkRParen, "Klammer zu erwartet nach if-cond")) return fail(start);
    Node then = block();
    if (then == kNone) return fail(start);
    Node n = make(tkIfStatement, start);
    grow(n, cond);
    grow(n, then);
    if (cur_->Kind == tkElse) {
      advance();
      Node otherwise = block();
      if (otherwise == kNone) return fail(start);
      grow(n, otherwise);
    }
    return n;
  }

  Node call() {
    TToken* start = cur_;
    if (cur_->Kind != tkFunctionName) return fail(start);
    advance();
    if (cur_->Kind != tkLParen) return fail(start);
    advance();
    Node c = make(tkCall, start, true);
    for (;;) {
      if (cur_->Kind == tkRParen) break;
      Node arg = expression();
      if (arg == kNone) {
        record("Klammer zu erwartet nach funktionsaufruf", cur_);  // where the failed argument left off
        return fail(start);
      }
      grow(c, arg);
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

  Node returnStatement() {
    TToken* start = cur_;
    if (cur_->Kind != tkReturn) return fail(start);
    advance();
    Node value = required(expression(), "Ausdruck erwartet", start);
    if (value == kNone) return fail(start);
    if (!expect(tkSemicolon, "Semikolon erwartet")) return fail(start);
    Node n = make(tkReturn, start);
    grow(n, value);
    return n;
  }

  Node whileStatement() {
    TToken* start = cur_;
    if (cur_->Kind != tkWhile) return fail(start);
    advance();
    if (!expect(tkLParen, "Klammer Auf erwartet")) return fail(start);
    Node cond = expression();
    if (cond == kNone) return fail(start);
    if (!expect(tkRParen, "Klammer zu erwartet nach prewhile")) return fail(start);
    Node body = block();
    if (body == kNone) return fail(start);
    Node n = make(tkWhile, start);
    grow(n, cond);
    grow(n, body);
    return n;
  }

  Node doStatement() {
    TToken* start = cur_;
    if (cur_->Kind != tkDo) return fail(start);
    advance();
    Node body = required(block(), "Anweisung(en) erwartet", start);
    if (body == kNone) return fail(start);
    TToken* whileTok = cur_;
    if (!expect(tkWhile, "\"while\" erwartet")) return fail(start);
    TToken* paren = cur_;
    if (paren->Kind != tkLParen) {
      record("Klammer Auf erwartet", whileTok);
      return fail(start);
    }
    advance();
    Node cond = required(expression(), "Bedingung erwartet", paren);
    if (cond == kNone) return fail(start);
    if (!expect(tkRParen, "Klammer zu erwartet nach postwhile cond")) return fail(start);
    Node n = make(tkDo, start);
    grow(n, body);
    grow(n, cond);
    return n;
  }

  Node forStatement() {
    TToken* start = cur_;
    if (cur_->Kind != tkFor) return fail(start);
    advance();
    TToken* paren = cur_;
    if (!expect(tkLParen, "Klammer auf erwartet")) return fail(start);
    Node init = required(assignment(), "Startbedingung erwartet", paren);
    if (init == kNone) return fail(start);
    TToken* semi1 = cur_;
    if (!expect(tkSemicolon, "Semikolon erwartet")) return fail(start);
    Node cond = required(expression(), "Abbruchbedinung erwartet", semi1);
    if (cond == kNone) return fail(start);
    TToken* semi2 = cur_;
    if (!expect(tkSemicolon, "Semikolon erwartet")) return fail(start);
    Node step = required(assignment(), "Schleifenz\xE4hl-Anweisung erwartet", semi2);
    if (step == kNone) return fail(start);
    TToken* close = cur_;
    if (!expect(tkRParen, "Klammer zu erwartet nach for-dekl")) return fail(start);
    Node body = required(block(), "Anweisungsblock erwartet", close);
    if (body == kNone) return fail(start);
    Node n = make(tkFor, start);
    grow(n, init);
    grow(n, cond);
    grow(n, step);
    grow(n, body);
    return n;
  }

  Node expression() {
    if (aborted_) return kNone;
    Nesting nesting(*this);
    if (aborted_) return kNone;
    return level(1);
  }

  // Operand, then operator-operand pairs combined from left to right. An operator without a
  // valid operand ends the expression and stays unread. An enclosing "!" expression then meets
  // that operator again and would parse the same failing operand once more per "!" around it,
  // nested calls making that exponential; a failed operand is therefore remembered by its
  // operator. A repeated attempt would fail the same way and record the same errors.
  Node level(int lvl) {
    if (lvl == kPrimaryLevel) return primary();
    Node left = level(lvl + 1);
    if (left == kNone) return kNone;
    while (!aborted_ && isLevelOperator(lvl, cur_->Kind)) {
      TToken* op = cur_;
      advance();
      const bool failedBefore = !failedOperands_.empty() && failedOperands_.count(op);
      Node right = failedBefore ? kNone : level(lvl + 1);
      if (right == kNone) {
        failedOperands_.insert(op);
        cur_ = op;
        if (lvl == 1) record("T1 erwartet", op);
        break;
      }
      Node n = make(op->Kind, op);
      grow(n, left, op);
      grow(n, right, op);
      left = n;
    }
    return left;
  }

  Node primary() {
    if (aborted_) return kNone;
    TToken* start = cur_;
    switch (cur_->Kind) {
      case tkNumber:
      case tkStringLiteral:
      case tkTrue:
      case tkFalse:
        advance();
        return make(start->Kind, start, start->Kind == tkNumber || start->Kind == tkStringLiteral);
      case tkLParen: {
        advance();
        Node inner = expression();
        if (inner == kNone) return fail(start);
        if (!expect(tkRParen, "Klammer zu erwartet bei t5")) return fail(start);
        return inner;
      }
      case tkNot: {
        advance();
        Node operand = expression();
        if (operand == kNone) return fail(start);
        Node n = make(tkNot, start);
        grow(n, operand);
        return n;
      }
      case tkFunctionName:
        return call();
      case tkIdentifier:
        return variable(start);
      default:
        return kNone;
    }
  }

  TToken* cur_;
  NodeBuilder& nodes_;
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
  NodeBuilder nodes;
  nodes.start(first ? Tokens().size() : 0);
  g_texts = std::string(first ? TokenTexts() : std::string_view());
  nodes.make(tkProgram, 0, 0);
  g_errorText.clear();
  g_errorPlace = {};
  bool ok = true;
  if (first) {
    Parser parser(first, nodes);
    ok = parser.run(0);
    if (!ok) {
      g_errorText = std::move(parser.errorText());
      g_errorPlace = parser.errorPlace();
    }
  }
  nodes.finish();
  if (!ok)
    platform::showMessage("Es ist ein Fehler aufgetreten:\r\r" + g_errorText, "Fehler", platform::MsgIcon::None,
                          platform::MsgButtons::Ok);
  return ok;
}

TSyntaxNode* ProgramRoot() { return g_nodes.empty() ? nullptr : &g_nodes.front(); }

const std::string& ParseErrorText() { return g_errorText; }

const ParseErrorPlace& ParseError() { return g_errorPlace; }

}  // namespace script
