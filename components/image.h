#pragma once
// An image control: shows its picture at its top-left corner. Windows also keep hidden ones
// as holders of textures and icons.
#include <QWidget>

#include "components/picture.h"

class TImage : public QWidget {
  Q_OBJECT

 public:
  explicit TImage(QWidget* parent = nullptr);

  const TPicture& Picture() const { return picture_; }
  void setPicture(const TPicture& picture);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  TPicture picture_;
};
