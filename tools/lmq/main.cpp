// lmq: converts question files to and from readable UTF-8 text.
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/program_info.h"
#include "platform/core/text.h"
#include "ratefix/questions/coding.h"
#include "ratefix/questions/question_file.h"
#include "ratefix/questions/question_text.h"
#include "tools/lmq/version_date.h"

namespace {

const char* const kUsage =
    "lmq – Quizdateien (.lmq) in lesbaren Text wandeln und zurück\n"
    "\n"
    "  lmq encode QUELLE AUS.lmq [--author TEXT] [--maker|--user]\n"
    "      schreibt die Quizdatei AUS.lmq aus der Textquelle QUELLE. --author setzt den Autor,\n"
    "      --maker markiert die Datei als vom Hersteller, --user als von einem Benutzer\n"
    "      (beides geht den Kopfzeilen der Quelle vor; ohne Angabe: kein Autor, Benutzer).\n"
    "      Als Version steht das heutige Datum in der Datei, mit SOURCE_DATE_EPOCH (Sekunden\n"
    "      seit 1970) dessen Tag als TT.MM.JJJJ: so ergibt dieselbe Quelle dieselbe Datei.\n"
    "  lmq show DATEI.lmq\n"
    "      gibt Version und Anzahl (als #-Kommentare), Autor, Hersteller und Fragen im\n"
    "      Quellformat aus; die Ausgabe ergibt mit lmq encode wieder dieselbe Datei.\n"
    "\n"
    "Quellformat (UTF-8; nur Zeichen, die Windows-1252 kennt):\n"
    "  # Kommentarzeile\n"
    "  Autor: Name                 (optional, vor der ersten Frage)\n"
    "  Hersteller: ja|nein         (optional, vor der ersten Frage)\n"
    "\n"
    "  Frage: Wie heißt die Hauptstadt von Frankreich?\n"
    "  Richtig: Paris\n"
    "  Falsch: Lyon\n"
    "  Falsch: Marseille\n"
    "\n"
    "Jede Frage besteht aus genau diesen vier Zeilen in dieser Reihenfolge; Leerzeilen trennen\n"
    "die Fragen. Leerzeichen am Anfang und Ende eines Werts entfallen; in Anführungszeichen\n"
    "bleiben sie: Richtig: \" 42 \". Die Anführungszeichen fallen nur weg, wenn der Text darin\n"
    "mit einem Leerzeichen beginnt oder endet oder selbst in Anführungszeichen steht\n"
    "(Richtig: \"\"Faust\"\" steht für \"Faust\"). Fehler nennen die Zeile.\n";

// Returns the exit code so that callers can report and leave in one statement. The text must be
// UTF-8; messages in Windows-1252 are converted before they get here.
int fail(const std::string& utf8) {
  std::fprintf(stderr, "lmq: %s\n", utf8.c_str());
  return 1;
}

std::string winText(const char* arg) { return platform::utf8ToWin1252(arg); }

int encode(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  // Empty means the option was not given, which is different from an empty author or from --user.
  // Only then may the header lines of the source decide.
  std::optional<std::string> author;
  std::optional<bool> maker;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--author") {
      // The next argument is taken as the text whatever it looks like: "--author --user" sets the
      // author to "--user".
      if (i + 1 >= args.size()) return fail("--author braucht einen Text");
      if (!platform::fitsWin1252(args[i + 1]))
        return fail("der Autor enthält Zeichen, die Windows-1252 nicht darstellen kann");
      // The increment steps over the text, which would otherwise be counted as a file name in the
      // next round.
      author = winText(args[++i].c_str());
    } else if (args[i] == "--maker") {
      // If both --maker and --user are given, the later one wins.
      maker = true;
    } else if (args[i] == "--user") {
      maker = false;
    } else if (args[i].starts_with("--")) {
      return fail("unbekannte Option " + args[i]);
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 2) return fail("encode erwartet QUELLE und AUS.lmq (lmq --help)");
  std::string source;
  try {
    source = platform::readFile(winText(files[0].c_str()));
  } catch (const platform::AppError& e) {
    return fail(platform::win1252ToUtf8(e.what()));
  }
  ratefix::QuestionText parsed;
  try {
    parsed = ratefix::ReadQuestionText(source);
  } catch (const ratefix::QuestionTextError& e) {
    // The parser knows only the text, so the file name is put in front here.
    return fail(files[0] + ": " + e.what());
  }
  // The command line comes before the source, and the source before the defaults below. With
  // "Hersteller: ja" in the source and --user given, maker already holds false, so the source's
  // value is not looked at.
  if (!author) author = parsed.author;
  if (!maker) maker = parsed.maker;
  try {
    // versionDate is evaluated before the call is entered, so an unusable SOURCE_DATE_EPOCH ends
    // in the handler below before the target file is touched.
    ratefix::SaveQuestionFileDated(winText(files[1].c_str()), parsed.questions,
                                   author.value_or(""), maker.value_or(false), lmq::versionDate());
  } catch (const std::invalid_argument& e) {
    // This text is already UTF-8, unlike that of AppError, which needs converting.
    return fail(e.what());
  } catch (const platform::AppError& e) {
    return fail(platform::win1252ToUtf8(e.what()));
  }
  return 0;
}

int show(const std::vector<std::string>& args) {
  if (args.size() != 1) return fail("show erwartet genau eine Datei (lmq --help)");
  try {
    auto file = ratefix::LoadQuestionFile(winText(args[0].c_str()), ratefix::kPoolCapacity);
    if (!file) return fail(args[0] + " ist keine Quizdatei (Erkennungszeile fehlt)");
    // The note goes to stderr, so stdout remains valid source text that can be piped into a file.
    // The exit code stays 0.
    if (file->Angekuendigt > file->Anzahl)
      std::fprintf(stderr, "lmq: %s: %d Fragen angekündigt, %d gelesen (mehr fasst kein Spiel)\n",
                   args[0].c_str(), file->Angekuendigt, file->Anzahl);
    std::string out = ratefix::WriteQuestionText(*file);
    std::fwrite(out.data(), 1, out.size(), stdout);
  } catch (const platform::AppError& e) {
    return fail(platform::win1252ToUtf8(e.what()));
  }
  // Output may still sit in the buffer, and a full disk can show up only when it is flushed, so
  // the result decides the exit code.
  return std::fflush(stdout) == 0 ? 0 : fail("Ausgabe fehlgeschlagen");
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before the argument count check and the key setup, as an information option needs
  // neither.
  if (auto code = platform::answerInfoOption(argc, argv, "lmq", kUsage)) return *code;
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Sets up the key for coding question files, so it has to run before either command reads or
  // writes one.
  ratefix::InitCoding(ratefix::kProgramKey);
  std::string cmd = argv[1];
  // At least one argument is certain here, so argv + 2 is at most the end of the list; a command
  // alone gives an empty vector.
  std::vector<std::string> args(argv + 2, argv + argc);
  if (cmd == "encode") return encode(args);
  if (cmd == "show") return show(args);
  return fail("unbekannter Befehl \"" + cmd + "\" (lmq --help zeigt die Befehle)");
}
