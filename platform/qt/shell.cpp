/*
 * Opens a target according to its kind. shellOpen() sends addresses and documents to xdg-open and
 * starts executable files directly; both ways end in startDetached(), which prefers a starter set
 * through setProcessStarter() and otherwise uses QProcess.
 */
#include "platform/qt/shell.h"

#include <QProcess>
#include <filesystem>
#include <mutex>
#include <unistd.h>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/qt/qt_text.h"

namespace platform {
namespace {

std::mutex starterMutex;
ProcessStarter& starter() {
  static ProcessStarter s;
  return s;
}

bool startDetached(const QString& program, const QStringList& args, const QString& folder) {
  ProcessStarter s;
  {
    // Copied under the lock but called outside it, so a starter may itself call
    // setProcessStarter() without a deadlock.
    std::lock_guard lock(starterMutex);
    s = starter();
  }
  if (s) return s(program, args, folder);
  return QProcess::startDetached(program, args, folder);
}

QString fileName(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

}  // namespace

ProcessStarter setProcessStarter(ProcessStarter s) {
  std::lock_guard lock(starterMutex);
  ProcessStarter old = std::move(starter());
  starter() = std::move(s);
  return old;
}

bool isAddress(const std::string& target) {
  std::string t = asciiLower(target);
  if (t.rfind("www.", 0) == 0 || t.rfind("mailto:", 0) == 0) return true;
  size_t scheme = t.find("://");
  if (scheme == std::string::npos || scheme == 0) return false;
  for (size_t i = 0; i < scheme; ++i) {
    char c = t[i];
    bool ok = (c >= 'a' && c <= 'z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!ok) return false;
  }
  return true;
}

bool shellOpen(const std::string& target, const std::string& parameters, const std::string& folder) {
  if (target.empty()) return false;
  if (isAddress(target)) {
    // Without a scheme, xdg-open would look for a local file of that name.
    std::string address = asciiLower(target).rfind("www.", 0) == 0 ? "http://" + target : target;
    return startDetached("xdg-open", {toQString(address)}, {});
  }
  namespace fs = std::filesystem;
  fs::path file, workDir;
  try {
    file = nativePath(target);
    if (!folder.empty()) workDir = nativePath(folder);
  } catch (const AppError&) {
    return false;  // a drive letter: no such file here
  }
  // The folder applies to relative targets only; if it is relative itself, absolute() below
  // completes it from the current directory.
  if (file.is_relative() && !workDir.empty()) file = workDir / file;
  std::error_code ec;
  file = fs::absolute(file, ec);  // never begins with '-', so no tool takes it for an option
  if (ec || !fs::exists(file, ec)) return false;
  QString dir = workDir.empty() ? QString() : fileName(workDir);
  // Folders usually carry the execute bit too, so the test for a regular file keeps them on the
  // xdg-open path.
  if (fs::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0)
    return startDetached(fileName(file), QProcess::splitCommand(toQString(parameters)), dir);
  return startDetached("xdg-open", {fileName(file)}, dir);
}

}  // namespace platform
