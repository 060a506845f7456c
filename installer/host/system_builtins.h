#pragma once
// The built-ins that change the system or read the package: installing embedded files, creating
// folders, registry values and shortcuts, starting programs, the special folders and the
// uninstall record. Every change that can be undone is noted in the uninstall record.
//
// Paths arrive as Windows-1252 script texts with '\' or '/' between folders; a drive letter has
// no meaning here and fails with a clear file error before anything is touched.
#include <optional>
#include <string>
#include <vector>

#include "installer/host/builtin_call.h"
#include "installer/host/uninstaller.h"

namespace installer {

// Failures that end a built-in (a file that cannot be written, a drive letter) raise
// platform::AppError, which the interpreter turns into the run's error.

// Creates every missing folder along `folderPart` (a path ending in a separator counts up to its
// last separator), outermost first, recording each created prefix (with its separator) in
// "ordner". A folder that cannot be created is recorded all the same; the first of them is
// returned with the reason.
struct FolderFailure {
  std::string folder;  // as the script named it, with its separator
  int error;           // errno
};
std::optional<FolderFailure> createMissingFolders(const std::string& folderPart, UninstallRecord& uninstall,
                                                  platform::FileBatch& files);
std::string folderFailureText(const FolderFailure& failure);  // German, names the folder and why

// Writes the bytes at the XML path to `target` (through `files`: not flushed yet), creating
// missing folders first, and records the target in "dateien". A path that leads nowhere writes
// and records nothing and raises AppError; so does a folder that cannot be made, naming it.
void installFile(const TXML& package, const std::string& xmlPath, const std::string& target,
                 UninstallRecord& uninstall, platform::FileBatch& files);

// Number of bytes at the XML path; 0 when the path leads nowhere (a script adding sizes for a
// progress bar stays sound).
int32_t fileSizeFromXml(const TXML& package, const std::string& xmlPath);

std::string extractFileDrive(const std::string& name);

// Where writeRegistryString writes and what it records for a registry path of the script.
struct RegistryTarget {
  bool localMachine = false;  // else HKEY_CURRENT_USER
  std::string keyPath;        // with its leading backslash
  std::string valueName;
  std::string recordLine;     // the root as written, a backslash and the key path
};
RegistryTarget registryTarget(const std::string& path);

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
std::string createLink(const std::string& shortcut, const std::string& target, UninstallRecord& uninstall,
                       platform::FileBatch& files);

// The user's home folder, without trailing separator.
std::string homeDir();

// KiB an ordinary user may still write where `dir` is (or would be), at most 2^31 - 1; -1 when
// that cannot be found out.
int32_t freeDiskSpaceKiB(const std::string& dir);

// Removes what this run's record names (uninstaller.h) and keeps only what could not be removed
// in the record; returns that.
std::vector<Leftover> undoInstallation(UninstallRecord& record, platform::FileBatch& files);

// Copies the host's uninstaller program beside the record `recordPath` (as "deinstallieren") and
// writes a desktop entry `shortcut` that starts it for that record; both are recorded in
// "dateien". Returns the entry written. Raises AppError when either cannot be written.
std::string createUninstallLink(const std::string& shortcut, const std::string& recordPath, const BuiltinHost& host,
                                UninstallRecord& uninstall, platform::FileBatch& files);

// Starts `file` detached without a shell: an executable directly with `parameters` split as a
// command line, anything else with xdg-open. Nothing is reported; false when nothing started.
bool shellExecute(const std::string& file, const std::string& parameters, const std::string& directory);

// The handlers of these built-ins, for the built-in table.
namespace builtins {
BuiltinResult installFile(BuiltinCall& c);
BuiltinResult getFileSizeFromXML(BuiltinCall& c);
BuiltinResult getStringFromXML(BuiltinCall& c);
BuiltinResult getTokenNumber(BuiltinCall& c);
BuiltinResult directoryExists(BuiltinCall& c);
BuiltinResult extractFileDrive(BuiltinCall& c);
BuiltinResult getProgramFilesDir(BuiltinCall& c);
BuiltinResult getStartmenuDir(BuiltinCall& c);
BuiltinResult getDesktopDir(BuiltinCall& c);
BuiltinResult getStartmenuItems(BuiltinCall& c);
BuiltinResult showFolderDialog(BuiltinCall& c);
BuiltinResult createLink(BuiltinCall& c);
BuiltinResult writeRegistryString(BuiltinCall& c);
BuiltinResult shellExecute(BuiltinCall& c);
BuiltinResult addToUninstallData(BuiltinCall& c);
BuiltinResult saveUninstallData(BuiltinCall& c);
BuiltinResult getHomeDir(BuiltinCall& c);
BuiltinResult getFreeDiskSpace(BuiltinCall& c);
BuiltinResult undoInstallation(BuiltinCall& c);
BuiltinResult createUninstallLink(BuiltinCall& c);
}  // namespace builtins

}  // namespace installer
