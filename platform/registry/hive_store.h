#pragma once
// Where the hives live and the one way they are changed: under an exclusive lock on a lock
// file beside the hive, read, change, save (platform::saveNativeFile).
#include <filesystem>
#include <functional>

#include "platform/registry/hive.h"

namespace platform::registry {

std::filesystem::path hiveFolder(Root root);

// $HOME, else the user's entry in the password database.
std::filesystem::path homeFolder();

// The hive as it stands, read under a shared lock; a missing or unreadable file is an empty hive.
Hive loadHive(Root root);

// `change` returns whether it changed the hive; only then is the file written. Raises AppError
// when the hive cannot be read (other than missing), locked or written; the file then stays
// as it was.
void updateHive(Root root, const std::function<bool(Hive&)>& change);

}  // namespace platform::registry
