#pragma once
// The questions the pictures show: fixed here, so a change of the game's own question data
// changes no picture.
#include <filesystem>
#include <string>

namespace render {

// Twelve questions as a question file `name` in `folder`, by "Jürgen Müller", dated 1.4.2024.
// Returns its path in the system's form (Windows-1252).
std::string writeFixedQuestionFile(const std::filesystem::path& folder, const std::string& name);

}  // namespace render
