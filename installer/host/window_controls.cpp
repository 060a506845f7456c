/*
 * Gives script windows their keyboard and placement behaviour, ties each widget's lifetime to its
 * control entry, and passes widget events to the interpreter. Routing an event raises a shared
 * depth count while the handler runs; an entry destroyed meanwhile reads it and leaves its widget
 * to the event loop instead of deleting it at once. A handler's exception ends in an error
 * message.
 */
#include "installer/host/window_controls.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWindow>
#include <exception>

#include "platform/core/message_box.h"
#include "platform/qt/application.h"
#include "platform/qt/font.h"
#include "platform/qt/window_placement.h"

namespace installer {

namespace {
// A count, not a flag: if a handler causes a second event, it goes 1, 2, 1, so the outer handler
// still counts as running.
int eventDepth = 0;
}

TScriptForm::TScriptForm() {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(platform::Font::pixels("MS Sans Serif", 11).toQFont());
}

void TScriptForm::keyPressEvent(QKeyEvent* e) {
  // Esc never closes the window itself.
  if (e->key() == Qt::Key_Escape) {
    if (e->modifiers() == Qt::NoModifier && cancelButton && cancelButton->isVisible() && cancelButton->isEnabled())
      cancelButton->click();
    // Returning keeps Esc from QDialog, which would reject the dialog; Esc with a modifier is
    // swallowed too.
    return;
  }
  // The framework's dialog presses its default button, if there is one.
  QDialog::keyPressEvent(e);
}

void TScriptForm::showEvent(QShowEvent* e) {
  if (centred) {
    platform::centreOnScreen(*this);
  }
  QDialog::showEvent(e);
}

void TScriptListBox::mouseDoubleClickEvent(QMouseEvent* e) {
  QListWidget::mouseDoubleClickEvent(e);
  if (onDoubleClick) onDoubleClick();
}

TScriptControl::TScriptControl(ControlKind kind, QWidget* widget)
    : kind_(kind), widget_(widget), context_(std::make_unique<QObject>()) {}

TScriptControl::~TScriptControl() {
  context_.reset();  // no event of the widget reaches this entry any more
  if (!widget_) return;
  if (eventDepth > 0) {
    widget_->hide();
    widget_->deleteLater();
  } else {
    delete widget_.data();
  }
}

TScriptControl* scriptControl(script::TCInterpreterEx& interp, int32_t number) {
  if (number < 1 || number > interp.ControlCount()) return nullptr;
  // Null also for an empty entry or another kind of object.
  return dynamic_cast<TScriptControl*>(interp.Control(number).object.get());
}

void reportScriptError(const std::string& message) {
  if (platform::Application* app = platform::application())
    app->showException(message);
  else
    platform::showMessage(message, "", platform::MsgIcon::Error);
}

void routeScriptEvent(script::TCInterpreterEx& interp, TScriptControl* sender) {
  ++eventDepth;
  try {
    interp.ControlEvent(sender);
  } catch (const std::exception& e) {
    reportScriptError(e.what());
  } catch (...) {
    reportScriptError("Unbekannter Fehler");
  }
  // Reached after a throwing handler too; a count left raised would defer every later widget
  // deletion.
  --eventDepth;
}

bool scriptEventRunning() { return eventDepth > 0; }

void drawNow(QWidget* window) {
  constexpr int kLongestWaitMs = 1000;  // a window system that never shows it must not hang the run
  const auto noInput = QEventLoop::ExcludeUserInputEvents;
  QCoreApplication::processEvents(noInput);
  QElapsedTimer waited;
  waited.start();
  // A widget without a native window handle, such as one never shown, skips this wait.
  while (window->windowHandle() && !window->windowHandle()->isExposed() && waited.elapsed() < kLongestWaitMs)
    QCoreApplication::processEvents(noInput | QEventLoop::WaitForMoreEvents, 20);
  window->repaint();
}

}  // namespace installer
