#pragma once
// The pages of the installer's windows: its own, the game's setup and the uninstaller.
#include <span>

#include "tools/render/picture_set.h"

namespace render {

std::span<const RenderPage> installerPages();

}  // namespace render
