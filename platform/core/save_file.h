#pragma once
// Saving a user's file (question files, the settings store, the uninstall record, whatever lmq
// writes): the one way every writer replaces a file's content, so none of them loses what the
// user had.
//
//  - A symbolic link (or a chain of them) is followed: the file it names gets the content and the
//    links stay as they are. A link to a missing file creates that file.
//  - The content goes into a complete, flushed temporary file beside the target, which then
//    replaces it by a rename; mode and owner of the old file are kept.
//  - When that would change what the user has (the file has other hard links, its owner cannot
//    be kept) or is impossible (the folder takes no new file, the file cannot be renamed over),
//    the content is written into the file itself instead, after room for it has been reserved.
//  - A target that is not a regular file (a device, a fifo, a folder) or that the user may not
//    write is refused and never touched.
// Failures raise AppError naming the path as the caller gave it; a failure before the rename
// or before the first byte written in place leaves the old file exactly as it was.
#include <filesystem>
#include <string_view>

namespace platform {

// `path` is a system path (Windows-1252, '\' or '/').
void saveFile(std::string_view path, std::string_view bytes);

// The same for a path that already is a file-system path (hive files, XDG folders).
void saveNativeFile(const std::filesystem::path& native, std::string_view bytes);

}  // namespace platform
