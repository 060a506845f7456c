#pragma once
// Parser of the install-script language: builds the syntax tree of a scanned token list.
#include <cstdint>
#include <string>
#include <string_view>

#include "installer/script/c_scanner.h"

namespace script {

// One node of the syntax tree: 24 bytes. Kind is a kind code of c_scanner.h. Children are
// ordered: a node's first child is FirstChild(), each child links its following sibling through
// Next() (none for the last). The nodes of a parse lie in one array and link each other by
// their distance in it; nodes and texts live until the next parse.
struct TSyntaxNode {
  uint8_t Kind = tkUnclassified;

 private:
  uint8_t textLength_ = 0;
  uint16_t height_ = 1;

 public:
  int32_t Line = 0;    // of the token the node was made from; 0 for program, block,
  int32_t Column = 0;  // declaration and parameter-list nodes

  std::string_view Text() const;  // name or literal text, empty for most nodes
  TSyntaxNode* Next() const { return link(next_); }
  TSyntaxNode* FirstChild() const { return link(first_); }
  // The child at position i (counted along the siblings), or none.
  TSyntaxNode* Child(size_t i) const {
    TSyntaxNode* c = FirstChild();
    for (; c && i > 0; --i) c = c->Next();
    return c;
  }
  size_t ChildCount() const {
    size_t n = 0;
    for (const TSyntaxNode* c = FirstChild(); c; c = c->Next()) ++n;
    return n;
  }
  // Levels of the subtree rooted here (1 for a leaf). The parser keeps it at most
  // kMaxTreeHeight, so walkers may recurse over the tree.
  int32_t Height() const { return height_; }

 private:
  friend class NodeBuilder;
  TSyntaxNode* link(int32_t distance) const {
    return distance ? const_cast<TSyntaxNode*>(this + distance) : nullptr;
  }
  uint32_t textStart_ = 0;  // in the parse's copy of the token texts
  int32_t next_ = 0, first_ = 0;
};
static_assert(sizeof(TSyntaxNode) == 24);

// Deepest tree the parser builds, and deepest nesting of brackets, blocks and statements it
// follows; beyond either the script fails with kTooDeepMessage at the token where it was reached.
constexpr int32_t kMaxTreeHeight = 1000;
constexpr int32_t kMaxNesting = 200;
constexpr const char* kTooDeepMessage = "Verschachtelung zu tief";

// Parses the token list from the given token (the scanner's list head) to its end token.
// Returns true when the script is well formed. On false the error box ("Fehler") has been shown
// through platform::showMessage and ParseErrorText() holds the pending error text.
// A null first token parses as an empty script.
bool ParseScript(TToken* first);

// The tkProgram root of the last parse (possibly incomplete after a failure); none before any.
TSyntaxNode* ProgramRoot();

// The pending error text of the last parse ("message\rZeile: L, Spalte: C"), empty when none.
const std::string& ParseErrorText();

// The same error in parts: the message and the line and column of its token (0 and 0 for the
// end token).
struct ParseErrorPlace {
  std::string message;
  int32_t line = 0;
  int32_t column = 0;
};
const ParseErrorPlace& ParseError();

}  // namespace script
