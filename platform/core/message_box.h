#pragma once
// One message-box call for all cores. The GUI programs install a Qt dialog; without one the
// box is printed to standard error and answered with its first button. Tests install a
// recorder (platform/core/message_recorder.h).
#include <functional>
#include <string>

namespace platform {

enum class MsgIcon { None, Error, Warning, Information, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

struct MessageBoxRequest {
  std::string text;     // Windows-1252; "\r" breaks a line
  std::string caption;  // Windows-1252
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
};

using MessageBoxHandler = std::function<MsgResult(const MessageBoxRequest&)>;

MsgResult showMessage(const std::string& text, const std::string& caption,
                      MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::Ok);

// Installs a handler and returns the one it replaces; an empty handler restores the default.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

}  // namespace platform
