#pragma once
// Flat toolbar button: an icon over one or two caption lines, sized to its content, with a
// rounded frame while the mouse is over it. White is transparent, so the panel shows through.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <string>

#include "components/events.h"
#include "components/texturen.h"
#include "platform/qt/font.h"

class TFloat : public QWidget {
  Q_OBJECT

 public:
  explicit TFloat(QWidget* parent = nullptr);

  TTexturpanel* Texturpanel() const { return texturpanel_.data(); }
  void setTexturpanel(TTexturpanel* panel);
  const QImage& Bitmap() const { return bitmap_; }
  void setBitmap(const QImage& picture);
  const QImage& BitmapInactive() const { return bitmapInactive_; }
  void setBitmapInactive(const QImage& picture);
  bool Rand() const { return rand_; }
  void setRand(bool on);
  const std::string& Caption1() const { return caption1_; }
  void setCaption1(const std::string& text);
  const std::string& Caption2() const { return caption2_; }
  void setCaption2(const std::string& text);
  const platform::Font& Font() const { return font_; }
  void setFont(const platform::Font& font);

  TNotifyEvent OnClick;
  void Click();  // OnClick, while enabled

  // One paint: the picture with white turned transparent (dimmed while disabled). Also sets
  // the size from the content, as every paint does.
  QImage renderSurface();
  QSize contentSize() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void changeEvent(QEvent*) override;

 private:
  QPointer<TTexturpanel> texturpanel_;  // cleared when the panel goes
  QImage bitmap_, bitmapInactive_;
  bool rand_ = false;
  std::string caption1_, caption2_;
  platform::Font font_;
  bool pressed_ = false;

  void paintNow();
};
