// lmsp pack and lmsp list: writing and showing setup packages.
// Arguments and terminal output are UTF-8; texts inside the package are Windows-1252.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>
#include <unordered_set>
#include <sstream>
#include <string>
#include <vector>

#include "installer/host/package_writer.h"
#include "installer/host/xml.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "tools/lmsp/commands.h"

namespace fs = std::filesystem;

// usageOf in main.cpp cuts this text apart: each command must start a line with two spaces and
// "lmsp", and its description lines must be indented differently.
const char* const kLmspPackUsage =
    "  lmsp pack -o PAKET --script SKRIPT [--manifest LISTE] [KENNUNG=DATEI ...]\n"
    "      Schreibt das Setup-Paket PAKET: das Install-Skript SKRIPT (Windows-1252-Text)\n"
    "      und die Dateien, jede unter ihrer Kennung, in dieser Reihenfolge: erst die der\n"
    "      LISTE, dann die Argumente. LISTE enthält je Zeile KENNUNG=DATEI; leere Zeilen und\n"
    "      Zeilen, die mit # beginnen, zählen nicht; relative Pfade gelten ab dem Ordner der\n"
    "      LISTE. Kennungen werden als Windows-1252 gespeichert und müssen eindeutig sein.\n"
    "      Am Ende steht eine Prüfsumme (SHA-256) des Inhalts, die das Setup vor dem Start prüft.\n"
    "  lmsp list PAKET [--lines N]\n"
    "      Zeigt die ersten N Zeilen des Skripts (ohne Angabe 10) und jede eingebettete\n"
    "      Datei mit Nummer, Größe und Kennung.\n"
    "  lmsp verify PAKET\n"
    "      Prüft das Paket und seine Prüfsumme; Ende mit 0 nur, wenn beide in Ordnung sind.\n";

namespace {

// Thrown for a wrong call; lmspPack turns it into exit code 2 and prints the usage text with it.
// CommandError gives exit code 1 and the message alone.
struct UsageError {
  std::string text;
};

// A failure of the command itself, worded for the terminal (UTF-8).
struct CommandError {
  std::string text;
};

std::string shown(const fs::path& p) { return "\"" + p.string() + "\""; }

// A regular file small enough for one block of a package.
void checkInputFile(const fs::path& p, const char* what) {
  std::error_code ec;
  // With an error code passed in, is_regular_file returns false instead of throwing, so a path
  // that cannot be examined is also reported as missing. Folders fail here too.
  if (!fs::is_regular_file(p, ec)) throw CommandError{std::string(what) + " " + shown(p) + " fehlt."};
  auto size = fs::file_size(p, ec);
  if (ec) throw CommandError{std::string(what) + " " + shown(p) + ": " + ec.message()};
  // The limit itself is allowed: 2147483647 bytes pass, 2147483648 do not.
  if (size > uintmax_t(std::numeric_limits<int32_t>::max()))
    throw CommandError{std::string(what) + " " + shown(p) + " ist mit " + std::to_string(size) +
                       " Bytes zu groß für ein Paket (höchstens 2147483647 Bytes)."};
}

std::string readWholeFile(const fs::path& p, const char* what) {
  checkInputFile(p, what);
  std::ifstream in(p, std::ios::binary);
  std::ostringstream buf;
  buf << in.rdbuf();
  // A file that could not be opened has left `in` in a failed state and ends here. An empty file
  // passes: copying nothing marks only buf as failed, and the result is an empty string.
  if (!in.good() && !in.eof())
    throw CommandError{std::string(what) + " " + shown(p) + " kann nicht gelesen werden."};
  return buf.str();
}

struct FileEntry {
  std::string id;  // Windows-1252
  std::string source;  // a path; kept as text, as a path object costs a list of its parts
};

FileEntry parseEntry(const std::string& text, const fs::path& base, const std::string& where) {
  size_t eq = text.find('=');
  // The first '=' separates, so "a=b=c" means the id "a" and the path "b=c". "=x" and "x=" are
  // refused, which also guarantees that source[0] below exists.
  if (eq == std::string::npos || eq == 0 || eq + 1 == text.size())
    throw UsageError{where + "\"" + text + "\" ist keine Angabe der Form KENNUNG=DATEI."};
  std::string id = text.substr(0, eq);
  // Checked on the UTF-8 form, before the conversion, so that the message can show the id as it
  // was typed.
  if (!platform::fitsWin1252(id))
    throw UsageError{where + "die Kennung \"" + id + "\" ist in Windows-1252 nicht darstellbar."};
  std::string source = text.substr(eq + 1);
  // For arguments base is empty, and the path stays relative to the working directory; for a list
  // it is the folder of the list.
  if (source[0] != '/') source = (base / source).string();
  return {platform::utf8ToWin1252(id), std::move(source)};
}

// Appends to entries, so several --manifest options add up in the order given.
void readManifest(const fs::path& manifest, std::vector<FileEntry>& entries) {
  checkInputFile(manifest, "Die Liste");
  std::ifstream lines(manifest, std::ios::binary);
  std::string line;
  // Skipped lines are counted too, so the number in a message is the line an editor shows.
  for (int number = 1; std::getline(lines, line); ++number) {
    // The file is opened in binary mode, so a list with CR LF line ends still carries the CR here;
    // left in place it would become part of the path.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    entries.push_back(parseEntry(line, manifest.parent_path(),
                                 manifest.string() + ", Zeile " + std::to_string(number) + ": "));
  }
  if (lines.bad()) throw CommandError{"Die Liste " + shown(manifest) + " kann nicht gelesen werden."};
}

