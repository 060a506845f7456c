// Pictures of the installer's windows for looking at them: written only when LMS_RENDER_DIR
// names a folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>

#include "installer/host/lmOrdnerDialog.h"
#include "platform/core/files.h"
#include "tests/installer/host/installer_fixture.h"
#include "tests/support/pictures.h"

namespace {

// Five pictures are taken, three of them from callbacks, because the script run and the chooser
// block until they are finished.
TEST(InstallerRender, Windows) {
  const auto out = testing_support::pictureFolder();
  if (!out) GTEST_SKIP() << "LMS_RENDER_DIR not set";
  installer_test::InstallerRun r;
  r.form.grab().save(out->filePath("installer_notice.png"));

  // Set before the run, since run carries out the whole script; the picture shows the window as
  // the script left it after showUnmodal.
  r.boxes.probe = [&] { r.widget<QWidget>("f")->grab().save(out->filePath("installer_script_window.png")); };
  // The c in the caption of "back" is written \x63 because a hex escape swallows the hex digits
  // after it: \xFC followed by a plain c would be read as \xFCC. Script arrays count from 1, so
  // the list box is filled from items[1] and items[2].
  r.run(
      "string items[];"
      "void main() { createForm(\"f\", 0, 0, 480, 330, \"Ratefix Setup\");"
      " createPanel(\"side\", 0, 0, 120, 330, \"f\", \"\"); setAlign(\"side\", alLeft); setColor(\"side\", rgb(0, 64, 128));"
      " createLabel(\"t\", 135, 12, 330, 20, \"f\", \"Willkommen zum Ratefix-Setup\"); setFontStyle(\"t\", \"Bold\");"
      " createLabel(\"l\", 135, 40, 330, 40, \"f\", \"Dieses Programm installiert Ratefix.\\nBitte w\xE4hlen Sie die Komponenten:\");"
      " createCheckbox(\"c1\", 135, 85, 200, 20, \"f\", \"Programm\", \"\"); setChecked(\"c1\", true);"
      " createCheckbox(\"c2\", 135, 105, 200, 20, \"f\", \"Hilfe\", \"\");"
      " createRadiobutton(\"r1\", 135, 130, 200, 20, \"f\", \"Nur f\xFCr mich\", \"\"); setChecked(\"r1\", true);"
      " createRadiobutton(\"r2\", 135, 150, 200, 20, \"f\", \"F\xFCr alle\", \"\");"
      " createTextedit(\"name\", false, 135, 178, 200, 21, \"f\", \"\"); setCaption(\"name\", \"/opt/ratefix\");"
      " createTextedit(\"pw\", true, 345, 178, 120, 21, \"f\", \"\"); setCaption(\"pw\", \"geheim\");"
      " createListBox(\"lb\", 135, 205, 150, 50, \"f\"); setArraySize(\"items\", 2); items[1] = \"Fragen\";"
      " items[2] = \"Melodien\"; setListBoxArray(\"lb\", items);"
      " createTextfield(\"log\", 295, 205, 170, 50, \"f\"); print(\"log\", \"Kopiere...\"); print(\"log\", \"fertig\");"
      " createProgressBar(\"bar\", 135, 262, 330, 16, \"f\"); setProgress(\"bar\", 60);"
      " createHyperLink(\"web\", 135, 285, 100, 16, \"f\", \"Lumo im Web\", \"https://example.org/\");"
      " createButton(\"back\", 300, 295, 75, 25, \"f\", \"Zur\xFC\x63k\", \"\");"
      " createButton(\"next\", 385, 295, 75, 25, \"f\", \"Weiter\", \"\");"
      " showUnmodal(\"f\"); messageBox(\"probe\"); }");

  TLMOrdnerDialog chooser;
  chooser.Title = "Zielordner w\xE4hlen";
  chooser.InitialDir = "/usr";
  // Execute blocks in its own event loop, so the clicks are queued before it. The inner timer is
  // queued before NewFolder is clicked, because that click does not return until the second dialog
  // closes; then the outer lambda goes on and cancels the chooser.
  QTimer::singleShot(0, [out] {
    QTimer::singleShot(0, [out] {
      QWidget* d = QApplication::activeModalWidget();
      d->grab().save(out->filePath("installer_new_folder.png"));
      d->findChild<QPushButton*>("Abbruch")->click();
    });
    QWidget* d = QApplication::activeModalWidget();
    d->grab().save(out->filePath("installer_folder_chooser.png"));
    d->findChild<QToolButton*>("NewFolder")->click();
    d->findChild<QPushButton*>("Abbruch")->click();
  });
  chooser.Execute();
  ordnerBild().scaled(128, 64).save(out->filePath("installer_ordnerbild.png"));
}

// The pages of a real install script (LMS_RENDER_SCRIPT): each modal window is saved, its check
// boxes ticked and "Weiter" pressed; on the fourth page the setup is cancelled.
TEST(InstallerRender, ScriptPages) {
  const auto out = testing_support::pictureFolder();
  const char* scriptFile = std::getenv("LMS_RENDER_SCRIPT");
  if (!out || !scriptFile) GTEST_SKIP() << "LMS_RENDER_DIR or LMS_RENDER_SCRIPT not set";
  std::string script = platform::readFile(scriptFile);
  installer_test::InstallerRun r;
  QWidget* last = nullptr;
  int pages = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    // The timer fires many times while one window is up; comparing with the last window saves and
    // counts a page once.
    if (w != last) {
      last = w;
      w->grab().save(out->filePath(QString("installer_page%1.png").arg(++pages)));
      // The isChecked test matters because click toggles: a box that is already ticked would be
      // cleared.
      for (auto* box : w->findChildren<QCheckBox*>())
        if (!box->isChecked() && box->text().startsWith("Ich")) box->click();
    }
    // Buttons are searched on every tick, so a "Weiter" that is still disabled is tried again 50
    // ms later. Pages 1 to 3 go forward, from page 4 on "Abbrechen" is pressed. The return leaves
    // the loop at once, since the click may close the window whose buttons are being walked.
    for (auto* b : w->findChildren<QPushButton*>()) {
      bool next = pages < 4 && b->text().startsWith("Weiter") && b->isEnabled();
      if (next || (pages >= 4 && b->text() == "Abbrechen")) return b->click();
    }
  });
  ticker.start(50);
  r.run(script);
  EXPECT_GE(pages, 1);
}

}  // namespace
