#pragma once
// A round lamp working as a check box or, within a group, as a radio button. Tab reaches it
// and Space switches it, as a check box; a white ring shows the keyboard focus.
#include <QImage>
#include <QWidget>

#include "components/events.h"

enum class ttypfarb { afRot, afGruen, afGelb, afBlau };
enum class tfunktion { bfNormal, bfRadio };

class TBool : public QWidget {
  Q_OBJECT

 public:
  explicit TBool(QWidget* parent = nullptr);

  bool Status() const { return status_; }
  void setStatus(bool on);  // a change paints and then raises onGeandert
  ttypfarb AktivFarbe() const { return aktivFarbe_; }
  void setAktivFarbe(ttypfarb f);
  int LeuchtGroesse() const { return leuchtGroesse_; }
  void setLeuchtGroesse(int radius);  // kept within 1 .. width / 4
  int GruppenId() const { return gruppenId_; }
  void setGruppenId(int id);
  tfunktion Funktion() const { return funktion_; }
  void setFunktion(tfunktion f);

  TNotifyEvent onGeandert;

  // What a mouse press does; Space does the same when the lamp has the keyboard focus.
  void Click();

  static QColor lampColour(ttypfarb f);
  // One paint: makes the control square and returns what it draws.
  QImage renderSurface();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;

 private:
  bool status_ = false;
  ttypfarb aktivFarbe_ = ttypfarb::afRot;
  int leuchtGroesse_ = 4;
  int gruppenId_ = 0;
  tfunktion funktion_ = tfunktion::bfNormal;

  int clampedRadius(int radius) const;
  void makeSquare();
  void paintNow();
};
