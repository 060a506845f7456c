#include "tools/render/render_session.h"

#include <stdlib.h>

#include <QApplication>
#include <QCursor>
#include <stdexcept>

#include "platform/core/clock.h"
#include "platform/core/text.h"

namespace render {

namespace {

// Noon: any fixed time gives the same questions in the same order.
constexpr uint32_t kTimeOfDayMs = 12 * 3600 * 1000;

}  // namespace

void prepareRenderEnvironment() {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (const char* v : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI",
                        "QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME", "QT_USE_PHYSICAL_DPI"})
    ::unsetenv(v);
}

RenderSession::RenderSession()
    : previousFolder_(std::filesystem::current_path()), previousFlashTime_(QApplication::cursorFlashTime()) {
  // Qt's file dialogs open in the working folder: the private one, not the user's.
  std::filesystem::current_path(home_.home());
  platform::setTimeOfDaySource([] { return kTimeOfDayMs; });
  previousBoxes_ = platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
    boxes_.push_back(r.text);
    return platform::MsgResult::Cancel;
  });
  QApplication::setCursorFlashTime(0);  // the cursor stays on
  QCursor::setPos(-1000, -1000);        // hovering only where a page asks for it
}

RenderSession::~RenderSession() {
  QApplication::setCursorFlashTime(previousFlashTime_);
  platform::setMessageBoxHandler(previousBoxes_);
  platform::setTimeOfDaySource({});
  std::error_code ec;
  std::filesystem::current_path(previousFolder_, ec);
}

void RenderSession::check(const std::string& page) const {
  if (boxes_.empty()) return;
  std::string texts;
  for (const std::string& t : boxes_) texts += "\n  " + platform::win1252ToUtf8(t);
  throw std::runtime_error("page " + page + " showed message boxes:" + texts);
}

}  // namespace render
