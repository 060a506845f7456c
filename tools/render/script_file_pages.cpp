#include "tools/render/script_file_pages.h"

#include <QCheckBox>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/render/installer_run.h"
#include "tools/render/modal_answers.h"
#include "tools/render/widget_shots.h"

namespace render {

namespace {

std::string fileText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) throw std::runtime_error("cannot read " + file);
  return text.str();
}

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
  InstallerRun installer(std::filesystem::current_path() / "setup", fileText(file));
  ShownMessageBoxes boxes;
  int shown = 0;
  answerModalWindows([&] { installer.run(); }, [&](QWidget& w) {
    const std::string number = std::to_string(++shown);
    const std::string name = "window" + std::string(number.size() < 2 ? 1 : 0, '0') + number;
    // A script of the user's: there is nothing to compare its windows with.
    out.addToLookAt(name, shot(w));
    return agreeAndGoOn(w);
  });
}

}  // namespace render
