/*
 * Lists the game's render pages, each a name with the function that makes its pictures.
 */
#include "tools/render/game_pages.h"

#include "tools/render/editor_pages.h"
#include "tools/render/main_window_pages.h"

namespace render {

std::span<const RenderPage> gamePages() {
  // Static, because the returned span only points at the array.
  static const RenderPage pages[] = {
      {"main_window", renderMainWindow}, {"game_dialogs", renderGameDialogs}, {"help", renderHelp},
      {"quiz_editor", renderQuizEditor}, {"editor_dialogs", renderEditorDialogs},
  };
  return pages;
}

}  // namespace render
