#pragma once
// The program of a render tool, given its pages and the folder of its reference pictures:
//   NAME FOLDER                writes every picture of every page into FOLDER, as PNG
//   NAME --update-references   writes the compared pictures into the reference folder, in
//                              place of the ones there
#include <filesystem>
#include <span>

#include "tools/render/picture_set.h"

namespace render {

int runRenderTool(int argc, char** argv, std::span<const RenderPage> pages,
                  const std::filesystem::path& referenceFolder);

}  // namespace render
