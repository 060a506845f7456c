#pragma once
// The flat code the interpreter runs: per script function a register program over the slots of
// its frame (locals first, then the result slot, then temporaries). Names are resolved to slots
// and global ids, calls to function-table indices, and every operation whose operand types are
// known is an instruction of its own; the rest are generic instructions that follow the
// language's rules for any value.
#include <cstdint>
#include <string>
#include <vector>

namespace script {

// Operand kinds a compiled expression can have.
enum class SType : uint8_t {
  Int,    // the slot's inline element holds an INT
  Bool,   // the slot's inline element holds a BOOL byte
  Str,    // the slot is a STRING scalar
  Dyn,    // the slot is a full value of any type, or no value
};

// Relations of the comparisons, in the order of their token kinds' listing.
enum class Rel : uint8_t { Less, Greater, NotEqual, Equal, LessEqual, GreaterEqual };

// Arithmetic of the binary operators and compound assignments.
enum class Arith : uint8_t { Add, Sub, Mul, Div, Mod };

// Instructions. Operands a, b, c are slots of the frame unless said otherwise; K is an
// immediate INT; `site` (d) indexes the program's sites (position and variable of errors).
#define SCRIPT_REL_JUMPS(X, name) \
  X(name##Less) X(name##Greater) X(name##NotEqual) X(name##Equal) X(name##LessEqual) X(name##GreaterEqual)

#define SCRIPT_OPS(X)                                                                           \
  /* moves and constants */                                                                     \
  X(MovI)       /* S[a].i = S[b].i */                                                           \
  X(LdKI)       /* S[a].i = K(b) */                                                             \
  X(BoxI)       /* S[a] := INT S[b].i */                                                        \
  X(BoxKI)      /* S[a] := INT K(b) */                                                          \
  X(BoxB)       /* S[a] := BOOL S[b].i */                                                       \
  X(BoxKB)      /* S[a] := BOOL K(b) */                                                         \
  X(LdKS)       /* S[a] := STRING literal b */                                                  \
  X(MovS)       /* S[a] := STRING text of S[b] */                                               \
  X(SetNone)    /* S[a] := no value */                                                          \
  X(CopyV)      /* S[a] := copy of the value S[b] (a whole array too), at site */               \
  X(Drop)       /* S[a] gives up an array it holds */                                           \
  /* typed INT arithmetic, S[a].i = x op y; R register, K immediate in c (KR: in b) */          \
  X(AddRR) X(AddRK) X(SubRR) X(SubRK) X(SubKR) X(MulRR) X(MulRK)                                 \
  X(DivRR) X(DivRK) X(DivKR) X(ModRR) X(ModRK) X(ModKR)                                          \
  /* typed comparisons of INTs (and BOOL bytes) into S[a].i; sub: Rel */                        \
  X(CmpRR) X(CmpRK)                                                                             \
  /* typed texts */                                                                             \
  X(Cat)        /* S[a] := S[b] + S[c] */                                                       \
  X(CatK)       /* S[a] := S[b] + literal c */                                                  \
  X(Append)     /* S[a] += S[b] */                                                              \
  X(AppendK)    /* S[a] += literal b */                                                         \
  X(CmpS)       /* S[a].i = S[b] rel S[c], sub: Equal or NotEqual */                            \
  X(CmpSK)      /* S[a].i = S[b] rel literal c */                                               \
  /* truth, !, && and || into S[a].i */                                                         \
  X(TruthI)     /* first byte of S[b].i */                                                      \
  X(TruthS)     /* S[b] is not empty */                                                         \
  X(TruthV)     /* first byte of the value S[b], at site */                                     \
  X(NotI) X(NotS) X(NotV)                                                                       \
  X(And) X(Or)                                                                                  \
  /* jumps by b instructions (c for the comparisons); Step variants count a loop round */      \
  X(Jmp)        /* by a */                                                                      \
  X(Jf)         /* if the first byte of S[a].i is 0 */                                          \
  X(JtStep)     /* if it is not 0 */                                                            \
  /* S[a].i rel S[b].i (RR) or K(b) (RK), one instruction per relation, in the order of Rel: */ \
  /* Jf jumps by c when the relation does not hold, JtStep when it holds */                     \
  SCRIPT_REL_JUMPS(X, JfRR) SCRIPT_REL_JUMPS(X, JfRK)                                           \
  SCRIPT_REL_JUMPS(X, JtRRStep) SCRIPT_REL_JUMPS(X, JtRKStep)                                   \
  X(Step)       /* counts a loop round at site */                                               \
  /* elements of local arrays of a known type: S[a] element S[c].i of array S[b] */             \
  X(LdEI) X(LdEB) X(LdES)                                                                       \
  X(StEI) X(StEB) X(StES) /* array S[a], index S[b].i, value S[c] */                            \
  /* variables by name (the site's): the local once declared, else the global */               \
  X(Ldv)        /* S[a] := the variable */                                                      \
  X(Ldvx)       /* S[a] := its element S[b].i */                                                \
  X(ChkIdx)     /* S[a].i = index value S[b] */                                                 \
  X(NeedVal)    /* S[a] must hold a value */                                                    \
  X(Stv)        /* variable := S[a] (which must hold a value) */                                \
  X(StvI)       /* variable := INT S[a].i */                                                    \
  X(Stvx)       /* element S[b].i := S[a] */                                                    \
  X(StvxI)      /* element S[b].i := INT S[a].i */                                              \
  X(Compound)   /* variable (element S[c].i if c >= 0) op= S[b]; its value read into S[a] */  \
  X(StepVar)    /* variable (element S[b].i when b >= 0) += K(c) */                             \
  X(Decl)       /* declares the slots lists[a .. a+b), type c & 0xFF, array when c & 0x100 */  \
  /* generic operators on full values */                                                        \
  X(Gbin)       /* S[a] := S[b] op S[c]; sub: Arith */                                          \
  X(Gcmp)       /* S[a].i = S[b] rel S[c]; sub: Rel */                                          \
  /* calls; a: function-table index */                                                         \
  X(Call)       /* arguments lists[c ..] written straight in; result to S[b]; sub: Form */     \
  X(Prep)       /* the checks of a call whose arguments follow */                               \
  X(Arg)        /* argument b (kind c) into parameter a of the prepared call */                 \
  X(Go)         /* enters the prepared call; result to S[b]; sub: Form */                       \
  X(HostCall)   /* host function a, arguments lists[c ..], result to S[b]; sub 1: checked */    \
  X(Raise)      /* positioned run-time error, text texts[a] */                                  \
  X(RaiseText)  /* error whose text is texts[a] as it stands */                                 \
  X(Ret)        /* leaves the function; its value is the result slot's */

enum class Op : uint8_t {
#define SCRIPT_OP_ENUM(name) name,
  SCRIPT_OPS(SCRIPT_OP_ENUM)
#undef SCRIPT_OP_ENUM
};

// The jump of a family (JfRRLess, JfRKLess, JtRRStepLess, JtRKStepLess) for a relation.
inline Op relJump(Op family, Rel rel) { return Op(uint8_t(family) + uint8_t(rel)); }

struct Ins {
  Op op;
  uint8_t sub = 0;
  int32_t a = 0, b = 0, c = 0, d = 0;
};

// Where a generic instruction reports its errors, and the variable it names.
struct Site {
  uint32_t line = 0, column = 0;
  int32_t local = -1;   // the variable's slot in the function, -1 when it has none
  int32_t global = -1;  // its id in the program's global names, -1 for no variable
};

// How an argument of Call and HostCall (and Arg, in its c) is found.
enum class ArgKind : int32_t { IntSlot, BoolSlot, StrSlot, ValueSlot, IntConst, BoolConst, StrConst };

// Which compiled form of the callee a call enters.
enum class Form : uint8_t {
  Typed,    // parameters of their declared types
  Generic,  // parameters of any type
  Choose,   // by the types the arguments turned out to have
};

// One compiled form of a script function.
struct FunctionCode {
  std::vector<Ins> code;
  int32_t frameSize = 0;    // slots: locals, the result, temporaries
  int32_t resultSlot = 0;
};

}  // namespace script
