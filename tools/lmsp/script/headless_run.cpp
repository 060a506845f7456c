#include "tools/lmsp/script/headless_run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <vector>

#include "installer/host/builtin_table.h"
#include "installer/host/uninstall_record.h"
#include "installer/host/xml.h"
#include "installer/script/c_interpreter.h"
#include "installer/script/c_parser.h"
#include "installer/script/c_scanner.h"
#include "installer/script/script_errors.h"
#include "tools/lmsp/script/script_diagnostics.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/registry/registry.h"

namespace lmsp {

namespace {

// Windows-1252 text with "\r" line breaks, as a terminal shows it.
std::string forTerminal(const std::string& text) {
  std::string t;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      t += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      t += text[i];
    }
  }
  return platform::win1252ToUtf8(t);
}

// Questions answered No once the input has ended, before the run is stopped: a script that asks
// again until it hears Yes (a page shown again after "cancel?" is declined) would never end.
constexpr int kAnswersAfterInputEnded = 100;

// Sends every message box to a stream while alive; Yes/No questions are answered from `in`.
class ConsoleBoxes {
 public:
  ConsoleBoxes(std::ostream& out, std::istream* in) {
    previous_ = platform::setMessageBoxHandler([&out, in, this](const platform::MessageBoxRequest& r) {
      out << "[" << forTerminal(r.caption) << "]\n" << forTerminal(r.text) << "\n";
      if (r.buttons != platform::MsgButtons::YesNo && r.buttons != platform::MsgButtons::YesNoCancel)
        return platform::MsgResult::Ok;
      out << "(j/n)? " << std::flush;
      std::string answer;
      if (!in || !std::getline(*in, answer)) {
        answer.clear();
        if (in && ++unanswered_ > kAnswersAfterInputEnded)
          throw platform::AppError("lmsp run: die Eingabe ist zu Ende, das Skript fragt aber weiter");
      }
      out << "\n";
      char c = answer.empty() ? 'n' : char(answer[0] | 0x20);
      return c == 'j' || c == 'y' ? platform::MsgResult::Yes : platform::MsgResult::No;
    });
  }
  ~ConsoleBoxes() { platform::setMessageBoxHandler(previous_); }
  ConsoleBoxes(const ConsoleBoxes&) = delete;
  ConsoleBoxes& operator=(const ConsoleBoxes&) = delete;

 private:
  platform::MessageBoxHandler previous_;
  int unanswered_ = 0;  // here: the handler is copied for every box
};

// Exit code for a script that cannot be read, as for a wrong call.
constexpr int kUnreadable = 2;

bool readScript(const std::string& path, std::string& text, std::ostream& err) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    err << "lmsp: \"" << path << "\" ist ein Ordner, kein Skript\n";
    return false;
  }
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  bool read = bool(f);
  if (read) {
    const std::streamoff size = f.tellg();
    if (size >= 0) {  // a file: read at once
      text.resize(size_t(size));
      f.seekg(0);
      read = bool(f.read(text.data(), size)) && f.gcount() == size;
    } else {  // a pipe or the like
      f.clear();
      std::ostringstream content;
      content << f.rdbuf();  // reading nothing is no error: the script is empty
      read = !f.bad();
      text = std::move(content).str();
    }
  }
  if (!read) {
    err << "lmsp: Skript \"" << path << "\" kann nicht gelesen werden\n";
    return false;
  }
  size_t zero = text.find('\0');  // a zero character ends the script, as in the package
  if (zero != std::string::npos) text.resize(zero);
  return true;
}

// Scan, parse, prepare with the built-ins, pre-check and look for main. Boxes go to `boxes`.
bool loadScript(const std::string& text, script::TCInterpreterEx& interp, std::ostream& err) {
  try {
    script::ScanScriptText(text);
  } catch (const platform::AppError& e) {
    err << forTerminal(e.what()) << "\n";
    return false;
  }
  if (!script::ParseScript(script::FirstToken())) {
    err << "Parsing failed\n";
    return false;
  }
  interp.OnInitialize = [](script::TCInterpreterEx& i) { installer::registerBuiltins(i); };
  interp.Prepare(script::ProgramRoot());
  if (!interp.PreCheck()) {
    err << "PreCheck failed\n";
    return false;
  }
  std::string mainProblem = interp.CheckMain();
  if (!mainProblem.empty()) {
    err << forTerminal(mainProblem) << "\n";
    return false;
  }
  return true;
}

}  // namespace

