#pragma once
// The windows and controls an install script creates, as entries of the interpreter's control
// table: the kind, the widget and the script-event wiring.
#include <QAbstractButton>
#include <QDialog>
#include <QListWidget>
#include <QPointer>
#include <functional>
#include <memory>

#include "installer/script/c_interpreter.h"

namespace installer {

enum class ControlKind {
  Form, Panel, Label, Button, CheckBox, RadioButton, TextEdit, TextField, ListBox, ProgressBar, Image, HyperLink
};

// A script window: a dialog with a single-line border, system menu and minimise box. As in the
// framework's plain forms, Esc does not close it and Enter presses no button, unless the script
// made a button its default button (Enter) or its cancel button (Esc).
class TScriptForm : public QDialog {
 public:
  TScriptForm();
  bool centred = false;  // placed in the middle of the screen when shown
  QPointer<QAbstractButton> cancelButton;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;
};

// A list box whose double clicks anywhere in it reach `onDoubleClick`.
class TScriptListBox : public QListWidget {
 public:
  using QListWidget::QListWidget;
  std::function<void()> onDoubleClick;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override;
};

class TScriptControl : public script::TControlObject {
 public:
  TScriptControl(ControlKind kind, QWidget* widget);
  // Destroys the widget, unless its parent took it along already. While a script event runs the
  // widget may be the one that raised it, so it is hidden now and destroyed later.
  ~TScriptControl() override;

  ControlKind kind() const { return kind_; }
  QWidget* widget() const { return widget_.data(); }  // null once destroyed with its parent
  template <class W>
  W* as() const {
    return dynamic_cast<W*>(widget_.data());
  }
  // Receiver of the event connections; they end with this entry.
  QObject* eventContext() const { return context_.get(); }

  bool routeDoubleClicks = false;  // list boxes: after setDoubleClickHandler

 private:
  ControlKind kind_;
  QPointer<QWidget> widget_;
  std::unique_ptr<QObject> context_;
};

// The control of table entry `number` (0 or out of range: none).
TScriptControl* scriptControl(script::TCInterpreterEx& interp, int32_t number);

// Passes an event of `sender` to its script handler. A run-time error of the handler ends that
// call and goes to the default error report; it never crosses the framework's event dispatch.
void routeScriptEvent(script::TCInterpreterEx& interp, TScriptControl* sender);

// Puts `window` on the screen now, as it looks now: waits (briefly) until the window system shows
// it, then paints it at once. Nothing the user does is handled meanwhile; it waits for the next
// message loop.
void drawNow(QWidget* window);

// True while a routed script event runs.
bool scriptEventRunning();

// Shows an error the way the application's default error report does.
void reportScriptError(const std::string& message);

}  // namespace installer
