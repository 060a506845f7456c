#pragma once
// Opening a document, an address or a program, as the desktop does. Nothing goes through a
// shell: documents and addresses are handed to xdg-open as one argument, programs are started
// directly with their parameters split like a command line.
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

namespace platform {

// Starts a detached process; true when it started. Tests replace it.
using ProcessStarter =
    std::function<bool(const QString& program, const QStringList& arguments, const QString& workingFolder)>;
ProcessStarter setProcessStarter(ProcessStarter starter);  // empty restores QProcess::startDetached

// `target`: an address (scheme "://", "mailto:", or beginning with "www."), a document or an
// executable file (Windows-1252, '\' or '/' as separator; relative to `folder` when given).
// `parameters` are used for executables only. False when the file is missing or nothing could
// be started.
bool shellOpen(const std::string& target, const std::string& parameters = "",
               const std::string& folder = "");

bool isAddress(const std::string& target);

}  // namespace platform
