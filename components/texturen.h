/*
 * Paints from its own copy of the texture: setting the image control stores a tile, and each paint
 * lays it across a work picture, adds border and caption, and draws the result on the widget.
 * Texture and border setters repaint a visible panel at once, while caption and font only schedule
 * an update. Mouse and resize events are passed to the callbacks that are set.
 */
#pragma once
// A panel tiled with the picture of an image control, with an optional border and a centred
// caption. Dialogs lay their controls on it.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <string>

#include "components/align.h"
#include "components/events.h"
#include "components/image.h"
#include "platform/qt/font.h"

enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TTexturpanel : public QWidget {
  Q_OBJECT

 public:
  explicit TTexturpanel(QWidget* parent = nullptr);

  TImage* Texturbild() const { return texturbild_.data(); }
  void setTexturbild(TImage* image);
  bool Rand() const { return rand_; }
  void setRand(bool on);
  int Randdicke() const { return randdicke_; }
  void setRanddicke(int width);  // 1..30, anything else becomes 1
  QColor RandFarbe() const { return randFarbe_; }
  void setRandFarbe(QColor c);
  bool FullRepaint() const { return fullRepaint_; }
  void setFullRepaint(bool on) { fullRepaint_ = on; }
  const std::string& Caption() const { return caption_; }
  void setCaption(const std::string& caption);
  const platform::Font& Font() const { return font_; }
  void setFont(const platform::Font& font);
  TAlign Align() const { return align_; }
  void setAlign(TAlign a);
  TBevelCut BevelInner() const { return bevelInner_; }
  void setBevelInner(TBevelCut b) { bevelInner_ = b; }
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void setBevelOuter(TBevelCut b) { bevelOuter_ = b; }

  // When a left click ends inside the panel, OnClick runs before OnMouseUp.
  TNotifyEvent OnClick, OnDblClick, OnResize;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  const QImage& tile() const { return tile_; }
  // The work picture of one paint (the panel's size).
  QImage renderSurface();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  QPointer<TImage> texturbild_;  // cleared when the image control goes
  bool rand_ = false;
  int randdicke_ = 1;
  QColor randFarbe_ = Qt::black;
  bool fullRepaint_ = false;
  std::string caption_;
  platform::Font font_;
  TAlign align_ = TAlign::alNone;
  TBevelCut bevelInner_ = TBevelCut::bvNone, bevelOuter_ = TBevelCut::bvRaised;
  // Null until a bitmap or JPEG picture has been loaded; renderSurface then starts from white.
  QImage tile_;
  QImage work_;
  // Set by a left press and cleared by the left release. A double click does not set it, so its
  // second release raises no second OnClick.
  bool pressed_ = false;

  // Leaves tile_ unchanged when there is no image control or its picture is of another kind.
  void loadTile();
  void paintNow();
};
