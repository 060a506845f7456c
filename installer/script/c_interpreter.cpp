/*
 * Holds the tables a script run works on (globals, functions, controls) and gives the host access
 * to them by name. Prepare fills the first two from the syntax tree, then lets OnInitialize add
 * host entries; PreCheck and CheckMain judge the result, and CallFunction or ControlEvent passes a
 * call through callByIndex to the runner, with the compiled form that program() builds on demand.
 * The tree is not owned: root_ and the function entries point into it, so it has to stay alive
 * while they are in use. Accessors report a missing variable in a message box and carry on with a
 * neutral value, while AppError is thrown where the work cannot go on.
 */
#include "installer/script/c_interpreter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "installer/script/script_program.h"
#include "installer/script/script_runner.h"
#include "platform/core/errors.h"
#include "platform/core/message_box.h"

namespace script {

namespace {

void ok(const std::string& text, const std::string& caption = {}) {
  platform::showMessage(text, caption, platform::MsgIcon::None, platform::MsgButtons::Ok);
}

// Counts bytes: a name of 300 bytes keeps its first 255, one of exactly 255 stays whole.
std::string cut(const std::string& s) { return s.size() > 255 ? s.substr(0, 255) : s; }

// A declared variable with the initial value of its declaration.
std::unique_ptr<TScriptVar> declaredVar(const std::string& name, int32_t type, bool isArray) {
  // InitArray takes the size and then the capacity. The one spare element keeps the index equal to
  // the size inside the storage, which is the bound the accessors check.
  auto v = std::make_unique<TScriptVar>();
  v->Name = name;
  if (isArray)
    v->InitArray(type, kDeclaredArraySize, kDeclaredArraySize + 1);
  else
    v->InitScalar(type);
  return v;
}

bool isArrayType(const TSyntaxNode* type) {
  return type->ChildCount() > 0 && type->Child(0)->Kind == tkArrayMark;
}

}  // namespace

TCInterpreterEx::TCInterpreterEx() : runner_(std::make_unique<ScriptRunner>(*this)) {}
TCInterpreterEx::~TCInterpreterEx() = default;

// ---------------------------------------------------------------- preparing and running

void TCInterpreterEx::Prepare(const TSyntaxNode* program) {
  // A running call works on the globals, entries and compiled form that are dropped below, so they
  // must not go away under it.
  if (runner_->running()) throw platform::AppError("Prepare: das Skript l\xE4uft noch");
  FreeGlobals();
  // The index keys are views of the entries' names, so table and index are emptied together. The
  // control table is not touched here and survives a new Prepare.
  functions_.clear();
  functionIndex_.clear();
  // The cached list points into the previous tree; clearing the flag makes UnknownCalls collect
  // again before anyone reads it.
  unknownCallsKnown_ = false;
  program_.reset();
  capacityExceeded_ = false;
  refusedFunctions_ = 0;
  firstRefused_.clear();
  preparing_ = true;
  root_ = program;
  if (program) {
    for (const TSyntaxNode* item = program->FirstChild(); item; item = item->Next()) {
      // The first child is the type and each further child one declared name, so a type followed
      // by two names makes two globals. An array mark on the type applies to all of them.
      if (item->Kind != tkDeclaration || !item->FirstChild()) continue;
      const TSyntaxNode* type = item->FirstChild();
      for (const TSyntaxNode* id = type->Next(); id; id = id->Next())
        appendGlobal(declaredVar(std::string(id->Text()), type->Kind, isArrayType(type)));
    }
    for (const TSyntaxNode* item = program->FirstChild(); item; item = item->Next()) {
      if (item->Kind != tkFunction) continue;
      // Goes on instead of stopping, so that each function too many is counted: with 503 usable
      // functions the last three are refused and told in one message.
      if (functions_.size() >= size_t(kMaxFunctions)) {
        refuseFunction(std::string(item->Text()));
        continue;
      }
      auto e = std::make_unique<TFunctionEntry>();
      e->Name = cut(std::string(item->Text()));
      e->Definition = item;
      // The parts are told apart by kind, not by position. Kinds of type nodes double as variable
      // types, which is why Kind is stored directly as result and parameter type.
      for (const TSyntaxNode* part = item->FirstChild(); part; part = part->Next()) {
        if (part->Kind == tkBlock) e->Body = part;
        else if (part->Kind == tkParamList) {
          // Params is a fixed array, so the count is checked before the first write. A function
          // with 21 parameters is dropped whole, and the capacity flag then makes PreCheck fail.
          if (part->ChildCount() > size_t(kMaxParams)) {
            refuseCapacity("Zu viele Parameter in Funktion " + std::string(item->Text()) + " (h\xF6" "chstens 20).");
            e.reset();
            break;
          }
          for (const TSyntaxNode* p = part->FirstChild(); p; p = p->Next()) {
            // A parameter needs a type (child 0) and a name (child 1); one without both is left
            // out and not counted in ParamCount.
            if (p->ChildCount() < 2) continue;
            e->Params[e->ParamCount++] = MakeParam(std::string(p->Child(1)->Text()), p->FirstChild()->Kind);
          }
        } else if (e->ResultType == kTypeVoid) {
          e->ResultType = part->Kind;
        }
      }
      // A function without a body gets no entry. Otherwise it would take the name in the index
      // ahead of a definition that follows later.
      if (e && !e->Body) e.reset();
      if (e) addFunction(std::move(e));
    }
  }
  // Runs after the script's own functions are entered, so these win a shared name and take their
  // places first: after 498 script functions the host can add two more.
  if (OnInitialize) OnInitialize(*this);
  preparing_ = false;
  // Host functions refused during OnInitialize are in this count too, which is why the message
  // waits until here.
  if (refusedFunctions_ == 1) {
    refuseCapacity("Zu viele Funktionen: " + firstRefused_ + " wird nicht eingetragen (h\xF6" "chstens 500).");
  } else if (refusedFunctions_ > 1) {
    refuseCapacity("Zu viele Funktionen: " + std::to_string(refusedFunctions_) + " Funktionen ab " +
                   firstRefused_ + " werden nicht eingetragen (h\xF6" "chstens 500).");
  }
}

void TCInterpreterEx::refuseFunction(const std::string& name) {
  if (!preparing_) {
    refuseCapacity("Zu viele Funktionen: " + name + " wird nicht eingetragen (h\xF6" "chstens 500).");
    return;
  }
  // Set at once although the message comes later, so PreCheck already fails if it is called from
  // OnInitialize.
  capacityExceeded_ = true;
  if (refusedFunctions_++ == 0) firstRefused_ = name;
}

void TCInterpreterEx::addFunction(std::unique_ptr<TFunctionEntry> entry) {
  // A call that was unknown until now may name the new function, so the cached list no longer
  // holds.
  unknownCallsKnown_ = false;
  // The size before push_back is the new entry's index, and try_emplace leaves an earlier entry of
  // the same name in place. The key views the name inside the heap-allocated entry, so it stays
  // valid when the vector grows and moves its pointers.
  functionIndex_.try_emplace(entry->Name, static_cast<int32_t>(functions_.size()));
  functions_.push_back(std::move(entry));
}

namespace {
// Call nodes naming no function, from `n` and its following siblings, each before its children.
template <typename Known>
void collectUnknownCalls(const TSyntaxNode* n, const Known& known, std::vector<const TSyntaxNode*>& out) {
  // Siblings are looped over and only children recursed into, so a long list of statements costs
  // no stack.
  for (; n; n = n->Next()) {
    if (n->Kind == tkCall && !known(n->Text())) out.push_back(n);
    if (const TSyntaxNode* c = n->FirstChild()) collectUnknownCalls(c, known, out);  // at most kMaxTreeHeight deep
  }
}
}  // namespace

// The returned reference stays the same list, but its contents are replaced by the first call
// after the function table has changed.
const std::vector<const TSyntaxNode*>& TCInterpreterEx::UnknownCalls() const {
  if (unknownCallsKnown_) return unknownCalls_;
  unknownCallsKnown_ = true;
  unknownCalls_.clear();
  if (root_)
    collectUnknownCalls(root_->FirstChild(), [this](std::string_view name) { return findFunctionIndex(name) >= 0; },
                        unknownCalls_);
  return unknownCalls_;
}

bool TCInterpreterEx::PreCheck() {
  // Silent here, because the refusal has its own message, shown at once or at the end of Prepare.
  if (capacityExceeded_) return false;
  const std::vector<const TSyntaxNode*>& unknown = UnknownCalls();
  if (unknown.empty()) return true;
  ok("Funktion " + std::string(unknown.front()->Text()) + " nicht gefunden!", "Vorpr\xFC" "fung");
  return false;
}

// Searches the table instead of the index: the index knows one entry per name, which may be a host
// function, while this must find the first one with a definition.
const TSyntaxNode* TCInterpreterEx::FindFunction(const std::string& name) const {
  for (const auto& f : functions_)
    if (f->Definition && f->Name == name) return f->Definition;
  return nullptr;
}

std::string TCInterpreterEx::CheckMain() const {
  int32_t i = findFunctionIndex("main");
  // The test for -1 has to come first, as it guards the subscript. A host function named main does
  // not count.
  if (i < 0 || !functions_[size_t(i)]->Definition) return "Das Skript hat keine Funktion main.";
  if (functions_[size_t(i)]->ParamCount > 0) return "Die Funktion main darf keine Parameter haben.";
  return {};
}

std::unique_ptr<TScriptVar> TCInterpreterEx::CallFunction(const TSyntaxNode* call, TScriptVar*) {
  if (!call) return nullptr;
  std::vector<ScriptStorage> args;
  // Only a call node has arguments as children; those of a definition node are its result type,
  // parameters and body, so it is called with none.
  if (call->Kind == tkCall) {
    // The host passes literals only (an event handler gets the control's name).
    for (const TSyntaxNode* a = call->FirstChild(); a; a = a->Next()) {
      ScriptStorage& v = args.emplace_back();
      switch (a->Kind) {
        case tkStringLiteral: v.SetString(a->Text()); break;
        case tkTrue: case tkFalse: v.SetBool(a->Kind == tkTrue); break;
        // The text is a view, so it is copied to give strtol a terminated string.
        case tkNumber: v.SetInt(int32_t(std::strtol(std::string(a->Text()).c_str(), nullptr, 10))); break;
        default: throw platform::AppError("CallFunction: nur Literale als Argumente");
      }
    }
  }
  // An unknown name goes on as index -1, with the name and the script position beside it.
  return callByIndex(findFunctionIndex(call->Text()), std::string(call->Text()), args, uint32_t(call->Line),
                     uint32_t(call->Column));
}

// CallFunction and ControlEvent meet here, so program() can bring the compiled form up to date
// before each outermost call.
std::unique_ptr<TScriptVar> TCInterpreterEx::callByIndex(int32_t fn, const std::string& name,
                                                         std::vector<ScriptStorage>& args, uint32_t line,
                                                         uint32_t column) {
  return runner_->callFromHost(program(), fn, name, args, line, column);
}

// Comparing the number of functions is enough to notice a change: between two Prepare calls the
// table only grows, and Prepare itself drops the compiled form.
ScriptProgram& TCInterpreterEx::program() {
  // While a call runs its compiled form stays; functions registered meanwhile become callable
  // from the next outermost call on.
  if (!program_ || (!runner_->running() && (program_->functions.size() != functions_.size() ||
                                             program_->typedCode != typedCode_))) {
    program_ = std::make_unique<ScriptProgram>(*this);
    ++globalsVersion_;  // the runner's table of globals belongs to the old form
  }
  return *program_;
}

// The tail and the index hold plain pointers into the list, so they are cleared along with it. The
// new version number marks pointers to globals held elsewhere as outdated.
void TCInterpreterEx::FreeGlobals() {
  globals_.reset();
  globalsTail_ = nullptr;
  globalIndex_.clear();
  ++globalsVersion_;
}

// The plain pointer is taken first because the move empties `var`. Appending at the tail keeps
// declaration order without walking the list.
void TCInterpreterEx::appendGlobal(std::unique_ptr<TScriptVar> var) {
  TScriptVar* v = var.get();
  if (globalsTail_) globalsTail_->Next = std::move(var);
  else globals_ = std::move(var);
  globalsTail_ = v;
  globalIndex_.add(v);
  ++globalsVersion_;
}

TScriptVar* TCInterpreterEx::findGlobal(std::string_view name) const { return globalIndex_.find(name); }

// ---------------------------------------------------------------- host registration

void TCInterpreterEx::DeclareGlobalInt(const std::string& name, int32_t value) {
  appendGlobal(std::make_unique<TScriptVar>(cut(name), kTypeInt));
  // Cuts the name again so that the lookup matches the stored one. The value goes to the first
  // global of that name, which is the script's own if it declared one.
  SetIntVar(nullptr, cut(name), value);
}

TParamDef TCInterpreterEx::MakeParam(const std::string& name, int32_t type) const {
  return TParamDef{cut(name), type};
}

void TCInterpreterEx::RegisterFunction(const std::string& name, int32_t resultType,
                                       const std::vector<TParamDef>& params) {
  // Tested before the parameter count, so a function that breaks both limits is reported only as
  // one too many.
  if (functions_.size() >= size_t(kMaxFunctions)) {
    refuseFunction(cut(name));
    return;
  }
  if (params.size() > size_t(kMaxParams)) {
    refuseCapacity("Zu viele Parameter in Funktion " + name + " (h\xF6" "chstens 20).");
    return;
  }
  auto e = std::make_unique<TFunctionEntry>();
  e->Name = cut(name);
  e->ResultType = resultType;
  e->ParamCount = static_cast<int32_t>(params.size());
  for (size_t i = 0; i < params.size(); ++i) e->Params[i] = params[i];
  addFunction(std::move(e));
}

void TCInterpreterEx::refuseCapacity(const std::string& what) {
  // Stays set until the next Prepare, so PreCheck keeps failing even if later registrations
  // succeed.
  capacityExceeded_ = true;
  ok(what, "Vorpr\xFC" "fung");
}

int32_t TCInterpreterEx::findFunctionIndex(std::string_view name) const {
  auto it = functionIndex_.find(name);
  return it == functionIndex_.end() ? -1 : it->second;
}

// ---------------------------------------------------------------- arguments and results

TScriptVar* TCInterpreterEx::lookup(TScriptVar* list, const std::string& name) const {
  // The given list comes first, so a local variable hides a global of the same name.
  TScriptVar* v = findVar(list, name);
  return v ? v : findGlobal(name);
}

namespace {
// The element an accessor reaches, or none when the index lies outside the storage.
bool reach(const TScriptVar& v, int32_t index, int32_t& element) {
  // The default index -1 becomes element 0. The bound is the capacity, not the size: with room for
  // 11 elements index 10 is accepted and 11 is not.
  element = index < 0 ? 0 : index;
  return element < v.Capacity();
}
}  // namespace

// The variable an accessor works on, with the element it reaches; none when the variable is
// missing (after its message) or the index lies outside the storage.
TScriptVar* TCInterpreterEx::accessed(TScriptVar* list, const std::string& name, int32_t index,
                                      Access access, int32_t& element) {
  // `element` is set only once a variable is found, so callers must not use it after a null
  // result.
  TScriptVar* v = lookup(list, name);
  if (!v) {
    ok(access == Access::Write ? "Konnte Var " + name + " nicht setzen!"
                               : "FEHLER: Konnte variable " + name + " nicht finden!");
    return nullptr;
  }
  return reach(*v, index, element) ? v : nullptr;
}

std::string TCInterpreterEx::GetStringVar(TScriptVar* list, const std::string& name, int32_t index) {
  int32_t e;
  TScriptVar* v = accessed(list, name, index, Access::Read, e);
  if (!v) return {};
  if (v->IsArray && v->VarType != kTypeString) return {};  // its elements are shorter than a text
  return v->TextAt(e);  // any scalar reads as a text
}

int32_t TCInterpreterEx::GetIntVar(TScriptVar* list, const std::string& name, int32_t index) {
  int32_t e;
  TScriptVar* v = accessed(list, name, index, Access::Read, e);
  if (!v) return 0;
  if (!v->IsArray) return v->IntAt(0);
  if (v->VarType == kTypeBool) return v->ByteAt(e);  // four bytes would run past the last element
  int32_t x;
  // Copies bytes, so the element needs no int alignment. An element of a STRING array gives its
  // first four bytes as a number.
  std::memcpy(&x, v->Element(e), 4);
  return x;
}

bool TCInterpreterEx::GetBoolVar(TScriptVar* list, const std::string& name, int32_t index) {
  int32_t e;
  TScriptVar* v = accessed(list, name, index, Access::Read, e);
  if (!v) return false;
  // Only the first byte counts. On a little-endian machine an INT element of 256 reads as false
  // and one of 257 as true.
  return v->Element(v->IsArray ? e : 0)[0] != 0;
}

void TCInterpreterEx::SetStringVar(TScriptVar* list, const std::string& name, const std::string& text,
                                   int32_t index) {
  int32_t e;
  TScriptVar* v = accessed(list, name, index, Access::Write, e);
  if (!v) return;
  if (!v->IsArray) v->SetScalarText(text);
  else if (v->VarType == kTypeString) v->SetStringAt(e, text);  // a text does not fit other elements
}

void TCInterpreterEx::SetIntVar(TScriptVar* list, const std::string& name, int32_t value, int32_t index) {
  int32_t e;
  TScriptVar* v = accessed(list, name, index, Access::Write, e);
  if (!v) return;
  // The write is dropped without a message; copying four bytes would overwrite the neighbouring
  // elements.
  if (v->IsArray && v->VarType == kTypeBool) return;  // four bytes do not fit one
  if (v->IsArray) std::memcpy(v->Element(e), &value, 4);
  else v->SetIntAt(0, value);
}

void TCInterpreterEx::SetBoolVar(TScriptVar* list, const std::string& name, bool value, int32_t index) {
  int32_t e;
  TScriptVar* v = accessed(list, name, index, Access::Write, e);
  if (!v) return;
  // Writes the one byte GetBoolVar reads and leaves the rest of a wider element alone.
  v->Element(v->IsArray ? e : 0)[0] = value ? 1 : 0;
}

int32_t TCInterpreterEx::GetArraySize(TScriptVar* list, const std::string& name) {
  TScriptVar* v = lookup(list, name);
  if (!v) {
    ok("variable " + name + " nicht gefunden", "getarraysize");
    return 0;
  }
  // The logical size, which can be smaller than the number of elements the accessors accept.
  return v->Size;
}

void TCInterpreterEx::SetArraySize(TScriptVar* list, const std::string& name, int32_t n) {
  TScriptVar* v = lookup(list, name);
  if (!v) {
    ok("Variable " + name + " nicht gefunden!", "setarraysize");
    DumpVars(list);
    DumpVars(globals_.get());
    return;
  }
  resizeArray(*v, n);
}

void TCInterpreterEx::resizeArray(ScriptStorage& var, int32_t n) {
  // Checked before anything changes, so a refused size leaves the variable as it was. Both 0 and
  // kMaxArraySize are allowed.
  if (n < 0 || n > kMaxArraySize) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "Laufzeitfehler im C-Interpreter:\rArraygr\xF6\xDF" "e %d ist unzul\xE4ssig.", n);
    throw platform::AppError(buf);
  }
  if (!var.IsArray) {
    var.Size = n;  // a scalar has no elements to resize
    return;
  }
  if (var.VarType == kTypeString) {
    // For n = 5 there is room for 15 elements, so the accessors take indices 0 to 14 while
    // GetArraySize gives 5.
    var.InitArray(kTypeString, n, n + 10);
    return;
  }
  var.Size = n;
  var.Reserve(n + 1);
}

