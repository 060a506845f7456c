#include "tools/lmsp/script/script_diagnostics.h"

#include <algorithm>
#include <ostream>
#include <string_view>
#include <unordered_set>

#include "installer/host/builtin_table.h"
#include "installer/script/c_interpreter.h"
#include "installer/script/c_parser.h"
#include "installer/script/c_scanner.h"

namespace lmsp {

namespace {

// The lines of a script text, split as the scanner splits them, found when first asked for.
class SourceLines {
 public:
  explicit SourceLines(const std::string& text) : text_(text) {}
  std::string_view line(uint32_t n) const {
    split();
    return n >= 1 && n <= lines_.size() ? lines_[n - 1] : std::string_view();
  }
  uint32_t count() const {
    split();
    return static_cast<uint32_t>(lines_.size());
  }

  Diagnostic at(int32_t line, int32_t column, bool error, std::string message) const {
    Diagnostic d;
    d.error = error;
    d.message = std::move(message);
    if (line <= 0) {  // the end of the script
      d.line = int32_t(count() == 0 ? 1 : count());
      d.column = int32_t(this->line(uint32_t(d.line)).size() + 1);
      return d;
    }
    d.line = line;
    d.column = script::SourceColumn(this->line(uint32_t(line)), column);
    return d;
  }

 private:
  void split() const {
    if (split_) return;
    split_ = true;
    const std::string& text = text_;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\r' && text[i] != '\n') continue;
      lines_.push_back(std::string_view(text).substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
    if (start < text.size()) lines_.push_back(std::string_view(text).substr(start));
  }

  const std::string& text_;
  mutable bool split_ = false;
  mutable std::vector<std::string_view> lines_;
};

// The first place where the text holds a multi-byte UTF-8 sequence, when the whole text is valid
// UTF-8 and has one: such a script shows "GrÃ¶ÃŸe" where "Größe" was meant.
bool utf8Place(const std::string& text, int32_t& line, int32_t& column) {
  const auto high = [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; };
  const auto first = std::find_if(text.begin(), text.end(), high);
  if (first == text.end()) return false;
  for (auto it = first; it != text.end();) {
    const auto b = static_cast<unsigned char>(*it);
    if (b < 0x80) {
      it = std::find_if(it, text.end(), high);
      continue;
    }
    const size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b <= 0xDF ? 2 : 0;
    if (n == 0 || size_t(text.end() - it) < n) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(it[ptrdiff_t(k)]) & 0xC0) != 0x80) return false;
    it += ptrdiff_t(n);
  }
  // Line and column of the first such character, lines split as the scanner splits them.
  line = 1;
  column = 1;
  for (auto it = text.begin(); it != first; ++it) {
    if (*it == '\n' || (*it == '\r' && !(it + 1 != text.end() && it[1] == '\n'))) {
      ++line;
      column = 1;
    } else if (*it != '\r') {
      ++column;
    }
  }
  return true;
}

// The scanner gives a name the column of the separator that ends it; an editor wants its start.
int32_t nameStart(const script::TSyntaxNode* n) {
  return n->Column - static_cast<int32_t>(n->Text().size());
}

bool isAssignment(int32_t kind) {
  switch (kind) {
    case script::tkAssign: case script::tkAddAssign: case script::tkSubAssign: case script::tkMulAssign:
    case script::tkDivAssign: case script::tkModAssign: case script::tkIncrement: case script::tkDecrement:
      return true;
    default:
      return false;
  }
}

// Names a function can reach: its parameters, every declaration in its body, the globals (the
// script's and the host's constants, as the prepared interpreter holds them).
class UndeclaredNames {
 public:
  UndeclaredNames(const SourceLines& source, std::vector<Diagnostic>& out, const script::TCInterpreterEx& interp)
      : source_(source), out_(out), interp_(interp) {}

