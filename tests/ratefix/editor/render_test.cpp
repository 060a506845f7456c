// Renders the editor and its properties dialog to PNG files in $LMS_RENDER_DIR, to look at.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <cstdlib>

#include "ratefix/editor/quiz_file_dialogs.h"
#include "tests/ratefix/editor/editor_fixture.h"

namespace {

TImage* texture(QWidget* owner, QColor base) {
  QImage t(48, 48, QImage::Format_RGB32);
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      // The pattern darkens each channel by 0 to 32, so base channels must be at least 32. At x =
      // 12, y = 0 it is 84 % 23 = 15 plus 10 for the odd tile, 25 in all, and the base 110, 130,
      // 190 becomes 85, 105, 165.
      int v = ((x * 7 + y * 13) % 23) + ((x / 12 + y / 12) % 2) * 10;
      t.setPixel(x, y, qRgb(base.red() - v, base.green() - v, base.blue() - v));
    }
  auto* image = new TImage(owner);
  image->hide();
  image->resize(t.size());  // the panel tiles with the control's size
  image->setPicture(TPicture::fromBitmap(t));
  return image;
}

class RenderTest : public EditorTest {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("LMS_RENDER_DIR");
    // The skip returns from SetUp before the editor is set up, and the test body does not run. An
    // empty value counts as not set.
    if (!dir || !*dir) GTEST_SKIP() << "LMS_RENDER_DIR not set";
    out = QString::fromLocal8Bit(dir);
    QDir().mkpath(out);
    EditorTest::SetUp();
    editor->setTextures(texture(editor.get(), QColor(110, 130, 190)), texture(editor.get(), QColor(230, 225, 200)));
  }
  void showLoaded() {
    load(writeFile("Allgemeinwissen.lmq", 12, w("Jürgen Müller"), true));
    editor->show();
    QTest::qWait(20);
  }
  void save(QWidget* w, const char* name) {
    QImage img = w->grab().toImage();
    // The assertion leaves only this helper, so a picture that cannot be written fails the test
    // but the remaining pictures are still tried.
    ASSERT_TRUE(img.save(out + "/" + name + ".png")) << name;
  }
  QString out;
};

TEST_F(RenderTest, EditorWithALoadedFile) {
  showLoaded();
  save(editor.get(), "editor-loaded");
  type(editor->Edit1, " neu");
  save(editor.get(), "editor-changed");
  editor->hide();
}

TEST_F(RenderTest, EditorWithNotesInTheStatusBar) {
  showLoaded();
  std::string longQuestion;
  // 60 times five characters make a question of 300 characters, for the length hint.
  for (int k = 0; k < 60; ++k) longQuestion += "Wort ";
  editor->Edit1->setText(platform::toQString(longQuestion));
  save(editor.get(), "editor-length-hint");
  editor->Edit2->insert(q("Łódź"));
  save(editor.get(), "editor-refused");
  editor->hide();
}

TEST_F(RenderTest, EditorMenus) {
  showLoaded();
  int n = 0;
  for (QAction* menu : editor->MainMenu1->actions()) {
    QMenu* m = menu->menu();
    // popup returns at once, unlike exec, so the menu can be grabbed from here after a short wait
    // for it to be painted.
    m->popup(editor->mapToGlobal(QPoint(0, editor->MainMenu1->height())));
    QTest::qWait(20);
    save(m, ("editor-menu-" + std::to_string(++n)).c_str());
    m->hide();
  }
  editor->hide();
}

TEST_F(RenderTest, EditorAtStart) {
  editor->show();
  QTest::qWait(20);
  save(editor.get(), "editor-start");
  editor->hide();
}

TEST_F(RenderTest, PropertiesDialog) {
  auto* dialog = new Tquizediteigen(editor.get());
  editor->setPropertiesDialog(dialog);
  // Queued before the call below, which shows the dialog; the 50 ms leave time for painting. The
  // click then closes it so that the call can return.
  QTimer::singleShot(50, dialog, [&] {
    save(dialog, "properties");
    dialog->LMButton1->Click();
  });
  editor->DateiEigenschaften1Click();
}

TEST_F(RenderTest, SearchDialog) {
  showLoaded();
  // The search dialog is reached as the active modal widget, since AskSearchText does not hand it
  // out while it runs.
  QTimer::singleShot(50, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    save(d, "search-dialog");
    d->close();
  });
  editor->AskSearchText("M\xFCnchen");
  editor->hide();
}

TEST_F(RenderTest, SaveDialog) {
  ratefix::TQuizFileDialogs dialogs = ratefix::QtQuizFileDialogs(editor.get());
  QTimer::singleShot(50, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    save(d, "save-dialog");
    d->close();
  });
  dialogs.Save();
}

}  // namespace
