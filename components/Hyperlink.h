#pragma once
// A label that opens its address in the default browser. Blue, bold and underlined; italic
// while the mouse is over it; the pointing-hand cursor. Sized for the wider of its upright and
// italic caption, so hovering never changes its size (and so never moves its edge away from
// the pointer).
#include <QLabel>
#include <string>

#include "components/events.h"
#include "platform/qt/font.h"

class THyperLink : public QLabel {
  Q_OBJECT

 public:
  explicit THyperLink(QWidget* parent = nullptr);

  const std::string& URL() const { return url_; }
  void setURL(const std::string& url) { url_ = url; }
  const std::string& Caption() const { return caption_; }
  void setCaption(const std::string& caption);
  const platform::Font& Font() const { return font_; }
  void setFont(const platform::Font& font);
  bool AutoSize() const { return autoSize_; }
  void setAutoSize(bool on);

  TNotifyEvent OnClick;
  void Click();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  std::string url_;
  std::string caption_;
  platform::Font font_;
  bool autoSize_ = true;
  bool pressed_ = false;

  void applyFont();
};