int checkScript(const std::string& path, std::ostream& out, std::ostream& err) {
  std::string text;
  if (!readScript(path, text, err)) return kUnreadable;
  ConsoleBoxes boxes(err, nullptr);
  script::TCInterpreterEx interp;
  std::vector<Diagnostic> found = diagnose(text, interp, err);
  bool failed = false;
  for (const Diagnostic& d : found) {
    err << path << ":" << d.line << ":" << d.column << ": " << (d.error ? "Fehler: " : "Warnung: ")
        << forTerminal(d.message) << "\n";
    failed = failed || d.error;
  }
  if (failed) return 1;
  out << "Skript in Ordnung: " << path << "\n";
  return 0;
}

int runScript(const std::string& path, std::istream& in, std::ostream& out, std::ostream& err,
              const RunOptions& options) {
  std::string text;
  if (!readScript(path, text, err)) return kUnreadable;
  ConsoleBoxes boxes(out, &in);
  script::TCInterpreterEx interp;
  if (!loadScript(text, interp, err)) return 1;
  TXML package;
  if (!options.package.empty()) {
    try {
      package.LoadFromNativeFile(options.package, platform::utf8ToWin1252(options.package));
    } catch (const platform::AppError& e) {
      err << forTerminal(e.what()) << "\n";
      return 1;
    }
  }
  UninstallRecord uninstall;
  installer::BuiltinHost host(package, uninstall);
  host.chooseFolder = [&]() {
    out << "[showFolderDialog]\nZielordner (leer: Abbrechen)? " << std::flush;
    std::string folder;
    if (!std::getline(in, folder)) folder.clear();
    out << "\n";
    return platform::utf8ToWin1252(folder);
  };
  // The uninstaller a setup links to is the installer program beside lmsp.
  host.uninstallerProgram = platform::nativePath(platform::programFolder() + "installer");
  // Programs are never started headless.
  host.startProgram = [&](const std::string& file, const std::string& parameters, const std::string&) {
    out << "[shellExecute]\n" << forTerminal(file + " " + parameters) << " (nicht gestartet)\n";
  };
  // Without windows. Built-ins that only read the system give their real answers; without
  // --package or --root nothing else outside the run is read or changed.
  auto acts = [&](installer::BuiltinKind kind) {
    using K = installer::BuiltinKind;
    return kind == K::Pure || kind == K::Message || kind == K::Query || (options.system && kind != K::Window);
  };
  interp.OnExecuteCustomFunction = [&](script::TCInterpreterEx& i, const std::string& name,
                                       script::TScriptVar* args) -> std::unique_ptr<script::TScriptVar> {
    const installer::BuiltinDef* def = installer::findBuiltin(name);
    if (!def) return nullptr;
    if (acts(def->kind)) return installer::runBuiltin(*def, i, args, host);
    err << "lmsp run: " << name << " ohne Wirkung\n";
    return installer::emptyResult(*def);
  };
  interp.ClearControls();
  int code = 0;
  try {
    interp.CallFunction(interp.FindFunction("main"));
  } catch (const script::ScriptError& e) {
    // A text without a position gets the place where it arose, in the source's own columns.
    if (!e.PositionInText) err << path << ":" << e.Line << ":" << sourceColumn(text, e.Line, e.Column) << ": ";
    err << forTerminal(e.what()) << "\n";
    interp.FreeGlobals();
    return 1;
  } catch (const std::exception& e) {
    err << forTerminal(e.what()) << "\n";
    code = 1;
  }
  try {
    host.files.flush();
  } catch (const std::exception& e) {
    err << forTerminal(e.what()) << "\n";
    code = 1;
  }
  interp.FreeGlobals();
  return code;
}

bool pointFoldersInto(const std::string& root, std::ostream& err) {
  namespace fs = std::filesystem;
  namespace reg = platform::registry;
  std::error_code ec;
  const fs::path base = fs::absolute(root, ec);
  const std::pair<const char*, const char*> folders[] = {
      {"HOME", "home"},          {"XDG_CONFIG_HOME", "config"},   {"XDG_DATA_HOME", "share"},
      {"XDG_CACHE_HOME", "cache"}, {"LMS_HKCU_DIR", "registry/user"}, {"LMS_HKLM_DIR", "registry/machine"},
  };
  for (const auto& [variable, sub] : folders) {
    fs::path folder = base / sub;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
      err << "lmsp: Ordner \"" << folder.string() << "\" kann nicht angelegt werden\n";
      return false;
    }
    ::setenv(variable, folder.c_str(), 1);
  }
  // The served default would be /opt for root: programs go below the root folder instead.
  const char* key = "Software\\Microsoft\\Windows\\CurrentVersion";
  try {
    auto current = reg::readString(reg::Root::LocalMachine, key, "ProgramFilesDir");
    if (!current || *current == reg::defaultProgramFilesDir())
      reg::writeString(reg::Root::LocalMachine, key, "ProgramFilesDir",
                       platform::systemPath(base / "programs"));
  } catch (const platform::AppError& e) {
    err << forTerminal(e.what()) << "\n";
    return false;
  }
  return true;
}

}  // namespace lmsp
