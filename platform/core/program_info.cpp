#include "platform/core/program_info.h"

#include <cstdio>
#include <string>

namespace platform {

std::string_view buildVersion() { return LMS_VERSION; }

std::optional<int> answerInfoOption(int argc, char** argv, std::string_view program,
                                    std::string_view usage) {
  if (argc < 2) return std::nullopt;
  std::string_view arg = argv[1];
  std::string out;
  if (arg == "--help" || arg == "-h") {
    out = usage;
  } else if (arg == "--version") {
    out = std::string(program) + " (Ratefix) " + std::string(buildVersion()) + "\n";
  } else {
    return std::nullopt;
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  // A full disk or a closed pipe is a failure, not a silent success.
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace platform
