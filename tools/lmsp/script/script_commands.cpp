#include <cstdio>

#include "tools/lmsp/commands.h"

const char* const kLmspScriptUsage = "  lmsp check ...  (noch nicht verfügbar)\n  lmsp run ...\n";
int lmspCheck(const LmspArgs&) { std::fprintf(stderr, "lmsp check: noch nicht verfügbar\n"); return 1; }
int lmspRun(const LmspArgs&) { std::fprintf(stderr, "lmsp run: noch nicht verfügbar\n"); return 1; }
