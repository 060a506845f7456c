#pragma once
// A program without a window system to show its windows on ends with one clear line on standard
// error and exit code 1, instead of the library's abort and its page of advice.
#include <string>

namespace platform {

class NoDisplayExit {
 public:
  // `line`: what to print (UTF-8, without line break). Watches until release().
  explicit NoDisplayExit(std::string line);
  ~NoDisplayExit();
  NoDisplayExit(const NoDisplayExit&) = delete;
  NoDisplayExit& operator=(const NoDisplayExit&) = delete;

  void release();  // the application object exists: from now on messages go their usual way

 private:
  bool active_ = true;
};

}  // namespace platform
