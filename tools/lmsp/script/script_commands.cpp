/*
 * Turns the command lines of check and run into calls of checkScript and runScript, which do the
 * work on the standard streams. Wrong calls are answered here with exit code 2; all other codes
 * come from those functions or from a failed pointFoldersInto. For run, the options also decide
 * whether the script may change the system, and the folders have to be redirected before the
 * script starts.
 */
#include <cstdio>
#include <iostream>

#include "tools/lmsp/commands.h"
#include "tools/lmsp/script/headless_run.h"

const char* const kLmspScriptUsage =
    "  lmsp check SKRIPT    prüft ein Installationsskript (Windows-1252) gegen die Built-ins;\n"
    "                       Fehler und Warnungen als DATEI:ZEILE:SPALTE: Meldung\n"
    "  lmsp run SKRIPT [--package PAKET] [--root ORDNER]\n"
    "                       führt main ohne Fenster aus; Meldungen erscheinen hier,\n"
    "                       Ja/Nein-Fragen werden mit j oder n beantwortet. Mit --package\n"
    "                       oder --root wird wirklich installiert (Dateien aus PAKET,\n"
    "                       Ordner, Registrierung, Verknüpfungen); --root legt Home-, XDG-\n"
    "                       und Registrierungsordner in ORDNER, sonst bleibt alles unberührt.\n"
    "                       Built-ins, die nur lesen (Ordner, Laufwerke), antworten immer\n"
    "                       wirklich. Programme werden nie gestartet.\n";

namespace {
// An argument that looks like an option is never taken for a file name.
bool isOption(const std::string& a) { return a.size() > 1 && a[0] == '-'; }

bool oneScript(const LmspArgs& args, const char* cmd) {
  if (args.size() == 1 && !isOption(args[0])) return true;
  // Names the offending option first; the call form follows for every wrong call.
  if (!args.empty() && isOption(args[0])) std::fprintf(stderr, "lmsp %s: unbekannte Option \"%s\"\n", cmd, args[0].c_str());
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
    // An option without a value, or followed by another option, fails this test and ends in the
    // last branch.
    if ((a == "--package" || a == "--root") && i + 1 < args.size() && !isOption(args[i + 1])) {
      (a == "--package" ? options.package : root) = args[++i];
      // Either option alone switches to a real installation, so --root without --package installs
      // too, with no files from a package.
      options.system = true;
    } else if (scriptPath.empty() && !isOption(a)) {
      scriptPath = a;
    } else {
      if (isOption(a) && a != "--package" && a != "--root")
        std::fprintf(stderr, "lmsp run: unbekannte Option \"%s\"\n", a.c_str());
      // An empty path is the sign for a wrong call. It must be cleared because the script may have
      // been accepted already, as in "run a.c --foo".
      scriptPath.clear();
      break;
    }
  }
  if (scriptPath.empty()) {
    std::fprintf(stderr, "Aufruf: lmsp run SKRIPT [--package PAKET] [--root ORDNER]\n");
    return 2;
  }
  // Must come before runScript: it sets environment variables such as HOME for this process, and
  // the built-ins are to find the new folders.
  if (!root.empty() && !lmsp::pointFoldersInto(root, std::cerr)) return 1;
  return lmsp::runScript(scriptPath, std::cin, std::cout, std::cerr, options);
}
