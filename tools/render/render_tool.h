#pragma once
// The program of a render tool, given its pages and the folder of its reference pictures:
//   NAME FOLDER                writes every picture of every page into FOLDER, as PNG
//   NAME --update-references   writes the compared pictures into the reference folder, in
//                              place of the ones there
//   NAME FOLDER FILE           with `renderFile`: writes the pictures it makes of FILE into FOLDER
#include <filesystem>
#include <span>
#include <string>

#include "tools/render/picture_set.h"

namespace render {

using FileRenderer = void (*)(PictureSet& out, const std::string& file);

int runRenderTool(int argc, char** argv, std::span<const RenderPage> pages,
                  const std::filesystem::path& referenceFolder, FileRenderer renderFile = nullptr);

}  // namespace render
