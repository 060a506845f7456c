#include "tools/render/script_file_pages.h"

#include <QCheckBox>
#include <QPushButton>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "tests/support/file_bytes.h"
#include "tools/render/installer_run.h"
#include "tools/render/modal_answers.h"
#include "tools/render/widget_shots.h"

namespace render {

namespace {

// Ticks what asks for consent ("Ich bin einverstanden...") and presses the default button.
QAbstractButton* agreeAndGoOn(QWidget& window) {
  for (QCheckBox* box : window.findChildren<QCheckBox*>())
    if (!box->isChecked() && box->text().startsWith("Ich")) box->click();
  for (QPushButton* b : window.findChildren<QPushButton*>())
    if (b->isDefault() && b->isEnabled() && b->isVisible()) return b;
  return nullptr;
}

}  // namespace

void renderScriptFile(PictureSet& out, const std::string& file) {
  if (!std::filesystem::is_regular_file(file)) throw std::runtime_error("cannot read " + file);
  InstallerRun installer(std::filesystem::current_path() / "setup", testing_support::fileBytes(file));
  ShownMessageBoxes boxes;
  int shown = 0;
  answerModalWindows([&] { installer.run(); }, [&](QWidget& w) {
    char name[24];
    std::snprintf(name, sizeof name, "window%02d", ++shown);
    // A script of the user's: there is nothing to compare its windows with.
    out.addToLookAt(name, shot(w));
    return agreeAndGoOn(w);
  });
}

}  // namespace render
