#pragma once
// render_installer FOLDER SCRIPT: the modal windows and message boxes of an install script of
// the user's, run with no files in its package in a private home, as a user who agrees and goes
// on sees them.
#include <string>

#include "tools/render/picture_set.h"

namespace render {

// "window01", "window02", ... in the order they come. Raises std::runtime_error when the file
// cannot be read or the installer refuses the script.
void renderScriptFile(PictureSet& out, const std::string& file);

}  // namespace render
