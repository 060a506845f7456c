/*
 * Draws the installer's notice, a script window with sample controls, and the folder chooser with
 * its new-folder window. Modal windows block the code that opens them, so their pictures are taken
 * inside answer callbacks while that code runs. Each callback takes its picture first and then
 * names the button to press, which leads to the next window. The pictures go into the caller's set
 * under names that must be unique.
 */
#include "tools/render/installer_window_pages.h"

#include <QLineEdit>
#include <QToolButton>
#include <filesystem>

#include "installer/host/lmOrdnerDialog.h"
#include "platform/core/files.h"
#include "tools/render/installer_run.h"
#include "tools/render/modal_answers.h"
#include "tools/render/widget_shots.h"

namespace render {

namespace {

namespace fs = std::filesystem;

// One control of each kind, in the colours and states a setup gives them (Windows-1252).
const char* const kControlsScript =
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
    " showModal(\"f\"); }";

}  // namespace

void renderScriptWindows(PictureSet& out) {
  InstallerRun installer(fs::current_path() / "setup", kControlsScript);
  // Taken before run(), while the script is loaded but its main has not started.
  out.add("installer_notice", shot(installer.notice()));
  // run() returns only after the script's showModal ends. The single answer returns null, which
  // closes the form and lets main finish; a second modal window would raise an error.
  answerModalWindows([&] { installer.run(); }, inTurn({[&](QWidget& w) -> QAbstractButton* {
                                                 out.add("script_window", shot(w));
                                                 return nullptr;
                                               }}));
}

void renderFolderChooser(PictureSet& out) {
  // The chooser gets some folders to list, and "Spiele" must exist for the failed creation further
  // down.
  for (const char* folder : {"Dokumente", "Musik", "Spiele"}) fs::create_directories(fs::current_path() / folder);
  TLMOrdnerDialog chooser;
  chooser.Title = "Zielordner w\xE4hlen";
  chooser.InitialDir = platform::systemPath(fs::current_path());  // the private home
  // Without this the session's recorder would take the failure message, answer it with Cancel and
  // make the page fail. Here it appears as a real window that can be pictured and answered.
  ShownMessageBoxes boxes;
  // Four windows are answered in order: the chooser, the new-folder window, the failure message,
  // and the window on top once that message has gone. A fifth would raise an error.
  answerModalWindows([&] { chooser.Execute(); },
                     inTurn({
                         [&](QWidget& w) -> QAbstractButton* {
                           // It lists the folders from the root down to the private home, new on each run.
                           out.addToLookAt("folder_chooser", shot(w));
                           // Looked up by object name; if nothing matches, the null result closes
                           // the chooser instead of opening the new-folder window.
                           return w.findChild<QToolButton*>("NewFolder");
                         },
                         [&](QWidget& w) {
                           out.add("new_folder", shot(w));
                           w.findChild<QLineEdit*>("NewFolderName")->setText("Spiele");  // there already
                           return button(w, "Ordner erstellen");
                         },
                         [&](QWidget& w) {
                           out.add("new_folder_failed", shot(w));
                           return button(w, "OK");
                         },
                         [&](QWidget& w) { return button(w, "Abbruch"); },
                     }));
  // The new-folder button's picture, enlarged: normal and greyed.
  out.add("new_folder_icon", ordnerBild().scaled(128, 64));
}

}  // namespace render
