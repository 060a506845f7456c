#include "tools/render/editor_pages.h"

#include <QTest>
#include <filesystem>
#include <memory>

#include "platform/qt/qt_text.h"
#include "ratefix/editor/editr.h"
#include "ratefix/editor/eigquized.h"
#include "ratefix/editor/quiz_file_dialogs.h"
#include "tools/render/fixed_questions.h"
#include "tools/render/main_window_pages.h"
#include "tools/render/widget_shots.h"

namespace render {

namespace {

// The quiz editor and its properties dialog as the game makes them, owned by the main window,
// with the fixed question file loaded when `loaded`.
struct Editor {
  explicit Editor(bool loaded) : main(gameMainWindow()), window(new Tformquizedit(main.get())) {
    window->setTextures(main->Image2, main->Image7);
    auto* properties = new Tquizediteigen(main.get());
    properties->setTexture(main->Image2);
    window->setPropertiesDialog(properties);
    if (!loaded) return;
    const std::string file = writeFixedQuestionFile(std::filesystem::current_path(), "Allgemeinwissen.lmq");
    window->FileDialogs.Open = [file](const std::string&) { return file; };
    window->Quizfragenladen1Click();
  }

  std::unique_ptr<ratefix::Tform_main> main;
  Tformquizedit* window;
};

}  // namespace

void renderQuizEditor(PictureSet& out) {
  out.add("editor_start", shot(*Editor(false).window));

  Editor editor(true);
  Tformquizedit& w = *editor.window;
  out.add("editor_loaded", shot(w));
  addMenuShots(out, "editor_menu", *w.MainMenu1);
  QTest::keyClicks(w.Edit1, " neu");
  out.add("editor_changed", shot(w));

  std::string longQuestion;
  for (int k = 0; k < 60; ++k) longQuestion += "Wort ";
  w.Edit1->setText(platform::toQString(longQuestion));
  out.add("editor_length_hint", shot(w));
  w.Edit2->insert(QString::fromUtf8("Łódź"));  // a character Windows-1252 lacks
  out.add("editor_refused", shot(w));
}

void renderEditorDialogs(PictureSet& out) {
  Editor editor(true);
  Tformquizedit& w = *editor.window;
  w.show();
  out.add("eigquized", modalShot([&] { w.DateiEigenschaften1Click(); }));
  out.add("editor_search", modalShot([&] { w.AskSearchText("M\xFCnchen"); }));
  // Qt's own dialog: it shows the folder it opens in, new on each run, and its files' times.
  out.addToLookAt("editor_save_dialog", modalShot([&] { ratefix::QtQuizFileDialogs(&w).Save(); }));
}

}  // namespace render
