#pragma once
// Every text of the system is a std::string of Windows-1252 bytes. These convert at the edges
// (file names, terminals, Qt) and nowhere else.
#include <string>
#include <string_view>

namespace platform {

// Lossless: every byte 0..255 maps to one code point (the five unassigned bytes map to the C1
// control of the same number), so any byte string survives a round trip.
std::string win1252ToUtf8(std::string_view text);

// Characters Windows-1252 cannot hold become '?'. Malformed UTF-8 bytes are taken as Latin-1.
std::string utf8ToWin1252(std::string_view text);

// True when the UTF-8 text maps to Windows-1252 without replacement.
bool fitsWin1252(std::string_view utf8);

// ASCII-only case folding, as the Windows registry and script names compare.
std::string asciiLower(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace platform
