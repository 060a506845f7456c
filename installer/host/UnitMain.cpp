/*
 * Takes an install script from the package beside the program to the end of its run. FormCreate
 * loads the package, then scans, parses and checks the script, and starts a timer only when all of
 * that succeeded. The timer event runs the script's main inside the application's event loop,
 * reports a run-time error, writes out pending files and ends the program. Built-in calls come
 * back from the interpreter by name and work on one host object, which refers to the form's
 * package and uninstall record.
 */
#include "installer/host/UnitMain.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <exception>
#include <system_error>

#include "installer/host/bevel_panel.h"
#include "installer/host/builtin_table.h"
#include "installer/host/system_builtins.h"
#include "installer/host/uninstaller.h"
#include "installer/host/window_controls.h"
#include "installer/script/c_parser.h"
#include "installer/script/c_scanner.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/message_box.h"
#include "platform/qt/font.h"
#include "platform/qt/qt_text.h"


namespace {

// Only shows the message and returns; the caller must still leave FormCreate with false.
void fatal(const std::string& text, const std::string& caption) {
  platform::showMessage(text, caption, platform::MsgIcon::Error, platform::MsgButtons::Ok);
}

}  // namespace

// Only the file name is searched for a dot, so dots in folder names do not matter. A name that
// starts with a dot, such as ".setup", keeps just that dot and gives ".lmsp".
std::filesystem::path packagePathFor(const std::filesystem::path& programFile) {
  std::string name = programFile.filename().string();
  // Programs here carry no extension: "ratefix-setup" looks for "ratefix-setup.lmsp", not "lmsp".
  size_t dot = name.find('.');
  name = dot == std::string::npos ? name + "." : name.substr(0, dot + 1);
  return programFile.parent_path() / (name + "lmsp");
}

// For "ab", a zero character and "cd", only "ab" is split. Both branches are views, so the text is
// not copied for the cut.
std::vector<std::string> scriptLines(const std::string& text) {
  size_t zero = text.find('\0');
  return script::SplitScriptLines(zero == std::string::npos ? std::string_view(text)
                                                            : std::string_view(text).substr(0, zero));
}

// host_ keeps references to XML1 and Uninstall. Both are declared before it in the class, so they
// exist when it is built and outlive it; keep that order.
TForm1::TForm1() : QWidget(nullptr, Qt::FramelessWindowHint), host_(XML1, Uninstall) {
  setWindowTitle("Form1");
  setFixedSize(314, 113);
  setFont(platform::Font::pixels("MS Sans Serif", 11).toQFont());

  Panel1 = new TBevelPanel(this);
  Panel1->setGeometry(0, 0, 314, 113);
  Panel1->setBevelInner(TBevelCut::bvRaised);
  QFont bold = platform::Font::pixels("MS Sans Serif", 16).toQFont();
  bold.setBold(true);
  Panel1->setFont(bold);
  Panel1->setCaption("Installation wird vorbereitet...");

  Label1 = new QLabel("Lumo-Installer 3.0", Panel1);
  Label1->setGeometry(105, 88, 104, 13);
  // As a child of Panel1 the label would inherit the bold 16-pixel font, so it starts from the
  // form's 11-pixel one.
  QFont labelFont = font();
  labelFont.setBold(true);
  Label1->setFont(labelFont);

  Timer1.setInterval(600);
  Timer1.setSingleShot(false);
  QObject::connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

  // \xE4 is a single Windows-1252 byte. The escape ends at the h; before a letter from a to f the
  // literal would have to be split, because that letter would count as a hex digit.
  LMOrdnerDialog1.Title = "Zielordner w\xE4hlen";
  LMOrdnerDialog1.AllowNewDir = true;

  CInterpreterEx1.OnInitialize = [this](script::TCInterpreterEx& s) { CInterpreterEx1Initialize(s); };
  CInterpreterEx1.OnExecuteCustomFunction = [this](script::TCInterpreterEx& s, const std::string& name,
                                                   script::TScriptVar* args) {
    return CInterpreterEx1ExecuteCustomFunction(s, name, args);
  };
  // The exit code is 0 after a reported run-time error too; only a failed FormCreate makes the
  // program return 1.
  OnTerminate = [] { QCoreApplication::exit(0); };
  host_.chooseFolder = [this] { return LMOrdnerDialog1.Execute() ? LMOrdnerDialog1.Directory : std::string(); };

  // 157 and 56 are half of 314 and 113, rounded down. On a 1920 x 1080 screen at the origin the
  // centre is (959, 539), so the window goes to (802, 483).
  if (QScreen* s = screen()) move(s->geometry().center() - QPoint(157, 56));
}

TForm1::~TForm1() {
  // The script's windows go before the interpreter that routes their events.
  CInterpreterEx1.ClearControls();
}

