#pragma once
// The file-list dialog: which of up to five question files a game draws from. The list changes
// only through "Übernehmen"; a path is chosen with "..." and can be switched off, not cleared.
#include <QDialog>
#include <QLineEdit>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "components/Bool.h"
#include "components/image.h"
#include "components/label90.h"
#include "components/lmbutton.h"
#include "components/texturen.h"
#include "ratefix/questions/file_list.h"

namespace ratefix {

class Twelchedateien : public QDialog {
 public:
  static constexpr int kRows = 5;

  // Asks the user for a question file (row 1..5); nothing when the user cancels. The default
  // is a file-open dialog starting in the program's folder.
  using FileChooser = std::function<std::optional<std::string>(int row)>;

  // `list` is the main window's list: shown on every opening, changed by "Übernehmen".
  Twelchedateien(TImage* texture, FileList& list, QWidget* parent = nullptr);

  void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

  void ChooseClick(int row);     // "..." of row 1..5
  void UebernehmenClick();       // "Übernehmen"

  TLabel90* Label901;
  TTexturpanel* Texturpanel1;
  std::array<TBool*, kRows> Lampen{};
  std::array<QLineEdit*, kRows> Pfade{};
  std::array<TLMButton*, kRows> Auswahl{};
  TLMButton* LMButtonUebernehmen;
  TLMButton* LMButtonAbbruch;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  FileList& list_;
  FileChooser chooser_;

  std::optional<std::string> askForFile();
  void showList();
};

}  // namespace ratefix
