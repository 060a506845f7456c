#pragma once
// The game's persistent settings: string values under
// HKEY_CURRENT_USER\Software\Lumo-Software\Ratefix\Daten.
// Names and texts are Windows-1252; stored texts are compared exactly by the callers.

#include <string>

// Returns the stored text, or "" when the key or value is missing or the store cannot be
// read. A value stored with another type than a string is shown in the default error report
// (platform::reportError) and reads as "", the value's default.
std::string ReadSetting(const std::string& name);

// Writes a string value, creating the key. A refused write raises platform::AppError.
void WriteSetting(const std::string& name, const std::string& value);
