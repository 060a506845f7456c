#pragma once
// The built-ins that need no window and change nothing on the system, shared by the installer
// and lmsp: rgb, inttostr, chr, replace, MD5, random, gettickcount, sleep, setArraySize; and
// messageBox and askYesNo, which go through the platform message box.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "installer/script/c_interpreter.h"

namespace installer {

int32_t rgbColor(int32_t r, int32_t g, int32_t b);
std::string intToStr(int32_t i);
std::string chrText(int32_t code);
// Replaces s2 by s3 again and again from the start, so occurrences formed across the borders of
// a replacement are replaced too; an occurrence made only of inserted text is left, which ends
// the repetition also when s3 contains s2. The result holds at most 255 characters.
std::string replaceText(std::string_view s1, std::string_view s2, std::string_view s3);
std::string md5Hex(std::string_view text);

// seed := seed * 134775813 + 1; the result is the high half of seed * range. Starts at 0.
class ScriptRandom {
 public:
  int32_t next(int32_t range);

 private:
  uint32_t seed_ = 0;
};

// Runs the built-in `name` if it is one of this file's; returns false otherwise.
bool runPureBuiltin(script::TCInterpreterEx& interp, const std::string& name, script::TScriptVar* args,
                    ScriptRandom& random, std::unique_ptr<script::TScriptVar>& result);
bool runMessageBuiltin(script::TCInterpreterEx& interp, const std::string& name, script::TScriptVar* args,
                       std::unique_ptr<script::TScriptVar>& result);

}  // namespace installer
