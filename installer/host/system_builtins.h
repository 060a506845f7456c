#pragma once
// The built-ins that change the system or read the package: installing embedded files, creating
// folders, registry values and shortcuts, starting programs, the special folders and the
// uninstall record. Every change that can be undone is noted in the uninstall record.
//
// Paths arrive as Windows-1252 script texts with '\' or '/' between folders; a drive letter has
// no meaning here and fails with a clear file error before anything is touched.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "installer/host/uninstall_record.h"
#include "installer/host/xml.h"
#include "installer/script/c_interpreter.h"

namespace installer {

struct SystemContext {
  TXML& package;
  UninstallRecord& uninstall;
  // The folder chooser behind showFolderDialog: the chosen folder, or the empty text when the user
  // cancels. Unset: showFolderDialog is not handled here (false is returned).
  std::function<std::string()> chooseFolder = {};
};

// Runs the built-in `name` if it is one of this file's; returns false otherwise. Failures that end
// the built-in (a file that cannot be written, a drive letter) raise platform::AppError, which
// the interpreter turns into the run's error.
bool runSystemBuiltin(script::TCInterpreterEx& interp, const std::string& name, script::TScriptVar* args,
                      SystemContext& ctx, std::unique_ptr<script::TScriptVar>& result);

// --- the pieces, for the host, lmsp and tests

// Creates every missing folder along `folderPart` (a path ending in a separator counts up to its
// last separator), outermost first, recording each created prefix (with its separator) in
// "ordner". A folder that cannot be created is recorded all the same; the following write fails.
void createMissingFolders(const std::string& folderPart, UninstallRecord& uninstall);

// Writes the bytes at the XML path to `target` atomically, creating missing folders first, and
// records the target in "dateien". A path that leads nowhere writes and records nothing and
// raises AppError.
void installFile(const TXML& package, const std::string& xmlPath, const std::string& target,
                 UninstallRecord& uninstall);

// Number of bytes at the XML path; 0 when the path leads nowhere (a script adding sizes for a
// progress bar stays sound).
int32_t fileSizeFromXml(const TXML& package, const std::string& xmlPath);

std::string extractFileDrive(const std::string& name);

// Writes through the registry store; false (after the "Unkritischer Fehler" message) when the
// value could not be written. Records the key in "registry" on success.
bool writeRegistryString(const std::string& path, const std::string& text, UninstallRecord& uninstall);

// ProgramFilesDir of HKEY_LOCAL_MACHINE, without trailing separator; "" after the message when
// it cannot be read.
std::string programFilesDir();

// The special folders (XDG), as Windows-1252 texts without trailing separator.
std::string startMenuDir();
std::string desktopDir();
// Names of the sub-folders of the start-menu folder, sorted, at most 100.
std::vector<std::string> startMenuItems();

// Writes a desktop entry pointing to `target` under the shortcut's name (".lnk" becomes
// ".desktop"), creating missing folders along the shortcut path; records the file written in
// "dateien" and returns its path (empty when nothing could be written).
std::string createLink(const std::string& shortcut, const std::string& target, UninstallRecord& uninstall);

// Starts `file` detached without a shell: an executable directly with `parameters` split as a
// command line, anything else with xdg-open. Nothing is reported; false when nothing started.
bool shellExecute(const std::string& file, const std::string& parameters, const std::string& directory);

}  // namespace installer
