#pragma once
// The pages of the game's windows: main window, its dialogs, help, quiz editor.
#include <span>

#include "tools/render/picture_set.h"

namespace render {

std::span<const RenderPage> gamePages();

}  // namespace render