struct PackOptions {
  fs::path output;
  fs::path script;
  std::vector<FileEntry> files;
};

PackOptions parsePackArgs(const LmspArgs& args) {
  PackOptions o;
  // Kept apart until all options are read, so that the entries of a list come first wherever
  // --manifest stands: "a=1 --manifest L b=2" gives those of L, then a, then b.
  std::vector<FileEntry> fromArgs;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves i past it, so the loop does not see it again. The value is
    // taken as it is, even with a leading '-'. `a` still refers to the option itself, which the
    // message names.
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw UsageError{a + " braucht einen Wert."};
      return args[++i];
    };
    if (a == "-o" || a == "--output") {
      o.output = value();
    } else if (a == "--script") {
      o.script = value();
    } else if (a == "--manifest") {
      readManifest(value(), o.files);
    } else if (a.size() > 1 && a[0] == '-') {
      // A single "-" does not count as an option; it goes to parseEntry, which refuses it for lack
      // of a '='.
      throw UsageError{"unbekannte Option " + a + "."};
    } else {
      fromArgs.push_back(parseEntry(a, fs::path(), ""));
    }
  }
  if (o.output.empty()) throw UsageError{"das Paket fehlt (-o PAKET)."};
  if (o.script.empty()) throw UsageError{"das Install-Skript fehlt (--script SKRIPT)."};
  for (FileEntry& f : fromArgs) o.files.push_back(std::move(f));
  // The set holds views into the ids in o.files. It may be filled only after the last push_back,
  // because a growing vector moves its strings and the views would dangle. Ids are compared as
  // Windows-1252 bytes, so upper and lower case differ.
  std::unordered_set<std::string_view> ids;
  for (const FileEntry& f : o.files)
    if (!ids.insert(f.id).second)
      throw UsageError{"die Kennung \"" + platform::win1252ToUtf8(f.id) + "\" kommt mehrfach vor."};
  return o;
}

// Exit code 2 stands for a wrong call, 1 from reportFailure for a call that was understood but
// failed. lmspList and lmspVerify return these codes directly, without the exceptions lmspPack
// uses.
int reportUsage(const char* command, const std::string& text) {
  std::fprintf(stderr, "lmsp %s: %s\n\n%s", command, text.c_str(), kLmspPackUsage);
  return 2;
}

int reportFailure(const char* command, const std::string& utf8Text) {
  std::fprintf(stderr, "lmsp %s: %s\n", command, utf8Text.c_str());
  return 1;
}

// As the installer splits the script: at CR LF, CR or LF; a zero byte ends the text.
std::vector<std::string> scriptLines(std::string text) {
  // Without a zero byte find gives npos, and substr then keeps the whole text.
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end;
    // CR and LF are tested in this order so that CR LF counts as one break, while LF CR counts as
    // two. "a\r\nb\n" gives "a" and "b", with no empty line after the last break; "a\n\rb" gives
    // "a", "" and "b".
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

}  // namespace

int lmspPack(const LmspArgs& args) {
  try {
    PackOptions o = parsePackArgs(args);
    std::string script = readWholeFile(o.script, "Das Install-Skript");
    // The files go from disk to the package piece by piece; neither is held in memory.
    std::vector<PackagedSource> files;
    files.reserve(o.files.size());
    for (FileEntry& f : o.files) {
      // All sources are checked before the writer is called, so a missing or oversized file ends
      // the command before the package is begun.
      checkInputFile(f.source, "Die Datei");
      files.push_back({std::move(f.id), std::move(f.source)});
    }
    o.files.clear();
    writeSetupPackageFile(o.output, script, files);
    std::printf("%s geschrieben: Skript und %zu Dateien.\n", o.output.string().c_str(), files.size());
    return 0;
  } catch (const UsageError& e) {
    return reportUsage("pack", e.text);
  } catch (const CommandError& e) {
    return reportFailure("pack", e.text);
  } catch (const platform::AppError& e) {
    // An AppError carries Windows-1252 text, unlike the two error types of this file, and must be
    // converted for the terminal.
    return reportFailure("pack", platform::win1252ToUtf8(e.what()));
  }
}

