#include <cstdio>
#include <iostream>

#include "tools/lmsp/commands.h"
#include "tools/lmsp/script/script_session.h"

const char* const kLmspScriptUsage =
    "  lmsp check SKRIPT    prüft ein Installationsskript (Windows-1252) gegen die Built-ins\n"
    "  lmsp run SKRIPT      führt main ohne Fenster aus; Meldungen erscheinen hier,\n"
    "                       Ja/Nein-Fragen werden mit j oder n beantwortet\n";

namespace {
bool oneScript(const LmspArgs& args, const char* cmd) {
  if (args.size() == 1) return true;
  std::fprintf(stderr, "Aufruf: lmsp %s SKRIPT\n", cmd);
  return false;
}
}  // namespace

int lmspCheck(const LmspArgs& args) {
  if (!oneScript(args, "check")) return 2;
  return lmsp::checkScript(args[0], std::cout, std::cerr);
}

int lmspRun(const LmspArgs& args) {
  if (!oneScript(args, "run")) return 2;
  return lmsp::runScript(args[0], std::cin, std::cout, std::cerr);
}