void TCInterpreterEx::DumpVars(TScriptVar* list) {
  std::string text = "varStack-Dump\r\r";
  for (TScriptVar* v = list; v; v = v->Next.get()) {
    text += v->Name + " (Wert: ";
    if (v->VarType == kTypeString && v->IsArray) {
      // Shows elements 1 to 10 and leaves out element 0. An element beyond the capacity still gets
      // its line break, so the dump keeps its ten lines.
      for (int32_t i = 1; i <= 10; ++i) {
        if (i < v->Capacity()) text += std::string(v->StringAt(i));
        text += "\r";
      }
    } else if (v->VarType == kTypeString) {
      text += std::string(v->StringAt(0));
    } else if (v->VarType == kTypeInt) {
      text += std::to_string(v->IntAt(0));
    }
    text += ")\r";
  }
  ok(text, "Dump");
}

namespace {
// Result records the interpreter has read, kept for the next results (a host function returns
// one per call): taking one again saves the record's and its text's allocations.
thread_local std::vector<std::unique_ptr<TScriptVar>> t_spareResults;
// Limits what each thread keeps; a result that comes back when 16 are waiting is simply freed.
constexpr size_t kSpareResults = 16;

std::unique_ptr<TScriptVar> freshResult(int32_t type) {
  std::unique_ptr<TScriptVar> v;
  if (t_spareResults.empty()) {
    v = std::make_unique<TScriptVar>();
  } else {
    v = std::move(t_spareResults.back());
    t_spareResults.pop_back();
  }
  // A reused record still has the type and value of its last use, so it is initialised again
  // before it is handed out.
  v->InitScalar(type);
  return v;
}
}  // namespace

