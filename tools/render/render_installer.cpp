// render_installer FOLDER [SCRIPT] | --update-references: pictures of the installer's windows, or
// of the windows an install script shows.
#include "tools/render/installer_pages.h"
#include "tools/render/render_tool.h"
#include "tools/render/script_file_pages.h"

int main(int argc, char** argv) {
  return render::runRenderTool(argc, argv, render::installerPages(), LMS_RENDER_REFERENCES, render::renderScriptFile);
}
