// render_installer FOLDER | --update-references: pictures of the installer's windows.
#include "tools/render/installer_pages.h"
#include "tools/render/render_tool.h"

int main(int argc, char** argv) {
  return render::runRenderTool(argc, argv, render::installerPages(), LMS_RENDER_REFERENCES);
}
