#pragma once
// A plain panel with bevels and a centred caption, as the main window's turn display and
// result bar are. Setting caption or colour repaints at once.
#include <QColor>
#include <QWidget>
#include <string>

#include "components/texturen.h"
#include "platform/qt/font.h"

namespace ratefix {

class TPanel : public QWidget {
 public:
  explicit TPanel(QWidget* parent = nullptr);

  const std::string& Caption() const { return caption_; }
  void setCaption(const std::string& caption);
  QColor Color() const { return color_; }
  void setColor(QColor c);
  void setCaptionFont(const platform::Font& font);
  void setBevelInner(TBevelCut b) { bevelInner_ = b; }
  void setBevelOuter(TBevelCut b) { bevelOuter_ = b; }

  QImage renderSurface() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::string caption_;
  QColor color_;
  platform::Font font_;
  TBevelCut bevelInner_ = TBevelCut::bvNone, bevelOuter_ = TBevelCut::bvRaised;

  void repaintNow();
};

}  // namespace ratefix
