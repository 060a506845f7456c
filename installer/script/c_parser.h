#pragma once
// Parser of the install-script language: builds the syntax tree of a scanned token list.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "installer/script/c_scanner.h"

namespace script {

// One node of the syntax tree. Kind is a kind code of c_scanner.h. Children are owned and ordered;
// Next links each child to its following sibling (none for the last), so a walker may use either
// the vector or FirstChild()/Next.
struct TSyntaxNode {
  int32_t Kind = tkUnclassified;
  int32_t Line = 0;    // of the token the node was made from; 0 for program, block,
  int32_t Column = 0;  // declaration and parameter-list nodes
  std::string Text;    // name or literal text, empty for most nodes
  TSyntaxNode* Next = nullptr;
  std::vector<std::unique_ptr<TSyntaxNode>> Children;
  // Levels of the subtree rooted here (1 for a leaf). The parser keeps it at most
  // kMaxTreeHeight, so walkers may recurse over the tree.
  int32_t Height = 1;

  TSyntaxNode() = default;
  TSyntaxNode(int32_t kind, int32_t line, int32_t column, std::string text = {})
      : Kind(kind), Line(line), Column(column), Text(std::move(text)) {}
  TSyntaxNode(const TSyntaxNode&) = delete;
  TSyntaxNode& operator=(const TSyntaxNode&) = delete;

  TSyntaxNode* FirstChild() const { return Children.empty() ? nullptr : Children.front().get(); }
  TSyntaxNode* Child(size_t i) const { return i < Children.size() ? Children[i].get() : nullptr; }
  size_t ChildCount() const { return Children.size(); }
  // Appends a child, links the previous last child to it and updates Height.
  TSyntaxNode* AddChild(std::unique_ptr<TSyntaxNode> child);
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

}  // namespace script
