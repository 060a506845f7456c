// lmsp: the setup author's tool. Writes and lists package files, checks and runs install scripts.
#include <cstdio>
#include <string>

#include "platform/core/program_info.h"
#include "tools/lmsp/commands.h"

namespace {

const char* const kCommands[] = {"pack", "list", "verify", "check", "run"};

bool known(const std::string& cmd) {
  for (const char* c : kCommands)
    if (cmd == c) return true;
  return false;
}

bool isHelp(const std::string& a) { return a == "--help" || a == "-h"; }

// The lines of the usage texts that describe one command: from its "  lmsp CMD" line to the
// next command's.
std::string usageOf(const std::string& cmd) {
  // Joining the texts lets verify, last in the first one, end where check begins in the second.
  // usageOf("list") yields everything from "  lmsp list PAKET" up to the "  lmsp verify" line.
  const std::string all = std::string(kLmspPackUsage) + kLmspScriptUsage;
  const std::string head = "  lmsp " + cmd;
  // The space after the name keeps a command from matching a longer one that starts the same; the
  // line break covers a command without arguments.
  size_t start = all.find(head + " ");
  if (start == std::string::npos) start = all.find(head + "\n");
  if (start == std::string::npos) return {};
  size_t end = all.find("\n  lmsp ", start);
  // The + 1 keeps the line break that ends the last line. The last command has no successor and
  // runs to the end of the text.
  return all.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

int printUsage(const std::string& cmd) {
  std::printf("Aufruf:\n%s", usageOf(cmd).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage = std::string("lmsp – Werkzeug für Setup-Pakete\n\n") + kLmspPackUsage +
                            kLmspScriptUsage + "  lmsp help BEFEHL     zeigt den Aufruf eines Befehls\n";
  if (auto code = platform::answerInfoOption(argc, argv, "lmsp", usage)) return *code;
  if (argc < 2) {
    std::fputs(usage.c_str(), stderr);
    return 2;
  }
  // Only valid after the argc check: with argc 1, argv + 2 would lie beyond argv + argc.
  LmspArgs args(argv + 2, argv + argc);
  std::string cmd = argv[1];
  if (cmd == "help") {
    if (args.size() == 1 && known(args[0])) return printUsage(args[0]);
    std::fprintf(stderr, "Aufruf: lmsp help BEFEHL (einer von pack, list, verify, check, run)\n");
    return 2;
  }
  if (!known(cmd)) {
    std::fprintf(stderr, "lmsp: unbekannter Befehl \"%s\" (lmsp --help zeigt die Befehle)\n", cmd.c_str());
    return 2;
  }
  // A help option anywhere wins, even where a command would take it as a value, and nothing is
  // executed.
  for (const std::string& a : args)
    if (isHelp(a)) return printUsage(cmd);
  if (cmd == "pack") return lmspPack(args);
  if (cmd == "list") return lmspList(args);
  if (cmd == "verify") return lmspVerify(args);
  if (cmd == "check") return lmspCheck(args);
  // known() has let only the listed commands through, so run is what remains. A new entry in
  // kCommands needs its own branch above.
  return lmspRun(args);
}
