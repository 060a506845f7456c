#pragma once
// Runs the game's install script against a host that keeps everything in memory: windows and
// controls are plain records, a scripted user clicks them while a window is shown modally, and
// files, shortcuts, registry values and the uninstall record are collected for inspection.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "installer/host/package_writer.h"
#include "installer/host/builtin_call.h"
#include "installer/host/uninstall_record.h"
#include "installer/host/xml.h"
#include "installer/script/c_interpreter.h"
#include "platform/core/message_recorder.h"

namespace setup_test {

// One thing the user does while the window `form` is shown modally.
struct UserAction {
  enum Kind { Click, SetText, CloseBox };
  std::string form;
  Kind kind = Click;
  std::string control;  // Click, SetText
  std::string text;     // SetText
};

UserAction click(const std::string& form, const std::string& control);
UserAction type(const std::string& form, const std::string& control, const std::string& text);
UserAction closeBox(const std::string& form);

struct FakeControl : script::TControlObject {
  std::string kind;  // the creating built-in, e.g. "createButton"
  std::string parent;
  std::string caption;
  std::string text;  // one-line edit
  std::vector<std::string> lines;  // multi-line edit
  bool enabled = true;
  bool checked = false;
  bool visible = false;  // windows
  int progress = 0;
};

class FakeSetupHost {
 public:
  FakeSetupHost(const std::string& scriptPath, const std::vector<PackagedFile>& files);
  ~FakeSetupHost();

  // Scans, parses, prepares and runs main. False (with a test failure) when the script does not
  // load or its run ends with an error.
  bool run();

  // --- what the test sets up
  std::deque<UserAction> user;
  std::deque<std::string> folderDialogAnswers;  // showFolderDialog results; empty: cancelled
  std::set<std::string> existingFolders;        // as the script names them, any separators
  std::string programFilesDir = "/opt";
  std::function<int32_t(const std::string&)> freeKiBIn = [](const std::string&) { return 1 << 30; };
  bool programFilesDirFails = false;  // as the host whose registry cannot be read: a message, ""
  platform::MessageRecorder messages;

  // --- what the run did
  std::vector<std::string> modalForms;             // every showModal, in order
  std::map<std::string, std::string> installed;    // target path -> bytes
  std::vector<std::pair<std::string, std::string>> links;  // shortcut, target
  std::vector<std::pair<std::string, std::string>> uninstallLinks;  // shortcut, record
  std::set<std::string> defaultButtons, cancelButtons;
  bool undone = false;                             // undoInstallation was called
  std::map<std::string, std::string> registry;     // path -> text
  std::vector<std::string> started;                // shellExecute: file|parameters|directory
  std::string savedRecordPath;
  std::vector<std::string> savedRecord;            // the record's lines at saveUninstallData
  std::vector<std::string> unexpected;             // built-ins used wrongly, with the reason

  FakeControl* control(const std::string& name);
  std::vector<std::string> messageTexts() const;

 private:
  std::unique_ptr<script::TScriptVar> call(const std::string& name, script::TScriptVar* args);
  bool runWindowBuiltin(const std::string& name, script::TScriptVar* args,
                        std::unique_ptr<script::TScriptVar>& result);
  bool runSystemBuiltin(const std::string& name, script::TScriptVar* args,
                        std::unique_ptr<script::TScriptVar>& result);
  void create(script::TScriptVar* args, const std::string& kind, const std::string& parentParam,
              const std::string& handlerParam);
  void showModal(const std::string& name);
  void act(const UserAction& a);

  std::string script_;
  TXML package_;
  script::TCInterpreterEx interp_;
  UninstallRecord record_;
  installer::BuiltinHost host_;
};

}  // namespace setup_test
