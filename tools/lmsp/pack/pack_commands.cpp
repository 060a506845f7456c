#include <cstdio>

#include "tools/lmsp/commands.h"

const char* const kLmspPackUsage = "  lmsp pack ...   (noch nicht verfügbar)\n  lmsp list ...\n";
int lmspPack(const LmspArgs&) { std::fprintf(stderr, "lmsp pack: noch nicht verfügbar\n"); return 1; }
int lmspList(const LmspArgs&) { std::fprintf(stderr, "lmsp list: noch nicht verfügbar\n"); return 1; }
