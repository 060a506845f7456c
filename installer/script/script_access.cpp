// The interpreter's generic operations on variables found by name, as the language defines them
// for any value: reading (whole-array copies included), storing (whole-array copies, the
// messages for unknown names), compound assignments, ++ and --, declarations.
#include <algorithm>
#include <cstring>

#include "installer/script/script_errors.h"
#include "installer/script/script_operators.h"
#include "installer/script/script_runner.h"
#include "platform/core/message_box.h"

namespace script {

namespace {

// Tells the user and returns, so the script goes on after the message; fail() below ends the
// operation by raising instead.
void varMessage(const std::string& name, const char* what) {
  platform::showMessage("Konnte Var " + name + what, "", platform::MsgIcon::None, platform::MsgButtons::Ok);
}

[[noreturn]] void fail(const char* what, const Site& at) { raiseAt(what, at.line, at.column); }

}  // namespace

// An unknown name yields a message and an empty result slot, not an error, so whoever uses the
// slot next must cope with no value.
void ScriptRunner::readVar(int32_t out, const Site& s, int32_t index, bool indexed) {
  ScriptStorage* v = find(s);
  if (!v) {
    varMessage(nameOf(s), " nicht kopieren!");
    local(out).SetNone();
    return;
  }
  if (!v->IsArray) {
    loadElement(local(out), *v, 0);  // an index on a scalar is ignored
  } else if (indexed) {
    // The bound is Capacity(), not Size, so element 0 is a valid index too.
    if (index < 0 || index >= v->Capacity()) fail(kIndexOutOfRange, s);
    loadElement(local(out), *v, index);
  } else {
    copyValue(local(out), *v);
    checkMemory(s);
  }
}

// The value's shape picks the path: an array replaces the whole target and ignores the index, a
// scalar goes into one element.
void ScriptRunner::store(const Site& s, ScriptStorage& v, int32_t index, bool indexed) {
  ScriptStorage* t = find(s);
  if (v.IsArray) {
    const int32_t size = v.Size;
    if (!t) {
      std::unique_ptr<TScriptVar> locals = currentLocals();
      owner_.SetArraySize(locals.get(), nameOf(s), size);
      // One message per element: an array of size 3 shows three, an empty one none.
      for (int32_t i = 1; i <= size; ++i) varMessage(nameOf(s), " nicht setzen!");
      return;
    }
    if (!t->IsArray || t->VarType != v.VarType) fail(kStoreMismatch, s);
    try {
      owner_.resizeArray(*t, size);
    } catch (const ScriptError&) {
      // Passed on unchanged by its own handler, so that the next one, which adds this site's line
      // and column, doesn't wrap it again.
      throw;
    } catch (const platform::AppError& e) {
      throw ScriptError(e.what(), s.line, s.column, false);
    }
    checkMemory(s);
    // A host may have built the value with a Size beyond its storage: copy what both hold.
    const int32_t count = std::min({size, v.Capacity() - 1, t->Capacity() - 1});
    // Copying starts at element 1, hence the Capacity() - 1 above: size 5 with both capacities 6
    // copies elements 1 to 5.
    if (count > 0) std::memcpy(t->Element(1), v.Element(1), size_t(count) * size_t(elementSize(t->VarType)));
    return;
  }
  if (!t) {
    varMessage(nameOf(s), " nicht setzen!");
    return;
  }
  if (t->VarType != v.VarType) fail(kStoreMismatch, s);
  // Without an index the value goes to element 0, even when the target is an array.
  int32_t e = 0;
  if (indexed) {
    if (index < 0 || index >= t->Capacity()) fail(kIndexOutOfRange, s);
    e = index;
  }
  switch (v.VarType) {
    case kTypeInt: t->SetIntAt(e, v.ScalarInt()); break;
    case kTypeBool: t->SetByteAt(e, v.ByteAt(0)); break;
    default: t->SetStringAt(e, v.StringAt(0)); break;
  }
}

// Writes directly only when type, shape and index all fit; every other case is boxed and left to
// store(), which has the messages and errors.
void ScriptRunner::storeInt(const Site& s, int32_t v, int32_t index, bool indexed) {
  ScriptStorage* t = find(s);
  if (t && t->VarType == kTypeInt) {
    if (!t->IsArray && !indexed) {
      t->SetScalarInt(v);
      return;
    }
    if (t->IsArray && indexed && index >= 0 && size_t(index) < t->Bytes() / 4) {
      t->SetIntElement(index, v);
      return;
    }
  }
  ScriptStorage value;
  value.SetInt(v);
  store(s, value, index, indexed);
}

void ScriptRunner::compound(Arith op, int32_t cur, int32_t rhs, int32_t index, bool indexed, const Site& s) {
  ScriptStorage& c = local(cur);
  // arithmetic() leaves its result in slot cur; the variable is written only if it returns true.
  if (arithmetic(op, c, c, local(rhs), s, true)) store(s, local(cur), index, indexed);
}

void ScriptRunner::stepVar(const Site& s, int32_t index, bool indexed, int32_t delta) {
  ScriptStorage* v = find(s);
  if (!v) {
    varMessage(nameOf(s), " nicht kopieren!");
    fail(kValueExpected, s);
  }
  if (v->VarType != kTypeInt) fail(kTypeNotAllowed, s);
  int32_t e = 0;
  if (v->IsArray) {
    if (!indexed) fail(kTypeNotAllowed, s);
    if (index < 0 || index >= v->Capacity()) fail(kIndexOutOfRange, s);
    e = index;
  }
  // Unsigned addition makes overflow wrap: 2147483647 plus 1 gives -2147483648.
  v->SetIntAt(e, int32_t(uint32_t(v->IntAt(e)) + uint32_t(delta)));
}

void ScriptRunner::declare(const Ins& in) {
  // The low byte is the type, bit 0x100 the array flag: 0x128 means an array of type 40.
  const int32_t type = in.c & 0xFF;
  const bool array = (in.c & 0x100) != 0;
  for (int32_t k = 0; k < in.b; ++k) {
    Slot& s = slots_[size_t(base_ + prog_->lists[size_t(in.a + k)])];
    if (s.seq) continue;  // a repeated declaration is never found: the variable stays
    // A nonzero seq marks the slot as declared, and the rising counter records the order of
    // declarations.
    s.seq = ++seq_;
    if (array) {
      // One element more than the size, because element 0 exists beside elements 1 to Size.
      s.InitArray(type, kDeclaredArraySize, kDeclaredArraySize + 1);
      checkMemory(prog_->sites[size_t(in.d)]);
    } else {
      s.InitScalar(type);
    }
  }
}

}  // namespace script