int lmspList(const LmspArgs& args) {
  fs::path package;
  long maxLines = 10;
  for (size_t i = 0; i < args.size(); ++i) {
    // As the last argument --lines has no value and falls through to the "unexpected argument"
    // message.
    if (args[i] == "--lines" && i + 1 < args.size()) {
      char* end = nullptr;
      maxLines = std::strtol(args[++i].c_str(), &end, 10);
      // strtol stops at the first character that is no digit: for "12a" end points at the "a" and
      // the value is refused. 0 is allowed and shows the line count without any line.
      if (*end || maxLines < 0) return reportUsage("list", "--lines braucht eine Zahl ab 0.");
    } else if (package.empty() && !(args[i].size() > 1 && args[i][0] == '-')) {
      package = args[i];
    } else {
      // A second package name also ends here, since package is already set.
      return reportUsage("list", "unerwartetes Argument " + args[i] + ".");
    }
  }
  if (package.empty()) return reportUsage("list", "das Paket fehlt.");
  try {
    TXML xml;
    xml.LoadFromNativeFile(package, platform::utf8ToWin1252(package.string()));
    const TXMLNode* root = xml.Root();
    auto lines = scriptLines(xml.GetText(root, "xml.program.text"));
    std::printf("Skript: %zu Zeilen\n", lines.size());
    for (size_t i = 0; i < lines.size() && long(i) < maxLines; ++i)
      std::printf("%6zu  %s\n", i + 1, platform::win1252ToUtf8(lines[i]).c_str());
    // The dots appear only when lines were left out: with the limit of 10, a script of 10 lines
    // gets none, one of 11 does.
    if (long(lines.size()) > maxLines) std::printf("        ...\n");
    int count = xml.CountNodes(root, "xml.binfiles.file");
    std::printf("Dateien: %d\n", count);
    if (count > 0) std::printf("   Nr.         Bytes  Kennung\n");
    // One walk along the list: file[i] is the i-th child named "file", and asking for each i
    // by path would take quadratic time on packages with many files.
    const TXMLNode* binfiles = TXML::FindElement(root, TXML::SplitPath("xml.binfiles.file"));
    int number = 0;
    for (const TXMLNode* file = binfiles ? binfiles->FirstChild : nullptr; file; file = file->NextSibling) {
      // Children with another name are passed over before ++number, so they take no number.
      if (TXML::NameText(file) != "file") continue;
      const TXMLNode* bin = TXML::FindAttribute(file, "bin");
      // An entry without a "bin" attribute is still listed, with a word in place of its size, so
      // that a damaged package can be looked at.
      std::string size = bin ? std::to_string(bin->Value.Size) : std::string("fehlt");
      std::printf("%6d  %12s  %s\n", ++number, size.c_str(),
                  platform::win1252ToUtf8(xml.GetText(file, "id")).c_str());
    }
    // This tells only whether a checksum is present; lmspVerify is the command that asks for the
    // check.
    std::printf("Prüfsumme: %s\n", xml.HasDigest() ? "SHA-256 (lmsp verify prüft sie)" : "keine");
    return 0;
  } catch (const platform::AppError& e) {
    return reportFailure("list", platform::win1252ToUtf8(e.what()));
  }
}

int lmspVerify(const LmspArgs& args) {
  if (args.size() != 1 || (args[0].size() > 1 && args[0][0] == '-'))
    return reportUsage("verify", args.empty() ? "das Paket fehlt." : "genau ein Paket erwartet.");
  const fs::path package = args[0];
  try {
    TXML xml;
    xml.LoadFromNativeFile(package, platform::utf8ToWin1252(package.string()), TXML::Digest::Verify);
    // A package without a checksum can get through the load, so it has to be turned into a failure
    // here; otherwise exit code 0 would not mean that a checksum was compared.
    if (!xml.HasDigest())
      return reportFailure("verify", shown(package) + " hat keine Prüfsumme und kann nicht geprüft werden "
                                                      "(mit einem älteren Werkzeug gepackt).");
    std::printf("%s: in Ordnung (Prüfsumme SHA-256 stimmt).\n", package.string().c_str());
    return 0;
  } catch (const platform::AppError& e) {
    return reportFailure("verify", platform::win1252ToUtf8(e.what()));
  }
}