bool TForm1::FormCreate(const std::filesystem::path& programFile) {
  // Built without some built-ins, scripts would silently miss what they call.
  if (!installer::hasEveryBuiltin()) {
    fatal("Dem Setup-Programm fehlen Built-in-Funktionen; es wurde unvollst\xE4ndig gebaut.", "Fatal Error");
    return false;
  }
  host_.uninstallerProgram = programFile;
  std::filesystem::path package = packagePathFor(programFile);
  std::string shown = platform::systemPath(package);
  std::error_code ec;
  // With the error code argument an unreadable path counts as not found instead of throwing.
  if (!std::filesystem::is_regular_file(package, ec)) {
    fatal("Install Script " + shown + " nicht gefunden.", "Kritischer Fehler");
    return false;
  }
  try {
    XML1.LoadFromNativeFile(package, shown, TXML::Digest::Verify);
  } catch (const std::exception& e) {
    // A damaged package never runs.
    fatal(e.what(), "Kritischer Fehler");
    return false;
  }
  std::string text = XML1.GetText(XML1.Root(), "xml.program.text");
  try {
    // The stages hand over through the script module's shared state: scanning leaves the tokens
    // FirstToken starts at, parsing leaves the tree ProgramRoot returns. Their order is therefore
    // fixed.
    script::ScanScript(scriptLines(text));
  } catch (const std::exception& e) {
    installer::reportScriptError(e.what());  // the conversion error, as the framework shows it
    return false;
  }
  if (!script::ParseScript(script::FirstToken())) {
    fatal("Parsing failed", "Fatal Error");
    return false;
  }
  // Assigned in place, so the reference in host_ sees the fresh record.
  Uninstall = UninstallRecord();
  CInterpreterEx1.Prepare(script::ProgramRoot());
  if (!CInterpreterEx1.PreCheck()) {
    fatal("PreCheck failed", "Fatal Error");
    return false;
  }
  // Without a main the script cannot run at all; say so before anything is shown.
  std::string mainProblem = CInterpreterEx1.CheckMain();
  if (!mainProblem.empty()) {
    fatal(mainProblem, "Fatal Error");
    return false;
  }
  // Comes last, so no failed check can leave a timer that would run the script. It fires once the
  // event loop runs, after the notice is shown.
  Timer1.start();
  return true;
}

void TForm1::Timer1Timer() {
  // The timer repeats, so it is stopped first; otherwise main could be entered again while it lets
  // events through.
  Timer1.stop();
  hide();  // the notice vanishes; the window stays the program's main window
  CInterpreterEx1.ClearControls();
  try {
    CInterpreterEx1.CallFunction(CInterpreterEx1.FindFunction("main"));
  } catch (const std::exception& e) {
    // A run-time error ends the run; the program ends after the report like after main.
    installer::reportScriptError(e.what());
    // Comes before the flush below, while the batch may still hold files; undoInstallation is
    // given that batch too.
    offerToRemoveWhatIsLeft();
  }
  // Has its own try block, so the files are flushed after a failed main as well, and a failed
  // flush still lets the program end.
  try {
    host_.files.flush();
  } catch (const std::exception& e) {
    installer::reportScriptError(e.what());
  }
  CInterpreterEx1.FreeGlobals();
  terminate();
}

namespace {

constexpr size_t kLinesShown = 8;

// Puts a line break before each entry, so the result can follow a sentence directly. Ten entries
// give eight lines and "... und 2 weitere"; eight give no such tail, and none give an empty text.
std::string listed(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size() && i < kLinesShown; ++i) text += "\r" + lines[i];
  if (lines.size() > kLinesShown) text += "\r... und " + std::to_string(lines.size() - kLinesShown) + " weitere";
  return text;
}

}  // namespace

void TForm1::offerToRemoveWhatIsLeft() {
  // The plan only decides whether to ask and what to list. The removal itself works from the
  // record again.
  const installer::RemovalPlan plan = installer::planRemoval(Uninstall.Lines());
  if (plan.empty()) return;
  std::vector<std::string> made;
  // The list holds pointers, so the three vectors are not copied.
  for (const auto* part : {&plan.files, &plan.folders, &plan.keys})
    for (const installer::RemovalEntry& e : *part) made.push_back(e.line);
  const char* caption = "Installation abgebrochen";
  if (platform::showMessage("Die Installation ist nach diesem Fehler nicht fertig geworden. Was sie bis dahin angelegt "
                            "hat, ist noch da:" + listed(made) + "\r\rSoll es wieder entfernt werden?",
                            caption, platform::MsgIcon::Question, platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
    return;
  std::vector<std::string> left;
  for (const installer::Leftover& l : installer::undoInstallation(Uninstall, host_.files))
    left.push_back(l.entry.line + " (" + l.reason + ")");
  if (!left.empty())
    platform::showMessage("Nicht entfernt werden konnte:" + listed(left), caption, platform::MsgIcon::Warning);
}

// Ending the program comes last, while the application can still deliver the pending deletions. An
// empty OnTerminate is allowed.
void TForm1::terminate() {
  CInterpreterEx1.ClearControls();  // windows the script left open close with the program
  // Objects freed inside script events were only marked; nothing of the script runs any more.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (OnTerminate) OnTerminate();
}

void TForm1::CInterpreterEx1Initialize(script::TCInterpreterEx& sender) { installer::registerBuiltins(sender); }

std::unique_ptr<script::TScriptVar> TForm1::CInterpreterEx1ExecuteCustomFunction(script::TCInterpreterEx& sender,
                                                                                const std::string& name,
                                                                                script::TScriptVar* localstack) {
  // An unknown name gives null. The same host_ serves each call, so the random generator and the
  // file batch carry over from one to the next.
  const installer::BuiltinDef* builtin = installer::findBuiltin(name);
  return builtin ? installer::runBuiltin(*builtin, sender, localstack, host_) : nullptr;
}
