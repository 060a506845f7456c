#pragma once
// Small packages for the tests of the package document and its writer.
#include <cstdint>
#include <string>

#include "installer/host/package_writer.h"

namespace package_fixtures {

// CR LF line ends and a Windows-1252 letter, as install scripts are written.
inline const std::string kScript = "void main() {\r\n  // f\xFCr\r\n}\r\n";

inline PackageNode attr(std::string name, std::string value) {
  PackageNode a;
  a.name = std::move(name);
  a.value = std::move(value);
  return a;
}

inline PackageNode elem(std::string name, std::vector<PackageNode> attributes = {},
                        std::vector<PackageNode> children = {}) {
  PackageNode e;
  e.name = std::move(name);
  e.attributes = std::move(attributes);
  e.children = std::move(children);
  return e;
}

inline PackageNode rootOf(PackageNode xml) {
  PackageNode root;
  root.children.push_back(std::move(xml));
  return root;
}

// Hand-made file pieces, independent of the writer. `filler` goes into every reserved byte.
struct Flags {
  bool name = false, value = false, attributes = false, children = false, next = false;
};

inline std::string le32(uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
  return s;
}

inline std::string record(Flags f, char filler = 0, char setByte = 1) {
  std::string r(42, filler);
  r[24] = f.name ? setByte : 0;
  r[26] = f.value ? setByte : 0;
  r[27] = f.attributes ? setByte : 0;
  r[28] = f.children ? setByte : 0;
  r[29] = f.next ? setByte : 0;
  return r;
}

inline std::string block(const std::string& bytes, uint32_t reserved = 0) {
  return le32(uint32_t(bytes.size())) + le32(reserved) + bytes;
}

// The package of one script and one embedded file, in the documented file order.
inline std::string examplePackage(const std::string& script, const std::string& id,
                                  const std::string& bin, char filler = 0, char setByte = 1) {
  auto rec = [&](Flags f) { return record(f, filler, setByte); };
  uint32_t junk = filler ? 0xDEADBEEF : 0;
  return rec({.children = true}) +
         rec({.name = true, .children = true}) + block("xml", junk) +
         rec({.name = true, .attributes = true, .next = true}) + block("program", junk) +
         rec({.name = true, .value = true}) + block("text", junk) + block(script, junk) +
         rec({.name = true, .children = true}) + block("binfiles", junk) +
         rec({.name = true, .attributes = true}) + block("file", junk) +
         rec({.name = true, .value = true, .next = true}) + block("id", junk) + block(id, junk) +
         rec({.name = true, .value = true}) + block("bin", junk) + block(bin, junk);
}

inline std::string withDigest(std::string bytes) {
  appendDigest(bytes);
  return bytes;
}

}  // namespace package_fixtures
