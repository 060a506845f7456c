/*
 * Ties each installer page's name to the function that draws it, in one table.
 */
#include "tools/render/installer_pages.h"

#include "tools/render/installer_window_pages.h"
#include "tools/render/setup_pages.h"

namespace render {

std::span<const RenderPage> installerPages() {
  // Static, because the returned span only points at the array.
  static const RenderPage pages[] = {
      {"script_windows", renderScriptWindows}, {"folder_chooser", renderFolderChooser}, {"setup", renderSetup},
      {"setup_cancelled", renderSetupCancelled}, {"uninstall", renderUninstall},
  };
  return pages;
}

}  // namespace render