void TCInterpreterEx::recycleResult(std::unique_ptr<TScriptVar> result) {
  // Arrays are not kept, as their storage would stay allocated while they wait. Whatever is
  // refused here is freed on return.
  if (!result || result->IsArray || t_spareResults.size() >= kSpareResults) return;
  result->Name.clear();
  // Next owns the rest of a list, so a waiting record must let go of it as well as of its old
  // name.
  result->Next.reset();
  t_spareResults.push_back(std::move(result));
}

std::unique_ptr<TScriptVar> TCInterpreterEx::NewStringValue(const std::string& text) {
  auto v = freshResult(kTypeString);
  v->SetStringAt(0, text);
  return v;
}

std::unique_ptr<TScriptVar> TCInterpreterEx::NewIntValue(int32_t number) {
  auto v = freshResult(kTypeInt);
  v->SetIntAt(0, number);
  return v;
}

std::unique_ptr<TScriptVar> TCInterpreterEx::NewBoolValue(bool flag) {
  auto v = freshResult(kTypeBool);
  v->SetByteAt(0, flag ? 1 : 0);
  return v;
}

// ---------------------------------------------------------------- control table

int32_t TCInterpreterEx::AddControl(std::unique_ptr<TControlObject> object, const std::string& name,
                                    const std::string& handler) {
  // When the table is full, the object passed in is destroyed, since this function took ownership
  // of it.
  if (controls_.size() >= size_t(kMaxControls)) return 0;
  controls_.push_back(TControlEntry{std::move(object), cut(handler), cut(name)});
  // The size after appending is the new entry's number: the first control gets 1, which leaves 0
  // free for "none".
  return static_cast<int32_t>(controls_.size());
}

