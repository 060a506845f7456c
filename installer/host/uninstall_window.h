#pragma once
// installer --uninstall RECORD: shows what the uninstall record will remove, asks once, removes
// it and lists at the end what it could not remove.
#include <QDialog>
#include <string>

#include "installer/host/uninstaller.h"

class QPlainTextEdit;
class QPushButton;

// The question: what goes, with "Entfernen" (Enter) and "Abbrechen" (Esc).
class TUninstallWindow : public QDialog {
 public:
  explicit TUninstallWindow(const installer::RemovalPlan& plan);
  QPlainTextEdit* List;
  QPushButton* RemoveButton;
  QPushButton* CancelButton;
};

// The whole uninstall for the record at `recordPath` (a system path); the program's exit code:
// 0 when it ran (cancelled or done), 1 when the record cannot be used.
int runUninstall(const std::string& recordPath);
