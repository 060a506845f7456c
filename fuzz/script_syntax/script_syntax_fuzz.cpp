// Scans and parses arbitrary script text. Run with -dict=script.dict and the corpus folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "installer/script/c_parser.h"
#include "installer/script/c_scanner.h"
#include "platform/core/errors.h"
#include "platform/core/message_box.h"

namespace {

// Aborts directly instead of using assert, so the checks also hold in builds with NDEBUG.
void check(bool condition) {
  if (!condition) std::abort();
}

// The sibling chain and indexed access must name the same children in the same order. Depth is
// checked before descending, which also bounds this recursion; the root counts as 1.
void checkTree(const script::TSyntaxNode* n, int32_t depth) {
  check(depth <= script::kMaxTreeHeight);
  check(n->Text().size() <= script::kMaxTokenText);
  size_t count = 0;
  for (const script::TSyntaxNode* c = n->FirstChild(); c; c = c->Next(), ++count) {
    check(c == n->Child(count));
    checkTree(c, depth + 1);
  }
  check(count == n->ChildCount());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Runs on the first input only; the handler answers each box at once, so no input waits for a
  // user.
  static const bool quiet = [] {
    platform::setMessageBoxHandler(
        [](const platform::MessageBoxRequest&) { return platform::MsgResult::Ok; });
    return true;
  }();
  (void)quiet;

  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    script::ScanScriptText(text);
  } catch (const platform::AppError&) {
    // A failed scan must leave no tokens behind that a later parse could take for its own.
    check(script::FirstToken() == nullptr);
    return 0;
  }
  const auto& tokens = script::Tokens();
  check(!tokens.empty() && tokens.back().Kind == script::tkEnd);
  for (const script::TToken& t : tokens) {
    check(t.Text().size() <= script::kMaxTokenText);
    check(t.Kind != script::tkUnclassified && t.Kind != script::tkCharCode);
  }
  const bool ok = script::ParseScript(script::FirstToken());
  // Only success is tied to the error text.
  check(!ok || script::ParseErrorText().empty());
  // The tree is checked after a failed parse too, so even then there must be a root.
  checkTree(script::ProgramRoot(), 1);
  return 0;
}
