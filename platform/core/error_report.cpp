/*
 * Shows an error box captioned with a title kept once for the process behind a mutex.
 */
#include "platform/core/error_report.h"

#include <mutex>

#include "platform/core/message_box.h"

namespace platform {
namespace {

std::mutex& titleMutex() {
  static std::mutex m;
  return m;
}
std::string& title() {
  static std::string t;
  return t;
}

}  // namespace

void reportError(const std::string& message) {
  std::string caption;
  {
    std::lock_guard lock(titleMutex());
    // Copied so that the lock is not held while the box shows, which would block
    // setErrorReportTitle.
    caption = title();
  }
  showMessage(message, caption, MsgIcon::Error, MsgButtons::Ok);
}

void setErrorReportTitle(const std::string& t) {
  std::lock_guard lock(titleMutex());
  title() = t;
}

}  // namespace platform
