#pragma once
// What a built-in function of an install script works with: the call's arguments, read by
// parameter name, and the host of the run (package, uninstall record, random generator and the
// parts of the host that differ between the installer, lmsp and tests).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "installer/host/script_random.h"
#include "installer/host/uninstall_record.h"
#include "installer/host/xml.h"
#include "installer/script/c_interpreter.h"
#include "platform/core/file_batch.h"

namespace installer {

using BuiltinResult = std::unique_ptr<script::TScriptVar>;

struct BuiltinHost {
  BuiltinHost(const TXML& package, UninstallRecord& uninstall) : package(package), uninstall(uninstall) {}

  const TXML& package;
  UninstallRecord& uninstall;
  ScriptRandom random;
  platform::FileBatch files;  // what installFile writes; flushed before the record is saved
  // showFolderDialog: the chosen folder, or the empty text when the user cancels. Unset: "".
  std::function<std::string()> chooseFolder;
  // The program that createUninstallLink puts beside the record: the installer itself. Unset:
  // that built-in fails with a message.
  std::filesystem::path uninstallerProgram;
  // shellExecute; unset: the desktop's way of opening (platform::shellOpen).
  std::function<void(const std::string& file, const std::string& parameters, const std::string& directory)>
      startProgram;
};

struct BuiltinCall {
  script::TCInterpreterEx& interp;
  script::TScriptVar* args;
  BuiltinHost& host;

  std::string str(const char* param) const { return interp.GetStringVar(args, param); }
  int32_t num(const char* param) const { return interp.GetIntVar(args, param); }
  bool flag(const char* param) const { return interp.GetBoolVar(args, param); }
};

using BuiltinHandler = BuiltinResult (*)(BuiltinCall&);

}  // namespace installer
