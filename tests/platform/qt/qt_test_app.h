#pragma once
// The one application object of a widget test program, created on first use. Its message box
// handler is taken out again, so a test that forgets to record boxes prints instead of blocking.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/core/message_box.h"
#include "platform/qt/application.h"

inline platform::Application& testApp() {
  static platform::Application* app = [] {
    // Caches and settings of the libraries go to a private folder, not the user's.
    auto dir = std::filesystem::temp_directory_path() / ("lms-qt-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    static std::filesystem::path removeAtExit = dir;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removeAtExit, ec);
    });
    for (const char* var : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
      ::setenv(var, dir.c_str(), 1);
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
