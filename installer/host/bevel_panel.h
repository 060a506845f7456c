#pragma once
// The framework's plain panel: background, an outer and an inner one-pixel bevel and a caption
// centred in it. Used for the notice of the host window and for script-built panels.
#include <QWidget>
#include <string>

#include "components/texturen.h"

class TBevelPanel : public QWidget {
 public:
  explicit TBevelPanel(QWidget* parent = nullptr);

  const std::string& Caption() const { return caption_; }  // Windows-1252
  void setCaption(const std::string& caption);
  TBevelCut BevelOuter() const { return outer_; }
  void setBevelOuter(TBevelCut b);
  TBevelCut BevelInner() const { return inner_; }
  void setBevelInner(TBevelCut b);
  // Background colour; invalid: the window colour of the palette.
  void setColor(QColor c);
  QColor Color() const { return color_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::string caption_;
  TBevelCut outer_ = TBevelCut::bvRaised, inner_ = TBevelCut::bvNone;
  QColor color_;
};
