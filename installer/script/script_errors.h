#pragma once
// Run-time errors of the install-script language: one builder for the texts that name a
// position, and the exception that carries the position of every run-time error.
#include <cstdint>
#include <string>

#include "platform/core/errors.h"

namespace script {

// "Laufzeitfehler im C-Interpreter:" CR what " (Zeile L, Spalte C)."
std::string runTimeErrorText(const std::string& what, uint32_t line, uint32_t column);

// A run-time error of a script. Its text is the one shown to the user; Line and Column name the
// node where it arose, also for errors whose text has no position (division by zero, numbers
// out of range, array sizes, errors of host functions): PositionInText tells which.
class ScriptError : public platform::AppError {
 public:
  ScriptError(const std::string& text, uint32_t line, uint32_t column, bool positionInText)
      : platform::AppError(text), Line(line), Column(column), PositionInText(positionInText) {}
  uint32_t Line;
  uint32_t Column;
  bool PositionInText;
};

// Raises the positioned run-time error `what` at line and column.
[[noreturn]] void raiseAt(const std::string& what, uint32_t line, uint32_t column);

// The parts of the positioned texts (between the prefix and the position).
inline constexpr const char* kCompareMismatch = "Parameter in Vergleich nicht kompatibel";
inline constexpr const char* kArithmeticMismatch = "Parameter in arithmetischer Anweisung nicht kompatibel";
inline constexpr const char* kRecursionTooDeep = "Rekursion zu tief";
inline constexpr const char* kTypeNotAllowed = "Datentyp in Anweisung nicht zul\xE4ssig";
inline constexpr const char* kValueExpected = "Wert erwartet";
inline constexpr const char* kStoreMismatch = "Wert in Zuweisung nicht kompatibel";
inline constexpr const char* kIndexOutOfRange = "Arrayindex au\xDF" "erhalb des Bereichs";
inline constexpr const char* kTooFewArguments = "Zu wenige Argumente im Funktionsaufruf";
inline constexpr const char* kOutOfArrayMemory = "Zu wenig Speicher f\xFCr Arrays";
inline constexpr const char* kStepLimit = "Schrittgrenze erreicht";

}  // namespace script
