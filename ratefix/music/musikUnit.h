#pragma once
// The melody editor: a modal dialog in which notes and rests are dragged from the palette onto
// the keyboard staff, each position sounding as a short preview, and the melody can be heard.
// Created once; the sheet stays as it was left between openings. Closing it, by "Okay" or the
// title bar, turns the sheet into the current melody.
#include <QDialog>
#include <QImage>

#include "ratefix/music/melody.h"
#include "ratefix/music/staff.h"

class TImage;
class TLabel90;
class TTexturpanel;
class TLMButton;
class TPaintBox;
class QLabel;
class QWidget;

class Tformmusik : public QDialog {
 public:
  // texture: the picture the panel is tiled with (the main window's Image2); may be null.
  explicit Tformmusik(TImage* texture = nullptr, QWidget* parent = nullptr);
  ~Tformmusik() override;

  TLabel90* Label901;
  TTexturpanel* Texturpanel1;
  TPaintBox* PaintBox1;
  QLabel* Label1;
  QWidget* Bevel1;
  TLMButton* LMButton1;  // "Okay"
  TLMButton* LMButton3;  // "Anhören"
  TLMButton* LMButton2;  // "Hilfe"

  ratefix::TSheet& Sheet() { return sheet_; }
  const QImage& Background() const { return background_; }
  int LastPreviewPosition() const { return lastPreview_; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  ratefix::TSheet sheet_;
  QImage background_;
  int lastPreview_ = 0;

  void RenderSheet(int exclude);
  void PaintBox1MouseDown(int x, int y);
  void PaintBox1MouseMove(int x, int y);
  void PaintBox1MouseUp();
  void LMButton3Click();
};

// Centres the melody editor on the screen and shows it modally; afterwards the block holds the
// melody of the sheet (the editor starts from its own last state, not from the block). Returns
// whether the block's melody differs from before.
bool EditMelody(Tformmusik& editor, ratefix::TMelody& block);
