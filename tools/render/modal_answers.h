#pragma once
// Modal windows answered as a user answers them: each one's pictures taken, then a button
// pressed. Message boxes are among them while ShownMessageBoxes is alive.
#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/core/message_box.h"

namespace render {

// Takes the window's pictures and returns the button to press, or null to close the window.
using ModalAnswer = std::function<QAbstractButton*(QWidget& window)>;

// Runs `run` and answers the modal window on top whenever it is another one than last time:
// a window is answered again when one it opened has gone. The press comes once `answer` has
// returned, so a window the press opens is answered in turn. Raises what an answer raised,
// once `run` has returned (the windows after it are closed).
void answerModalWindows(const std::function<void()>& run, const ModalAnswer& answer);

// The answers for the windows in the order they come; raises std::runtime_error for a window
// beyond the last one.
ModalAnswer inTurn(std::vector<ModalAnswer> answers);

// The button of the window with this text, '&' left out; raises std::runtime_error without one.
QAbstractButton* button(QWidget& window, const QString& text);

// Qt's message boxes while alive, in place of the session's recorder.
class ShownMessageBoxes {
 public:
  ShownMessageBoxes();
  ~ShownMessageBoxes();
  ShownMessageBoxes(const ShownMessageBoxes&) = delete;
  ShownMessageBoxes& operator=(const ShownMessageBoxes&) = delete;

 private:
  platform::MessageBoxHandler previous_;
};

}  // namespace render
