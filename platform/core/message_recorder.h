#pragma once
// Test helper: records every message box while alive and answers with a scripted result.
#include <deque>
#include <vector>

#include "platform/core/message_box.h"

namespace platform {

class MessageRecorder {
 public:
  MessageRecorder() {
    previous_ = setMessageBoxHandler([this](const MessageBoxRequest& r) {
      shown.push_back(r);
      if (!answers.empty()) {
        MsgResult a = answers.front();
        answers.pop_front();
        return a;
      }
      return r.buttons == MsgButtons::YesNo || r.buttons == MsgButtons::YesNoCancel ? MsgResult::Yes
                                                                                    : MsgResult::Ok;
    });
  }
  ~MessageRecorder() { setMessageBoxHandler(previous_); }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  std::vector<MessageBoxRequest> shown;
  std::deque<MsgResult> answers;  // consumed in order; when empty: Yes or Ok

 private:
  MessageBoxHandler previous_;
};

}  // namespace platform
