#pragma once
// What makes the pictures the same on every run: Qt's settings before the application starts,
// and for each page a private home with empty registry hives, which is also the working folder,
// a fixed time of day (the game's random seed), the mouse outside every window and a text
// cursor that does not blink.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/message_box.h"
#include "tests/support/scoped_home.h"

namespace render {

// Before the application object: the offscreen platform, no audio device, and none of the
// user's settings that change scale, fonts or style.
void prepareRenderEnvironment();

class RenderSession {
 public:
  RenderSession();
  ~RenderSession();
  RenderSession(const RenderSession&) = delete;
  RenderSession& operator=(const RenderSession&) = delete;

  // Raises std::runtime_error naming the message boxes the page showed: none is expected.
  void check(const std::string& page) const;

 private:
  testing_support::ScopedHome home_;
  std::filesystem::path previousFolder_;
  platform::MessageBoxHandler previousBoxes_;
  std::vector<std::string> boxes_;
  int previousFlashTime_;
};

}  // namespace render
