#include <cstdio>
#include <iostream>

#include "tools/lmsp/commands.h"
#include "tools/lmsp/script/script_session.h"

const char* const kLmspScriptUsage =
    "  lmsp check SKRIPT    prüft ein Installationsskript (Windows-1252) gegen die Built-ins\n"
    "  lmsp run SKRIPT [--package PAKET] [--root ORDNER]\n"
    "                       führt main ohne Fenster aus; Meldungen erscheinen hier,\n"
    "                       Ja/Nein-Fragen werden mit j oder n beantwortet. Mit --package\n"
    "                       oder --root wird wirklich installiert (Dateien aus PAKET,\n"
    "                       Ordner, Registrierung, Verknüpfungen); --root legt Home-, XDG-\n"
    "                       und Registrierungsordner in ORDNER, sonst bleibt alles unberührt.\n"
    "                       Programme werden nie gestartet.\n";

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
  std::string scriptPath, root;
  lmsp::RunOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if ((a == "--package" || a == "--root") && i + 1 < args.size()) {
      (a == "--package" ? options.package : root) = args[++i];
      options.system = true;
    } else if (scriptPath.empty() && a.rfind("--", 0) != 0) {
      scriptPath = a;
    } else {
      scriptPath.clear();
      break;
    }
  }
  if (scriptPath.empty()) {
    std::fprintf(stderr, "Aufruf: lmsp run SKRIPT [--package PAKET] [--root ORDNER]\n");
    return 2;
  }
  if (!root.empty() && !lmsp::pointFoldersInto(root, std::cerr)) return 1;
  return lmsp::runScript(scriptPath, std::cin, std::cout, std::cerr, options);
}
