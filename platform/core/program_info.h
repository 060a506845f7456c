#pragma once
// --help and --version of every program. Only the first argument is looked at, so a later
// argument that happens to read "--help" (an author text, a file name) stays what it is.
#include <optional>
#include <string_view>

namespace platform {

// The version of the whole build (the project's version).
std::string_view buildVersion();

// When argv[1] is --help, -h or --version: prints the usage (UTF-8) or "<program> (Ratefix)
// <version>" to standard output and returns the exit code. Otherwise returns nothing and the
// program goes on with its command line.
std::optional<int> answerInfoOption(int argc, char** argv, std::string_view program,
                                    std::string_view usage);

}  // namespace platform
