#pragma once
// The quiz editor: creates, browses, changes and saves question files, one question at a time,
// on a question table of its own. Created once and shown modally again and again; its state
// survives between openings.
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <functional>
#include <string>

#include "components/Float.h"
#include "components/image.h"
#include "components/label90.h"
#include "components/lmbutton.h"
#include "components/texturen.h"
#include "ratefix/editor/eigquized.h"
#include "ratefix/editor/question_table.h"
#include "ratefix/editor/quiz_file_dialogs.h"
#include "ratefix/editor/rounded_shape.h"
#include "ratefix/editor/spin_edit.h"

class Tformquizedit : public QDialog {
  Q_OBJECT

 public:
  static constexpr int ClientWidth = 528, ClientHeight = 384;
  static constexpr int InitialNavigatorLimit = 1000;

  explicit Tformquizedit(QWidget* parent = nullptr);
  ~Tformquizedit() override;

  // --- Wiring by the program ---
  // The main window's Image2 (toolbar, properties dialog) and Image7 (editing area).
  void setTextures(TImage* image2, TImage* image7);
  // The properties dialog created at program start; without one the editor makes its own.
  void setPropertiesDialog(Tquizediteigen* dialog);
  // The main window's help operation, called with the topic "editor".
  std::function<void(const std::string& topic)> ShowHelp;
  // Shows the melody editor modally; afterwards ratefix::CurrentMelody() holds its melody.
  std::function<void()> ShowMelodyEditor;
  // The open and save dialogs (Qt's by default).
  ratefix::TQuizFileDialogs FileDialogs;

  // Centred on the screen and modal; returns when the editor closes.
  void ShowModalCentred();

  // --- State ---
  int Count() const { return count_; }
  int Current() const { return current_; }
  bool Changed() const { return changed_; }
  const std::string& Autor() const { return autor_; }
  const std::string& Version() const { return version_; }
  const std::string& FileName() const { return fileName_; }
  bool VonHersteller() const { return vonHersteller_; }
  const ratefix::TQuestionTable& Table() const { return table_; }
  ratefix::TQuestionTable& Table() { return table_; }

  // --- Commands: menu entries, toolbar buttons and button twins all end here ---
  void NeueQuizdatei1Click();
  void Quizfragenladen1Click();
  void Quizfragenspeichern1Click();
  void DateiEigenschaften1Click();
  void ZurckzumSpiel1Click();
  void AktuelleFrageberschreiben1Click();
  void AlsneueFrageanhngen1Click();
  void Hilfethemen1Click();
  void LMButton3Click();  // "Melodie..."
  void LMButton4Click();  // "Hören"

  // --- Controls ---
  QMenuBar* MainMenu1;
  QAction *NeueQuizdatei1, *Quizfragenladen1, *Quizfragenspeichern1, *DateiEigenschaften1,
      *ZurckzumSpiel1, *AktuelleFrageberschreiben1, *AlsneueFrageanhngen1, *Hilfethemen1;
  TTexturpanel* Texturpanel1;  // toolbar
  TFloat *Float1, *Float2, *Float3, *Float4, *Float5;
  TLabel90* Label901;
  TTexturpanel* Texturpanel2;  // editing area
  TSpinEdit* SpinEdit1;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9;
  TLMButton *LMButton1, *LMButton2, *LMButton3, *LMButton4;
  QFrame* Bevel1;
  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
  TRoundedShape* Shape1;
  QCheckBox* CheckBox1;
  QStatusBar* StatusBar1;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  ratefix::TQuestionTable table_;
  int count_ = 1;
  int current_ = 1;
  bool changed_ = false;
  std::string autor_, version_, fileName_;
  bool vonHersteller_ = false;
  Tquizediteigen* propertiesDialog_ = nullptr;
  TImage* image2_ = nullptr;

  void buildMenu();
  void buildToolbar();
  void buildEditingArea();
  void SetCaption();
  void UpdateControls();
  void ShowCurrentQuestion();
  void SpinEdit1Change();
  void EditChange();
  void SetCountLabel();
  ratefix::TQuizFrage EditTexts() const;
  Tquizediteigen* propertiesDialog();
};
