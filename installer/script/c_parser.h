#pragma once
// Parser of the install-script language: builds the syntax tree of a scanned token list.
#include <cstdint>
#include <string>
#include <string_view>

#include "installer/script/c_scanner.h"

namespace script {

// One node of the syntax tree. Kind is a kind code of c_scanner.h. Children are ordered: a
// node's first child is FirstChild(), each child links its following sibling through Next (none
// for the last). Nodes and their texts live in the parser's storage until the next parse.
struct TSyntaxNode {
  int32_t Kind = tkUnclassified;
  int32_t Line = 0;    // of the token the node was made from; 0 for program, block,
  int32_t Column = 0;  // declaration and parameter-list nodes
  // Levels of the subtree rooted here (1 for a leaf). The parser keeps it at most
  // kMaxTreeHeight, so walkers may recurse over the tree.
  int32_t Height = 1;
  std::string_view Text;  // name or literal text, empty for most nodes
  TSyntaxNode* Next = nullptr;

  TSyntaxNode() = default;
  TSyntaxNode(int32_t kind, int32_t line, int32_t column, std::string_view text = {})
      : Kind(kind), Line(line), Column(column), Text(text) {}
  TSyntaxNode(const TSyntaxNode&) = delete;
  TSyntaxNode& operator=(const TSyntaxNode&) = delete;

  TSyntaxNode* FirstChild() const { return first_; }
  // The child at position i (counted along the siblings), or none.
  TSyntaxNode* Child(size_t i) const {
    TSyntaxNode* c = first_;
    for (; c && i > 0; --i) c = c->Next;
    return c;
  }
  size_t ChildCount() const { return count_; }
  // Appends a child, links the previous last child to it and updates Height.
  TSyntaxNode* AddChild(TSyntaxNode* child);

 private:
  TSyntaxNode* first_ = nullptr;
  TSyntaxNode* last_ = nullptr;
  uint32_t count_ = 0;
};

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
