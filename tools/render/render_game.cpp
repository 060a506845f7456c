// render_game FOLDER | --update-references: pictures of the game's windows.
#include "tools/render/game_pages.h"
#include "tools/render/render_tool.h"

int main(int argc, char** argv) { return render::runRenderTool(argc, argv, render::gamePages(), LMS_RENDER_REFERENCES); }
