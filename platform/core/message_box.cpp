/*
 * Hands each message box to the one installed handler, or prints it when none is set. The handler
 * is shared by the whole process, and both showMessage and setMessageBoxHandler touch it only
 * under the same mutex.
 */
#include "platform/core/message_box.h"

#include <cstdio>
#include <mutex>

#include "platform/core/text.h"

namespace platform {
namespace {

std::mutex& handlerMutex() {
  static std::mutex m;
  return m;
}
MessageBoxHandler& currentHandler() {
  static MessageBoxHandler h;
  return h;
}

MsgResult printToStderr(const MessageBoxRequest& r) {
  std::string text = r.text;
  for (char& c : text)
    if (c == '\r') c = '\n';
  std::fprintf(stderr, "[%s] %s\n", win1252ToUtf8(r.caption).c_str(), win1252ToUtf8(text).c_str());
  switch (r.buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
      return MsgResult::Yes;
    default:
      return MsgResult::Ok;
  }
}

}  // namespace

MsgResult showMessage(const std::string& text, const std::string& caption, MsgIcon icon,
                      MsgButtons buttons) {
  MessageBoxHandler h;
  {
    // The handler is copied so that it runs unlocked: one that shows another message itself would
    // otherwise deadlock on this non-recursive mutex.
    std::lock_guard lock(handlerMutex());
    h = currentHandler();
  }
  MessageBoxRequest r{text, caption, icon, buttons};
  return h ? h(r) : printToStderr(r);
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard lock(handlerMutex());
  MessageBoxHandler old = std::move(currentHandler());
  currentHandler() = std::move(handler);
  return old;
}

}  // namespace platform
