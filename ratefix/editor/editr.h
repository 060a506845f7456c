#pragma once
// The quiz editor's window: shows the editor's state (ratefix::TQuizEditor) and hands every
// edit and command to it. Created once and shown modally again and again; its state survives
// between openings.
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "components/Float.h"
#include "components/image.h"
#include "components/label90.h"
#include "components/lmbutton.h"
#include "components/texturen.h"
#include "ratefix/editor/eigquized.h"
#include "ratefix/editor/question_table.h"
#include "ratefix/editor/quiz_editor.h"
#include "ratefix/editor/quiz_file_choice.h"
#include "ratefix/editor/rounded_shape.h"
#include "ratefix/editor/spin_edit.h"

class Tformquizedit : public QDialog {
  Q_OBJECT

 public:
  static constexpr int ClientWidth = 528, ClientHeight = 384;
  static constexpr int InitialNavigatorLimit = ratefix::TQuizEditor::InitialNavigatorLimit;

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
  // Asks for the text to find, starting with the last one; nullopt when cancelled.
  std::function<std::optional<std::string>(const std::string& last)> AskSearchText;

  // Centred on the screen and modal; returns when the editor closes.
  void ShowModalCentred();
  // Asks about unsaved work before the game ends; false when the user chose to stay.
  bool MayClose();

  // --- State ---
  ratefix::TQuizEditor& Model() { return model_; }
  ratefix::TQuizFileDialogs& FileDialogs = model_.Dialogs;  // the system's dialogs by default
  int Count() const { return model_.Count(); }
  int Current() const { return model_.Current(); }
  bool Changed() const { return model_.Changed(); }
  const std::string& Autor() const { return model_.Autor(); }
  const std::string& Version() const { return model_.Version(); }
  const std::string& FileName() const { return model_.FileName(); }
  bool VonHersteller() const { return model_.VonHersteller(); }
  const ratefix::TQuestionTable& Table() const { return model_.Table(); }
  ratefix::TQuestionTable& Table() { return model_.Table(); }

  // --- Commands: menu entries, toolbar buttons and button twins all end here ---
  void NeueQuizdatei1Click();
  void Quizfragenladen1Click();
  void Quizfragenspeichern1Click();
  void Speichernunter1Click();
  void Textimportieren1Click();
  void AlsTextexportieren1Click();
  void DateiEigenschaften1Click();
  void ZurckzumSpiel1Click();
  void Rckgngig1Click();
  void AktuelleFrageberschreiben1Click();
  void AlsneueFrageanhngen1Click();
  void LeereFrageeinfgen1Click();
  void Fragelschen1Click();
  void Fragenachoben1Click();
  void Fragenachunten1Click();
  void Suchen1Click();
  void Weitersuchen1Click();
  void VorherigeFrage1Click();
  void NchsteFrage1Click();
  void Hilfethemen1Click();
  void LMButton3Click();  // "Melodie..."
  void LMButton4Click();  // "Hören"

  // --- Controls ---
  QMenuBar* MainMenu1;
  QAction *NeueQuizdatei1, *Quizfragenladen1, *Quizfragenspeichern1, *Speichernunter1, *Textimportieren1,
      *AlsTextexportieren1, *DateiEigenschaften1, *ZurckzumSpiel1;
  QAction *Rckgngig1, *AktuelleFrageberschreiben1, *AlsneueFrageanhngen1, *LeereFrageeinfgen1, *Fragelschen1,
      *Fragenachoben1, *Fragenachunten1, *Suchen1, *Weitersuchen1, *VorherigeFrage1, *NchsteFrage1;
  QAction* Hilfethemen1;
  TTexturpanel* Texturpanel1;  // toolbar
  TFloat *Float1, *Float2, *Float3, *Float4, *Float5;
  TLabel90* Label901;
  TTexturpanel* Texturpanel2;  // editing area
  TSpinEdit* SpinEdit1;
  TFloat *Float6, *Float7, *Float8, *Float9;  // insert, delete, up, down: beside the number
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9;
  TLMButton *LMButton1, *LMButton2, *LMButton3, *LMButton4;
  QFrame* Bevel1;
  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
  TRoundedShape* Shape1;
  QCheckBox* CheckBox1;
  QStatusBar* StatusBar1;
  QLabel* StatusText;  // the standing notes: length of the question, a full table

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  ratefix::TQuizEditor model_;
  Tquizediteigen* propertiesDialog_ = nullptr;
  TImage* image2_ = nullptr;
  bool showing_ = false;  // ShowModel is putting the state into the controls

  void buildMenu();
  void buildToolbar();
  void buildQuestionButtons();
  void buildEditingArea();
  std::array<QLineEdit*, 4> edits() const { return {Edit1, Edit2, Edit3, Edit4}; }
  // Runs a command of the model and shows the state afterwards, also when it failed.
  void run(const std::function<void()>& command);
  void ShowModel();
  void showMatch(const std::optional<ratefix::TQuizEditor::Match>& match);
  void SpinEdit1Change();
  void EditChange(int field);
  Tquizediteigen* propertiesDialog();
};
