/*
 * Runs an installer script in memory for the tests, with a scripted user in place of a real one.
 * The constructor packs the script and files into a package, and run parses that script, checks it
 * and calls its main function. Built-in calls arrive in call, which hands some kinds to the
 * installer's own code and serves window and system built-ins from members a test sets beforehand
 * or inspects afterwards. Queued user actions are consumed while a window is shown and go back to
 * the script as control events. Calls that do not fit are gathered in unexpected, and run reports
 * them once main has returned.
 */
#include "tests/data/fake_setup_host.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "installer/host/builtin_table.h"
#include "installer/host/system_builtins.h"
#include "installer/host/window_builtins.h"
#include "installer/script/c_parser.h"
#include "installer/script/c_scanner.h"
#include "platform/core/message_box.h"
#include "tests/support/file_bytes.h"

namespace setup_test {

// The user action queue expects the window by name as well as the control: showModal fails the
// test when the front action names another window.
UserAction click(const std::string& form, const std::string& control) {
  return {form, UserAction::Click, control, {}};
}
UserAction type(const std::string& form, const std::string& control, const std::string& text) {
  return {form, UserAction::SetText, control, text};
}
UserAction closeBox(const std::string& form) { return {form, UserAction::CloseBox, {}, {}}; }

namespace {

// EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function that
// returns a value. A missing file therefore fails the test but execution goes on.
std::string scriptText(const std::string& path) {
  EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
  return testing_support::fileBytes(path);
}

// Brings both path styles to one form for comparing: "C:\Spiele\" becomes "C:/Spiele". The size
// check keeps a lone "/" from shrinking to an empty string. Upper and lower case stay distinct.
std::string slashed(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

FakeSetupHost::FakeSetupHost(const std::string& scriptPath, const std::vector<PackagedFile>& files)
    : script_(scriptText(scriptPath)), host_(package_, record_) {
  // The package is turned into bytes and loaded back, so run later reads the script from the
  // loaded package and not from script_.
  package_.LoadFromBytes(packageBytes(setupPackage(script_, files)), "test.lmsp");
  interp_.OnInitialize = [](script::TCInterpreterEx& i) { installer::registerBuiltins(i); };
  interp_.OnExecuteCustomFunction = [this](script::TCInterpreterEx&, const std::string& name,
                                           script::TScriptVar* args) { return call(name, args); };
  // A script that never ends stops with a run-time error instead of hanging the test.
  interp_.SetStepLimit(5'000'000);
}

FakeSetupHost::~FakeSetupHost() = default;

// False means the script did not parse, failed its checks or threw. Leftover user actions and
// unexpected calls fail the test through EXPECT, yet the result is still true.
bool FakeSetupHost::run() {
  std::string text = package_.GetText(package_.Root(), "xml.program.text");
  script::ScanScript(script::SplitScriptLines(text));
  if (!script::ParseScript(script::FirstToken())) {
    ADD_FAILURE() << "the script does not parse";
    return false;
  }
  interp_.Prepare(script::ProgramRoot());
  // CheckMain must come back empty before main is looked up and called below.
  if (!interp_.PreCheck() || !interp_.CheckMain().empty()) {
    ADD_FAILURE() << "the script fails its pre-check";
    return false;
  }
  // Objects of an earlier run go before main starts; run does not clear them again at its end,
  // which lets a test look at them through control.
  interp_.ClearControls();
  try {
    interp_.CallFunction(interp_.FindFunction("main"));
  } catch (const std::exception& e) {
    ADD_FAILURE() << "run-time error: " << e.what();
    // The globals are freed on the error path too, since the early return skips the call after the
    // try block.
    interp_.FreeGlobals();
    return false;
  }
  interp_.FreeGlobals();
  // gtest evaluates the streamed part only when the expectation fails, so front() is not called on
  // an empty queue here or in the next check.
  EXPECT_TRUE(user.empty()) << user.size() << " user actions left, the next on " << user.front().form;
  EXPECT_TRUE(unexpected.empty()) << unexpected.front();
  return true;
}

// Number 0 means no such object, giving nullptr. The cast relies on create, which adds each object
// as a FakeControl. The interpreter owns the object, so the pointer must not be deleted or kept
// past ClearControls.
FakeControl* FakeSetupHost::control(const std::string& name) {
  int32_t n = interp_.FindControl(name);
  return n ? static_cast<FakeControl*>(interp_.Control(n).object.get()) : nullptr;
}

std::vector<std::string> FakeSetupHost::messageTexts() const {
  std::vector<std::string> texts;
  for (const auto& m : messages.shown) texts.push_back(m.text);
  return texts;
}

// Built-ins that neither show windows nor touch the system are the installer's own.
std::unique_ptr<script::TScriptVar> FakeSetupHost::call(const std::string& name, script::TScriptVar* args) {
  std::unique_ptr<script::TScriptVar> result;
  const installer::BuiltinDef* def = installer::findBuiltin(name);
  using K = installer::BuiltinKind;
  if (def && (def->kind == K::Pure || def->kind == K::Message || def->kind == K::Package))
    return installer::runBuiltin(*def, interp_, args, host_);
  // The window built-ins are asked first, then the system ones. Each returns false for a name it
  // does not know, and only when both do is the call noted as unexpected. The result stays null
  // for a built-in that yields no value.
  if (runWindowBuiltin(name, args, result) || runSystemBuiltin(name, args, result)) return result;
  unexpected.push_back("built-in not served by the test host: " + name);
  return result;
}

void FakeSetupHost::create(script::TScriptVar* args, const std::string& kind, const std::string& parentParam,
                           const std::string& handlerParam) {
  auto c = std::make_unique<FakeControl>();
  c->kind = kind;
  std::string name = interp_.GetStringVar(args, "name");
  if (!parentParam.empty()) {
    c->parent = interp_.GetStringVar(args, parentParam);
    // An unknown parent or a repeated name is noted but the object is still added, so the script
    // runs on and the test sees later faults as well.
    if (!interp_.FindControl(c->parent)) unexpected.push_back(name + ": unknown parent " + c->parent);
  }
  if (kind != "createTextedit" && kind != "createTextfield" && kind != "createListBox" &&
      kind != "createProgressBar" && kind != "createImage")
    c->caption = interp_.GetStringVar(args, "c");
  if (kind == "createLabel") c->caption = installer::labelCaption(c->caption);
  std::string handler = handlerParam.empty() ? std::string() : interp_.GetStringVar(args, handlerParam);
  if (interp_.FindControl(name)) unexpected.push_back("second object named " + name);
  interp_.AddControl(std::move(c), name, handler);
}

bool FakeSetupHost::runWindowBuiltin(const std::string& name, script::TScriptVar* args,
                                     std::unique_ptr<script::TScriptVar>& result) {
  // Maps each creating built-in to the names of its parent and handler parameters; create skips a
  // name that is empty. The built-in's own name becomes the object's kind, which the checks
  // further down compare with.
  static const std::map<std::string, std::pair<std::string, std::string>> creators = {
      {"createForm", {"", ""}},          {"createPanel", {"parent", ""}},
      {"createLabel", {"parent", ""}},   {"createButton", {"parent", "e"}},
      {"createCheckbox", {"parent", "e"}}, {"createRadiobutton", {"parent", "e"}},
      {"createTextedit", {"parent", "e"}}, {"createTextfield", {"parent", ""}},
      {"createListBox", {"p", ""}},      {"createProgressBar", {"p", ""}},
      {"createImage", {"parent", ""}},
  };
  if (auto it = creators.find(name); it != creators.end()) {
    create(args, name, it->second.first, it->second.second);
    return true;
  }
  static const std::set<std::string> noEffect = {"centerForm", "repaint", "setColor", "setAlign",
                                                 "setFontStyle", "setWordWrap", "setPanelBorders"};
  // Counted as served without reading the arguments, so even an unknown object name goes unnoticed
  // for these.
  if (noEffect.count(name)) return true;
  if (name == "processMessages") {
    // What the user does on a window shown without a modal loop happens now.
    while (!user.empty() && control(user.front().form) && control(user.front().form)->visible) {
      // Copied and removed before act, because the event handler it triggers may show a window or
      // process messages itself and take further actions from the same queue.
      UserAction a = user.front();
      user.pop_front();
      act(a);
    }
    return true;
  }
  static const std::set<std::string> onObjects = {"showModal", "showUnmodal", "closeForm", "setCaption",
                                                  "getCaption", "setEnabled", "setChecked", "isChecked",
                                                  "setProgress", "print", "setDefaultButton", "setCancelButton"};
  // False sends the name on to runSystemBuiltin.
  if (!onObjects.count(name)) return false;

  std::string target = interp_.GetStringVar(args, name == "print" ? "textfield" : "name");
  FakeControl* c = control(target);
  if (!c) {
    unexpected.push_back(name + " on unknown object " + target);
    // True although nothing was done: the fault is already noted, and false would make call report
    // the same name a second time.
    return true;
  }
  auto is = [&](std::initializer_list<const char*> kinds) {
    for (const char* k : kinds)
      if (c->kind == k) return true;
    return false;
  };
  if (name == "showModal") {
    showModal(target);
  } else if (name == "showUnmodal") {
    c->visible = true;
  } else if (name == "closeForm") {
    c->visible = false;
  } else if (name == "setCaption") {
    std::string text = interp_.GetStringVar(args, "caption");
    if (is({"createTextedit"})) c->text = text;
    else if (is({"createButton", "createPanel", "createRadiobutton", "createCheckbox", "createLabel"})) c->caption = text;
    else unexpected.push_back("setCaption on " + target);
  } else if (name == "getCaption") {
    result = script::TCInterpreterEx::NewStringValue(is({"createTextedit"}) ? c->text : std::string());
  } else if (name == "setEnabled") {
    // A wrong kind is noted for the end of the run and the value is set all the same; setChecked
    // and setDefaultButton work alike.
    if (!is({"createCheckbox", "createRadiobutton", "createButton"})) unexpected.push_back("setEnabled on " + target);
    c->enabled = interp_.GetBoolVar(args, "enabled");
  } else if (name == "setChecked") {
    if (!is({"createCheckbox", "createRadiobutton"})) unexpected.push_back("setChecked on " + target);
    c->checked = interp_.GetBoolVar(args, "checked");
  } else if (name == "isChecked") {
    // Reads false for an object that is neither a checkbox nor a radio button, without noting it.
    result = script::TCInterpreterEx::NewBoolValue(is({"createCheckbox", "createRadiobutton"}) && c->checked);
  } else if (name == "setProgress") {
    c->progress = interp_.GetIntVar(args, "progress");
  } else if (name == "setDefaultButton" || name == "setCancelButton") {
    if (!is({"createButton"})) unexpected.push_back(name + " on " + target);
    (name == "setDefaultButton" ? defaultButtons : cancelButtons).insert(target);
  } else if (name == "print") {
    if (!is({"createTextfield"})) unexpected.push_back("print on " + target);
    c->lines.push_back(interp_.GetStringVar(args, "s1"));
  }
  return true;
}

// Stands in for the modal loop: feeds queued actions to act until something hides the window,
// either closeForm called by a handler, a CloseBox action or one of the two exits below. A handler
// may open another window, which nests this method.
void FakeSetupHost::showModal(const std::string& name) {
  FakeControl* form = control(name);
  if (form->kind != "createForm" || form->visible) {
    unexpected.push_back("showModal on " + name + ", which is no hidden window");
    return;
  }
  modalForms.push_back(name);
  form->visible = true;
  while (form->visible) {
    if (user.empty()) {
      form->visible = false;  // the user gives up: the window's close box
      break;
    }
    UserAction a = user.front();
    if (a.form != name) {
      ADD_FAILURE() << "window " << name << " is shown while the user expects " << a.form;
      // Emptying the queue makes the enclosing modal loops end by the give-up branch, so one
      // mismatch does not set off a chain of further failures.
      user.clear();
      form->visible = false;
      break;
    }
    user.pop_front();
    act(a);
  }
}

// The window a.form must exist, as the CloseBox branch uses it unchecked; both callers have made
// sure of that before they call.
void FakeSetupHost::act(const UserAction& a) {
  if (a.kind == UserAction::CloseBox) {
    control(a.form)->visible = false;
    return;
  }
  FakeControl* c = control(a.control);
  if (!c) {
    ADD_FAILURE() << "the user cannot find " << a.control << " on " << a.form;
    return;
  }
  if (a.kind == UserAction::SetText) {
    c->text = a.text;
    interp_.ControlEvent(c);
    return;
  }
  if (!c->enabled) return;  // a greyed control ignores the click
  // The new state is set before the event, so a handler asking isChecked sees it: a click on a
  // ticked box gives false.
  if (c->kind == "createCheckbox") c->checked = !c->checked;
  if (c->kind == "createRadiobutton") c->checked = true;
  interp_.ControlEvent(c);
}

bool FakeSetupHost::runSystemBuiltin(const std::string& name, script::TScriptVar* args,
                                     std::unique_ptr<script::TScriptVar>& result) {
  using V = script::TCInterpreterEx;
  auto s = [&](const char* param) { return interp_.GetStringVar(args, param); };
  if (name == "installFile") {
    auto bytes = package_.GetStream(package_.Root(), s("s1"));
    if (!bytes) {
      unexpected.push_back("installFile from a path that leads nowhere: " + s("s1"));
    } else {
      // Files land in a map under their target path, not on disk; installing to the same target
      // again replaces the bytes.
      installed[s("s2")] = *bytes;
      record_.Add("dateien", s("s2"));
    }
  } else if (name == "directoryExists") {
    bool found = false;
    // Only folders the test listed exist. Both sides go through slashed, so a trailing separator
    // or a backslash makes no difference.
    for (const auto& f : existingFolders) found = found || slashed(f) == slashed(s("dir"));
    result = V::NewBoolValue(found);
  } else if (name == "getProgramFilesDir") {
    if (programFilesDirFails)
      platform::showMessage("Konnte Programm-Ordner nicht finden!", "Fehler", platform::MsgIcon::Error);
    result = V::NewStringValue(programFilesDirFails ? "" : programFilesDir);
  } else if (name == "getStartmenuDir") {
    result = V::NewStringValue("/home/spieler/.local/share/applications");
  } else if (name == "getDesktopDir") {
    result = V::NewStringValue("/home/spieler/Schreibtisch");
  } else if (name == "showFolderDialog") {
    std::string answer;
    if (!folderDialogAnswers.empty()) {
      // Answers are used up in order; when none is left the script gets an empty string.
      answer = folderDialogAnswers.front();
      folderDialogAnswers.pop_front();
    }
    result = V::NewStringValue(answer);
  } else if (name == "getHomeDir") {
    result = V::NewStringValue("/home/spieler");
  } else if (name == "getFreeDiskSpace") {
    result = V::NewIntValue(freeKiBIn(s("dir")));
  } else if (name == "createLink") {
    links.emplace_back(s("s1"), s("s2"));
    record_.Add("dateien", s("s1"));
  } else if (name == "createUninstallLink") {
    uninstallLinks.emplace_back(s("s1"), s("s2"));
    record_.Add("dateien", s("s1"));
  } else if (name == "undoInstallation") {
    undone = true;
    // Drops the collected files, links and record lines, so that a test checking after an undo
    // finds these empty.
    installed.clear();
    links.clear();
    record_ = UninstallRecord();
    result = V::NewBoolValue(true);
  } else if (name == "writeRegistryString") {
    registry[s("s1")] = s("s2");
    // The record gets the line that the installer's own registryTarget forms from the key, not the
    // raw key.
    record_.Add("registry", installer::registryTarget(s("s1")).recordLine);
  } else if (name == "shellExecute") {
    // Nothing is started; the three parts are joined for the test to compare, so "a.exe" with no
    // parameters in "/x" reads "a.exe||/x".
    started.push_back(s("file") + "|" + s("parameters") + "|" + s("directory"));
  } else if (name == "addToUninstallData") {
    record_.Add(s("s1"), s("s2"));
  } else if (name == "saveUninstallData") {
    savedRecordPath = s("s1");
    // Holds what was recorded up to this call; entries added later need another save to show up
    // here.
    savedRecord = record_.Lines();
  } else {
    return false;
  }
  return true;
}

}  // namespace setup_test
