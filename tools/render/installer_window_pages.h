#pragma once
// The installer's own windows: the notice while a script starts, a script window with every
// kind of control, the folder chooser and its window for a new folder.
#include "tools/render/picture_set.h"

namespace render {

void renderScriptWindows(PictureSet& out);
void renderFolderChooser(PictureSet& out);

}  // namespace render
