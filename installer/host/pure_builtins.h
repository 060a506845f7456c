#pragma once
// The built-ins that need no window and change nothing on the system, shared by the installer
// and lmsp: rgb, inttostr, chr, replace, MD5, random, gettickcount, sleep, setArraySize; and
// messageBox and askYesNo, which go through the platform message box.
#include <cstdint>
#include <string>
#include <string_view>

#include "installer/host/builtin_call.h"

namespace installer {

int32_t rgbColor(int32_t r, int32_t g, int32_t b);
std::string intToStr(int32_t i);
std::string chrText(int32_t code);
// Replaces s2 by s3 again and again from the start, so occurrences formed across the borders of
// a replacement are replaced too; an occurrence made only of inserted text is left, which ends
// the repetition also when s3 contains s2. The result holds at most 255 characters.
std::string replaceText(std::string_view s1, std::string_view s2, std::string_view s3);
std::string md5Hex(std::string_view text);

// The handlers of these built-ins, for the built-in table.
namespace builtins {
BuiltinResult rgb(BuiltinCall& c);
BuiltinResult inttostr(BuiltinCall& c);
BuiltinResult chr(BuiltinCall& c);
BuiltinResult replace(BuiltinCall& c);
BuiltinResult MD5(BuiltinCall& c);
BuiltinResult random(BuiltinCall& c);
BuiltinResult gettickcount(BuiltinCall& c);
BuiltinResult sleep(BuiltinCall& c);
BuiltinResult setArraySize(BuiltinCall& c);
BuiltinResult messageBox(BuiltinCall& c);
BuiltinResult askYesNo(BuiltinCall& c);
}  // namespace builtins

}  // namespace installer
