#pragma once
// The coloured push button of the dialogs: drawn whole into its own picture and copied to the
// screen at once. Classic look: flat face in a bevel; NewStyle: a rounded, softly blurred face.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <string>

#include "components/align.h"
#include "components/events.h"
#include "platform/qt/font.h"

class TLMButton : public QWidget {
  Q_OBJECT

 public:
  // The caption before one is set; the first paint puts the component name there.
  static constexpr const char* kUnsetCaption = "/*-/";

  explicit TLMButton(QWidget* parent = nullptr);
  ~TLMButton() override;

  bool Schatten() const { return schatten_; }
  void setSchatten(bool on);
  bool Cancel() const { return cancel_; }
  void setCancel(bool on) { cancel_ = on; }
  bool Default() const { return default_; }
  void setDefault(bool on);
  bool TabStop() const { return tabStop_; }
  void setTabStop(bool on);
  const platform::Font& Font() const { return font_; }
  void setFont(const platform::Font& font);
  TAlign Align() const { return align_; }
  void setAlign(TAlign a);
  QColor Color() const { return color_; }
  void setColor(QColor c);
  bool NewStyle() const { return newStyle_; }
  void setNewStyle(bool on);
  const std::string& Caption() const { return caption_; }  // Windows-1252
  void setCaption(const std::string& caption);
  int TabOrder() const { return tabOrder_; }
  void setTabOrder(int order) { tabOrder_ = order; }

  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  void Click();            // OnClick, while enabled
  void Invalidate() {}     // deliberately nothing: colour, font and shadow show at the next paint
  char Accelerator() const;  // upper-case letter after '&' in the caption, 0 if none

  // What one paint draws on the control (W x H, transparent where nothing is drawn).
  QImage renderSurface();

  bool isMousePressed() const { return mousePressed_; }
  bool isSpacePressed() const { return spacePressed_; }
  bool isHovered() const { return hovered_; }
  bool isFocused() const { return focused_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void keyReleaseEvent(QKeyEvent*) override;
  void changeEvent(QEvent*) override;
  bool event(QEvent*) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool schatten_ = false, cancel_ = false, default_ = false, tabStop_ = true, newStyle_ = false;
  platform::Font font_;
  TAlign align_ = TAlign::alNone;
  QColor color_ = Qt::red;
  std::string caption_ = kUnsetCaption;
  int tabOrder_ = 0;

  bool mousePressed_ = false, spacePressed_ = false, hovered_ = false, focused_ = false;
  bool pressStarted_ = false;  // a left press began here; only its release inside clicks
  int acceleratorShortcut_ = 0;  // Alt + the accelerator letter, anywhere in the window
  QPointer<QWidget> watchedWindow_;
  QMetaObject::Connection focusWatch_;

  void paintNow();
  void mouseDownHandling(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void mouseUpHandling(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void mouseEntered();
  void mouseLeft();
  bool dialogKey(int key, Qt::KeyboardModifiers shift);
  bool dialogChar(const QString& text, Qt::KeyboardModifiers shift);
  bool canFocus() const;
  void focusChanged(QWidget* now);
  void watchWindow();
  void grabAccelerator();
  void paintClassic(QImage& surface, bool pressed, int d);
  void paintNewStyle(QImage& surface, bool pressed);
};
