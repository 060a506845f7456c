#include "tools/render/modal_answers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>

#include "platform/qt/message_box_qt.h"

namespace render {

namespace {

// A script that shows its pages again when they are closed would never end after a failed
// answer; no page of a render tool shows this many windows.
constexpr int kMostWindows = 100;
// Between one modal window and the next the one below can be on top for a moment; a window is
// answered once it has been on top this long.
constexpr int kSettleMs = 100;

std::string describe(QWidget& window) {
  std::string text = "\"" + window.windowTitle().toStdString() + "\"";
  if (auto* box = qobject_cast<QMessageBox*>(&window)) text += ": " + box->text().toStdString();
  return text;
}

}  // namespace

void answerModalWindows(const std::function<void()>& run, const ModalAnswer& answer) {
  QPointer<QWidget> answered, candidate;
  QElapsedTimer onTop;
  std::exception_ptr failure;
  int windows = 0;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* window = QApplication::activeModalWidget();
    if (!window || window == answered) return;
    if (window != candidate) {
      candidate = window;
      onTop.start();
    }
    if (onTop.elapsed() < kSettleMs) return;
    answered = window;
    if (++windows > kMostWindows) {
      std::fprintf(stderr, "more than %d modal windows, the last %s\n", kMostWindows, describe(*window).c_str());
      std::_Exit(1);
    }
    QPointer<QAbstractButton> press;
    if (!failure) try {
        press = answer(*window);
      } catch (...) {
        failure = std::current_exception();
      }
    QTimer::singleShot(0, [press, closing = QPointer<QWidget>(window)] {
      if (press)
        press->click();
      else if (closing)
        closing->close();
    });
  });
  poll.start();
  run();
  poll.stop();
  if (failure) std::rethrow_exception(failure);
}

ModalAnswer inTurn(std::vector<ModalAnswer> answers) {
  auto next = std::make_shared<size_t>(0);
  return [answers = std::move(answers), next](QWidget& window) {
    if (*next == answers.size()) throw std::runtime_error("one window more than expected: " + describe(window));
    return answers[(*next)++](window);
  };
}

QAbstractButton* button(QWidget& window, const QString& text) {
  for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
    if (QString(b->text()).remove('&') == text) return b;
  throw std::runtime_error("no button " + text.toStdString() + " in the window " + describe(window));
}

ShownMessageBoxes::ShownMessageBoxes() : previous_(platform::setMessageBoxHandler({})) {
  platform::installQtMessageBoxHandler();
}

ShownMessageBoxes::~ShownMessageBoxes() { platform::setMessageBoxHandler(previous_); }

}  // namespace render
