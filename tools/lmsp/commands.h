#pragma once
// The subcommands of lmsp. Each gets the arguments after its name and returns the exit code.
#include <string>
#include <vector>

using LmspArgs = std::vector<std::string>;

int lmspPack(const LmspArgs& args);   // pack/
int lmspList(const LmspArgs& args);   // pack/
int lmspVerify(const LmspArgs& args); // pack/
int lmspCheck(const LmspArgs& args);  // script/
int lmspRun(const LmspArgs& args);    // script/

// Usage text of each group, joined into lmsp --help.
extern const char* const kLmspPackUsage;
extern const char* const kLmspScriptUsage;
