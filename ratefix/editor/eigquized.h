#pragma once
// The file-properties dialog of the quiz editor: the author of the question file.
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <optional>
#include <string>

#include "components/image.h"
#include "components/label90.h"
#include "components/lmbutton.h"
#include "components/texturen.h"

class Tquizediteigen : public QDialog {
  Q_OBJECT

 public:
  static constexpr int ClientWidth = 427, ClientHeight = 273;

  explicit Tquizediteigen(QWidget* parent = nullptr);

  void setTexture(TImage* picture);  // the main window's Image2

  // Centred and modal, starting with `author` in the field. The field's text after
  // "Schließen" (also Enter and Esc); nullopt when the title-bar button closed the dialog.
  std::optional<std::string> EditAuthor(const std::string& author);

  TLabel90* Label901;
  TTexturpanel* Texturpanel1;
  QLineEdit* Edit1;
  QLabel* Label1;
  QFrame* Bevel1;
  TLMButton* LMButton1;

  void LMButton1Click();
};
