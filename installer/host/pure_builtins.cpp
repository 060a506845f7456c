#include "installer/host/pure_builtins.h"

#include <openssl/evp.h>

#include <vector>

#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/message_box.h"

namespace installer {

int32_t rgbColor(int32_t r, int32_t g, int32_t b) {
  return int32_t(uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16);
}

std::string intToStr(int32_t i) { return std::to_string(i); }

std::string chrText(int32_t code) { return std::string(1, char(uint8_t(code & 0xFF))); }

namespace {

// When s3 holds no character of s2, no occurrence can take in inserted text, and when either
// s3 is not empty or s2 is one character, removing an occurrence cannot join a new one: the
// repetition then comes to one pass replacing the occurrences from left to right.
bool onePassReplaces(std::string_view s2, std::string_view s3) {
  if (s3.empty() && s2.size() > 1) return false;
  bool inPattern[256] = {};
  for (char c : s2) inPattern[static_cast<unsigned char>(c)] = true;
  for (char c : s3)
    if (inPattern[static_cast<unsigned char>(c)]) return false;
  return true;
}

}  // namespace

std::string replaceText(std::string_view s1, std::string_view s2, std::string_view s3) {
  std::string text(s1.substr(0, 255));
  if (s2.empty()) return text;
  if (onePassReplaces(s2, s3)) {
    std::string out;
    for (size_t i = 0; i < text.size() && out.size() < 255;) {
      if (text[i] == s2[0] && text.compare(i, s2.size(), s2) == 0) {
        out += s3;
        i += s2.size();
      } else {
        out += text[i++];
      }
    }
    if (out.size() > 255) out.resize(255);
    return out;
  }
  std::vector<char> inserted(text.size(), false);
  size_t from = 0;
  for (;;) {
    size_t pos = text.find(s2, from);
    while (pos != std::string::npos) {
      bool original = false;
      for (size_t i = pos; i < pos + s2.size() && !original; ++i) original = !inserted[i];
      if (original) break;
      pos = text.find(s2, pos + 1);
    }
    if (pos == std::string::npos) break;
    text.replace(pos, s2.size(), s3);
    inserted.erase(inserted.begin() + long(pos), inserted.begin() + long(pos + s2.size()));
    inserted.insert(inserted.begin() + long(pos), s3.size(), true);
    // Nothing before pos - |s2| + 1 can start a new occurrence.
    from = pos + 1 > s2.size() ? pos + 1 - s2.size() : 0;
  }
  // Cut only at the end: an occurrence reaching past character 255 is still replaced.
  if (text.size() > 255) text.resize(255);
  return text;
}

std::string md5Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (!EVP_Digest(text.data(), text.size(), digest, &len, EVP_md5(), nullptr))
    throw platform::AppError("MD5 konnte nicht berechnet werden");
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned int i = 0; i < len; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

namespace builtins {

using script::TCInterpreterEx;

BuiltinResult rgb(BuiltinCall& c) {
  return TCInterpreterEx::NewIntValue(rgbColor(c.num("r"), c.num("g"), c.num("b")));
}

BuiltinResult inttostr(BuiltinCall& c) { return TCInterpreterEx::NewStringValue(intToStr(c.num("i1"))); }

BuiltinResult chr(BuiltinCall& c) { return TCInterpreterEx::NewStringValue(chrText(c.num("i1"))); }

BuiltinResult replace(BuiltinCall& c) {
  return TCInterpreterEx::NewStringValue(replaceText(c.str("s1"), c.str("s2"), c.str("s3")));
}

BuiltinResult MD5(BuiltinCall& c) { return TCInterpreterEx::NewStringValue(md5Hex(c.str("text"))); }

BuiltinResult random(BuiltinCall& c) { return TCInterpreterEx::NewIntValue(c.host.random.next(c.num("i1"))); }

BuiltinResult gettickcount(BuiltinCall&) { return TCInterpreterEx::NewIntValue(int32_t(platform::tickCount())); }

BuiltinResult sleep(BuiltinCall& c) {
  int32_t wait = c.num("wait");
  platform::sleepMs(wait > 0 ? uint32_t(wait) : 0u);  // a negative wait does not wait
  return nullptr;
}

BuiltinResult setArraySize(BuiltinCall& c) {
  c.interp.SetArraySize(c.args, c.str("name"), c.num("arraysize"));
  return nullptr;
}

BuiltinResult messageBox(BuiltinCall& c) {
  platform::showMessage(c.str("s1"), "Messagebox", platform::MsgIcon::None, platform::MsgButtons::Ok);
  return nullptr;
}

BuiltinResult askYesNo(BuiltinCall& c) {
  platform::MsgResult r =
      platform::showMessage(c.str("text"), "Frage", platform::MsgIcon::Question, platform::MsgButtons::YesNo);
  return TCInterpreterEx::NewBoolValue(r == platform::MsgResult::Yes);
}

}  // namespace builtins

}  // namespace installer
