#pragma once
// The file layer. Paths inside the system are Windows-1252 texts and may use '\' or '/' as the
// folder separator; they become file-system paths (UTF-8, '/') only here.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/save_file.h"

namespace platform {

// "X:..." has no meaning here: raises AppError naming the path, before anything is touched.
std::filesystem::path nativePath(std::string_view path);
std::string systemPath(const std::filesystem::path& p);  // back to Windows-1252 text

// Folder of the running executable, with a trailing '/'.
std::string programFolder();

bool fileExists(std::string_view path);
// True when this user may write to what stands at the path (false when nothing does).
bool mayWrite(std::string_view path);

// Whole file; raises AppError with the system's error text.
std::string readFile(std::string_view path);

// Writes through a temporary file in the same folder that replaces the target only once it is
// complete and flushed, so a failed write leaves the old file as it was. Raises AppError.
// This replaces whatever stands at the path; saving a user's file goes through saveFile.
void writeFileAtomically(std::string_view path, std::string_view bytes);

// The same for a path that already is a file-system path (hive files, XDG folders).
void writeNativeFileAtomically(const std::filesystem::path& native, std::string_view bytes);

}  // namespace platform
