#pragma once
// The one application object of a widget test program, created on first use. Its message box
// handler is taken out again, so a test that forgets to record boxes prints instead of blocking.
#include <stdlib.h>

#include "platform/core/message_box.h"
#include "platform/qt/application.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

inline platform::Application& testApp() {
  static platform::Application* app = [] {
    // Caches and settings of the libraries go to a private folder, not the user's.
    static TempFolder libraryFolders;
    for (const char* var : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
      ::setenv(var, libraryFolders.path().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    auto* a = new platform::Application(argc, argv);
    platform::setMessageBoxHandler({});
    return a;
  }();
  return *app;
}

// A first base class of a fixture: the application exists before any member, and so before a
// member's message recorder, which creating the application would take out again.
struct WithTestApp {
  WithTestApp() { testApp(); }
};

}  // namespace testing_support
