#pragma once
// The installer's host window: the small notice "Installation wird vorbereitet..." that reads
// the package beside the program, prepares and checks its install script and then runs the
// script's main inside a timer event. The program ends when main returns.
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "installer/host/builtin_call.h"
#include "installer/host/lmOrdnerDialog.h"
#include "installer/host/uninstall_record.h"
#include "installer/host/xml.h"
#include "installer/script/c_interpreter.h"

class QLabel;
class TBevelPanel;

class TForm1 : public QWidget {
 public:
  TForm1();
  ~TForm1() override;

  // The start-up sequence. False when the program must end: the reason has been shown, and the
  // script will not run.
  bool FormCreate(const std::filesystem::path& programFile);
  // Runs main once; ends the program afterwards, also after a run-time error.
  void Timer1Timer();

  void CInterpreterEx1Initialize(script::TCInterpreterEx& sender);
  std::unique_ptr<script::TScriptVar> CInterpreterEx1ExecuteCustomFunction(script::TCInterpreterEx& sender,
                                                                          const std::string& name,
                                                                          script::TScriptVar* localstack);

  // Ends the program; by default the application's event loop. Tests replace it.
  std::function<void()> OnTerminate;

  TBevelPanel* Panel1;
  QLabel* Label1;
  TXML XML1;
  QTimer Timer1;
  TLMOrdnerDialog LMOrdnerDialog1;
  script::TCInterpreterEx CInterpreterEx1;
  UninstallRecord Uninstall;

 private:
  installer::BuiltinHost host_;
  // After a run-time error: says what the run had made so far and offers to remove it.
  void offerToRemoveWhatIsLeft();
  void terminate();
};

// "setup.exe" looks for "setup.lmsp", "my.setup.exe" for "my.lmsp", "ratefix-setup" for
// "ratefix-setup.lmsp"; beside the program.
std::filesystem::path packagePathFor(const std::filesystem::path& programFile);

// Splits a script text into lines; a zero character ends it.
std::vector<std::string> scriptLines(const std::string& text);
