/*
 * Gathers the wanted pictures in memory first, then creates the folder and writes the PNG files,
 * so data passes from the pages through `keep` to `save`. A session moves the working folder, so
 * the paths from the command line are made absolute before the first page runs. The exit code is 2
 * for a wrong number of arguments, 1 for an exception or a picture that could not be written, and
 * 0 otherwise.
 */
#include "tools/render/render_tool.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/qt/application.h"
#include "tools/render/render_session.h"

namespace render {

namespace {

namespace fs = std::filesystem;

bool save(const Picture& p, const fs::path& folder) {
  const fs::path file = folder / (p.name + ".png");
  if (p.image.save(QString::fromStdString(file.string()), "PNG", 0)) return true;  // smallest file
  std::fprintf(stderr, "cannot write %s\n", file.c_str());
  return false;
}

// Only pictures the tool made before: a reference no page makes any more goes with them.
void removeReferences(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".png") fs::remove(entry.path());
}

}  // namespace

int runRenderTool(int argc, char** argv, std::span<const RenderPage> pages, const fs::path& referenceFolder,
                  FileRenderer renderFile) {
  const std::string program = fs::path(argv[0]).filename().string();
  // A second argument after the program's name counts only when the tool has a `renderFile`;
  // without one it ends in the usage text.
  const bool ofFile = renderFile && argc == 3;
  if (argc != 2 && !ofFile) {
    std::fprintf(stderr, "usage: %s FOLDER%s | --update-references\n", program.c_str(), renderFile ? " [FILE]" : "");
    return 2;
  }
  const bool references = !ofFile && std::string(argv[1]) == "--update-references";
  const fs::path folder = references ? referenceFolder : fs::absolute(argv[1]);
  prepareRenderEnvironment();
  platform::Application app(argc, argv);
  try {
    // All made before anything is written: a page that fails leaves the folder as it was.
    std::vector<Picture> pictures;
    auto keep = [&](const PictureSet& set) {
      for (const Picture& p : set.pictures())
        if (p.compared || !references) pictures.push_back(p);
    };
    if (ofFile) {
      const std::string file = fs::absolute(argv[2]).string();  // the session moves the working folder
      keep(renderInSession(file, [&](PictureSet& out) { renderFile(out, file); }));
    } else {
      for (const RenderPage& page : pages) keep(renderPage(page));
    }
    fs::create_directories(folder);
    // An ordinary folder keeps its older PNG files, apart from those a new picture of the same
    // name overwrites.
    if (references) removeReferences(folder);
    bool written = true;
    // `save` stands left of &&, so one failure does not keep the pictures after it from being
    // tried.
    for (const Picture& p : pictures) written = save(p, folder) && written;
    std::printf("%zu pictures in %s\n", pictures.size(), folder.c_str());
    return written ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), e.what());
    return 1;
  }
}

}  // namespace render
