#pragma once
// The game's setup as a user sees it: its pages, clicked through with every default, the setup
// cancelled on its first page, and the game uninstalled again.
#include "tools/render/picture_set.h"

namespace render {

void renderSetup(PictureSet& out);
void renderSetupCancelled(PictureSet& out);
void renderUninstall(PictureSet& out);

}  // namespace render