int32_t TCInterpreterEx::FindControl(const std::string& name) const {
  // With duplicate names the lowest number wins.
  for (size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i].name == name) return static_cast<int32_t>(i + 1);
  return 0;
}

int32_t TCInterpreterEx::FindControlBySender(const TControlObject* object) const {
  // Without this test a null sender would match an entry stored without an object.
  if (!object) return 0;
  for (size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i].object.get() == object) return static_cast<int32_t>(i + 1);
  return 0;
}

void TCInterpreterEx::RemoveControl(int32_t number) {
  if (number < 1 || number > ControlCount()) return;
  // Destroys the control object and moves later entries up: after removing 2, the former control 3
  // is number 2. Numbers kept from before must be looked up again.
  controls_.erase(controls_.begin() + (number - 1));
}

void TCInterpreterEx::ClearControls() { controls_.clear(); }

void TCInterpreterEx::ControlEvent(TControlObject* sender) {
  int32_t i = FindControlBySender(sender);
  if (i == 0) return;
  // The handler may free the control: keep copies of what the call needs.
  std::string handler = controls_[size_t(i - 1)].handler;
  std::string name = controls_[size_t(i - 1)].name;
  if (handler.empty()) return;
  int32_t fn = findFunctionIndex(handler);
  // An event whose handler names no function is ignored without a message, unlike an unknown name
  // in CallFunction, which goes on to the runner.
  if (fn < 0) return;
  std::vector<ScriptStorage> args(1);
  args[0].SetString(name);
  // Line and column are 0 because the call comes from an event and has no place in the script. The
  // entry must not be used after this, as its number may be gone or belong to another control.
  callByIndex(fn, handler, args, 0, 0);
}

}  // namespace script
