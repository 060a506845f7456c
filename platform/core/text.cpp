/*
 * Converts between Windows-1252 and UTF-8 one code point at a time. toCodePoint and appendUtf8
 * lead out, nextCodePoint and toByte lead back, and kHighControls serves both directions.
 * utf8ToWin1252 and fitsWin1252 share the same decoder and lookup, so they agree on what can be
 * held. The case functions change only A to Z and leave bytes from 0x80 on alone.
 */
#include "platform/core/text.h"

#include <array>
#include <cstdint>

namespace platform {
namespace {

// Code points of bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t toCodePoint(unsigned char b) {
  return (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : char32_t(b);
}

// -1 when the code point has no byte in the code page.
int toByte(char32_t cp) {
  // Code points 0x80 to 0x9F must go through the table: 0x81 is found there as itself, but 0x80
  // has no byte, since that byte stands for 0x20AC.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return int(cp);
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] == cp) return 0x80 + i;
  return -1;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // Example: 0x20AC is split into 2, 2 and 0x2C and gives the bytes E2 82 AC.
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[i]; advances i. A malformed byte is taken as Latin-1.
char32_t nextCodePoint(std::string_view text, size_t& i) {
  auto b0 = static_cast<unsigned char>(text[i]);
  // The leading bits give the length; 0 marks a byte that cannot start a sequence, such as a
  // continuation byte. It is handled below like a sequence cut off by the end of the text.
  int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (len <= 1 || i + len > text.size()) {
    ++i;
    return b0;
  }
  // Strips the length bits: the mask is 0x1F for two bytes, 0x0F for three, 0x07 for four.
  char32_t cp = b0 & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) {
      // Only the first byte is used up, so a valid character right after a broken start is still
      // decoded.
      ++i;
      return b0;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += len;
  return cp;
}

}  // namespace

std::string win1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char c : text) appendUtf8(out, toCodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::string utf8ToWin1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    int b = toByte(nextCodePoint(text, i));
    out += b < 0 ? '?' : char(b);
  }
  return out;
}

bool fitsWin1252(std::string_view text) {
  for (size_t i = 0; i < text.size();)
    if (toByte(nextCodePoint(text, i)) < 0) return false;
  return true;
}

std::string asciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace platform
