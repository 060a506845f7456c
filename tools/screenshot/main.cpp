// Renders the game's main window during a game with the default questions: the screenshot that
// the desktop metadata lists (data/desktop/screenshots/ratefix-main.png). It is made as the
// render tool makes its pictures: private settings, removed afterwards, so the user's own stay
// untouched, and a fixed time of day, so every run deals the same questions.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "platform/qt/application.h"
#include "tools/render/main_window_pages.h"
#include "tools/render/render_session.h"
#include "tools/render/widget_shots.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("screenshot AUS.png\n", stderr);
    return 2;
  }
  const std::filesystem::path out = std::filesystem::absolute(argv[1]);  // the session moves elsewhere
  render::prepareRenderEnvironment();
  platform::Application app(argc, argv);
  app.setTitle("Ratefix");
  try {
    render::RenderSession session;
    auto w = render::gameMainWindow();  // its file list: the default question file beside the program
    render::playIntoAGame(*w);
    const bool saved = render::shot(*w).save(QString::fromStdString(out.string()));
    w->game().SpielLaeuft = false;
    session.check("screenshot");
    return saved ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "screenshot: %s\n", e.what());
    return 1;
  }
}