  // One walk gathers the function's declarations and its uses of names; the uses are judged
  // once all declarations are known.
  void function(const script::TSyntaxNode* f) {
    locals_.clear();
    uses_.clear();
    visit(f, false);
    for (const Use& u : uses_) {
      const std::string_view name = u.node->Text();
      if (locals_.count(name) || interp_.HasGlobal(name) || !reported_.insert(name).second) continue;
      out_.push_back(source_.at(u.node->Line, nameStart(u.node), false,
                                "Variable " + std::string(name) +
                                    (u.assigned ? " wird zugewiesen, aber nirgends deklariert"
                                                : " wird gelesen, aber nirgends deklariert")));
    }
  }

 private:
  struct Use {
    const script::TSyntaxNode* node;
    bool assigned;
  };
  void visit(const script::TSyntaxNode* n, bool target) {
    if (n->Kind == script::tkDeclaration) {
      for (const script::TSyntaxNode* id = n->FirstChild()->Next(); id; id = id->Next()) locals_.insert(id->Text());
      return;
    }
    if (n->Kind == script::tkIdentifier) uses_.push_back({n, target});
    const bool assigns = isAssignment(n->Kind);
    for (const script::TSyntaxNode* c = n->FirstChild(); c; c = c->Next()) visit(c, assigns && c == n->FirstChild());
  }

  const SourceLines& source_;
  std::vector<Diagnostic>& out_;
  const script::TCInterpreterEx& interp_;
  std::unordered_set<std::string_view> locals_, reported_;
  std::vector<Use> uses_;
};

}  // namespace

int32_t sourceColumn(const std::string& text, uint32_t line, uint32_t column) {
  return SourceLines(text).at(int32_t(line), int32_t(column), true, {}).column;
}

std::vector<Diagnostic> diagnose(const std::string& text, script::TCInterpreterEx& interp, std::ostream& err) {
  std::vector<Diagnostic> found;
  const SourceLines source(text);
  int32_t line, column;
  if (utf8Place(text, line, column))
    found.push_back({line, column, false,
                     "Das Skript ist als UTF-8 gespeichert; das Installationsprogramm liest Windows-1252 "
                     "(Umlaute erscheinen falsch)"});
  try {
    script::ScanScriptText(text);
  } catch (const script::ScanError& e) {
    found.push_back(source.at(e.Line, e.Column - e.Length, true, e.what()));
    return found;
  }
  if (!script::ParseScript(script::FirstToken())) {
    const script::ParseErrorPlace& p = script::ParseError();
    found.push_back(source.at(p.line, p.column, true, p.message));
    err << "Parsing failed\n";
    return found;
  }
  script::ReleaseTokens();  // the tree holds all that is needed from here on
  const script::TSyntaxNode* root = script::ProgramRoot();
  interp.OnInitialize = [](script::TCInterpreterEx& i) { installer::registerBuiltins(i); };
  interp.Prepare(root);
  int32_t functions = 0;
  for (const script::TSyntaxNode* item = root->FirstChild(); item; item = item->Next()) {
    if (item->Kind != script::tkFunction) continue;
    if (++functions == script::kMaxFunctions + 1)
      found.push_back(source.at(item->Line, nameStart(item), true,
                         "Mehr als " + std::to_string(script::kMaxFunctions) + " Funktionen"));
  }
  for (const script::TSyntaxNode* call : interp.UnknownCalls())
    found.push_back(source.at(call->Line, nameStart(call), true, "Funktion " + std::string(call->Text()) + " nicht gefunden!"));
  if (!interp.PreCheck()) err << "PreCheck failed\n";
  std::string mainProblem = interp.CheckMain();
  if (!mainProblem.empty()) found.push_back({1, 1, true, mainProblem});
  UndeclaredNames names(source, found, interp);
  for (const script::TSyntaxNode* item = root->FirstChild(); item; item = item->Next())
    if (item->Kind == script::tkFunction) names.function(item);
  std::stable_sort(found.begin(), found.end(), [](const Diagnostic& a, const Diagnostic& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  return found;
}

}  // namespace lmsp
