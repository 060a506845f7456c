#pragma once
// The vertical caption strip at the left edge of the dialogs: a band from BgColor to black with
// its caption reading upwards. Its width follows the caption's height.
#include <QImage>
#include <QWidget>
#include <string>

#include "components/align.h"
#include "components/events.h"
#include "components/texturen.h"
#include "platform/qt/canvas.h"
#include "platform/qt/colours.h"
#include "platform/qt/font.h"

enum class tstil { Center, Bottom, sTop };

class TLabel90 : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxBands = 64;

  explicit TLabel90(QWidget* parent = nullptr);

  const platform::Font& Font() const { return font_; }
  void setFont(const platform::Font& font);
  QColor BgColor() const { return bgColor_; }
  void setBgColor(QColor c);
  tstil Style() const { return style_; }
  void setStyle(tstil s);
  const std::string& Caption() const { return caption_; }
  void setCaption(const std::string& caption);
  bool Aniniation() const { return aniniation_; }
  void setAniniation(bool on);
  TBevelCut bevelInner() const { return bevelInner_; }
  void setbevelInner(TBevelCut b) { bevelInner_ = b; }
  TBevelCut bevelOuter() const { return bevelOuter_; }
  void setbevelOuter(TBevelCut b) { bevelOuter_ = b; }
  TAlign Align() const { return align_; }
  void setAlign(TAlign a);

  TNotifyEvent OnClick;

  // One paint: sets the caption (if empty) and the width, returns the work picture.
  QImage renderSurface();
  platform::Font rotatedFont() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void showEvent(QShowEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  platform::Font font_;
  QColor bgColor_ = platform::clGray;
  tstil style_ = tstil::Bottom;
  std::string caption_;
  bool aniniation_ = true;
  TBevelCut bevelInner_ = TBevelCut::bvNone, bevelOuter_ = TBevelCut::bvRaised;
  TAlign align_ = TAlign::alNone;
  QImage work_;
  bool pressed_ = false;

  int fittedWidth() const;
  void fitWidth();
};

// The gradient of the strip: at most 64 bands from `start` at the top to black.
void paintGradient(platform::Canvas& c, QColor start, int width, int height);
