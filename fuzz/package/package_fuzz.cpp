// Package loader and path queries on arbitrary bytes. Input: path lines, a zero byte, then the
// package (without a zero byte everything is package and a fixed set of paths is asked).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "installer/host/xml.h"
#include "platform/core/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> paths = {"xml.program.text", "xml.binfiles.file", "xml.binfiles.file[2].bin",
                                    "xml.binfiles.file[ 1 ].ID", "text"};
  size_t split = input.find('\0');
  std::string_view package = input;
  if (split != std::string_view::npos && split < 512) {
    paths.clear();
    std::string_view list = input.substr(0, split);
    while (!list.empty()) {
      size_t nl = list.find('\n');
      paths.emplace_back(list.substr(0, nl));
      list = nl == std::string_view::npos ? std::string_view() : list.substr(nl + 1);
    }
    package = input.substr(split + 1);
  }
  TXML xml;
  try {
    // Odd sizes check the digest too.
    xml.LoadFromBytes(package, "fuzz.lmsp", size % 2 ? TXML::Digest::Verify : TXML::Digest::Ignore);
  } catch (const platform::AppError&) {
    if (xml.Root()) __builtin_trap();  // a failed load must build no tree
  }
  for (const std::string& p : paths) {
    try {
      (void)xml.GetText(xml.Root(), p);
      (void)xml.CountNodes(xml.Root(), p);
      (void)xml.GetStream(xml.Root(), p);
      (void)xml.GetBitmap(xml.Root(), p);
    } catch (const platform::AppError&) {
    }
  }
  return 0;
}
