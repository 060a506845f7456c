// lmsp: the setup author's tool. Writes and lists package files, checks and runs install scripts.
#include <cstdio>
#include <cstring>

#include "tools/lmsp/commands.h"

int main(int argc, char** argv) {
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    std::printf("lmsp – Werkzeug für Setup-Pakete\n\n%s%s", kLmspPackUsage, kLmspScriptUsage);
    return argc < 2 ? 2 : 0;
  }
  LmspArgs args(argv + 2, argv + argc);
  std::string cmd = argv[1];
  if (cmd == "pack") return lmspPack(args);
  if (cmd == "list") return lmspList(args);
  if (cmd == "check") return lmspCheck(args);
  if (cmd == "run") return lmspRun(args);
  std::fprintf(stderr, "lmsp: unbekannter Befehl \"%s\" (lmsp --help zeigt die Befehle)\n", cmd.c_str());
  return 2;
}
