// Pictures that show the private home as a fixed one, the texts put back afterwards.
#include "tools/render/shown_home.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "tests/support/test_app.h"
#include "tools/render/widget_shots.h"

namespace {

// The same window for any home: three widgets with paths below it and one path elsewhere, which
// must stay as it is.
struct PathWindow {
  explicit PathWindow(const QString& home) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(label = new QLabel(home + "/.local/opt/Ratefix"));
    layout->addWidget(edit = new QLineEdit(home + "/Spiele"));
    layout->addWidget(list = new QPlainTextEdit(home + "/a\n" + home + "/b"));
    layout->addWidget(other = new QLabel("/opt/anderes"));
    window.resize(300, 200);
  }
  QWidget window;
  QLabel *label, *other;
  QLineEdit* edit;
  QPlainTextEdit* list;
};

TEST(ShownHome, ShowsTheFixedHomeAndPutsTheTextsBack) {
  testing_support::testApp();
  const QString home = QDir::homePath();
  // With both homes equal the picture would match even if nothing were replaced.
  ASSERT_NE(home, render::kShownHome);
  PathWindow real(home);
  const QImage picture = render::shotShowingFixedHome(real.window);

  // The picture is already taken here, so each text must be the real one again.
  EXPECT_EQ(real.label->text(), home + "/.local/opt/Ratefix");
  EXPECT_EQ(real.edit->text(), home + "/Spiele");
  EXPECT_EQ(real.list->toPlainText(), home + "/a\n" + home + "/b");
  EXPECT_EQ(real.other->text(), "/opt/anderes");

  // A window built with the fixed home from the start gives the expected picture; both have the
  // same size, so the images can be compared whole.
  PathWindow shown(render::kShownHome);
  EXPECT_EQ(picture, render::shot(shown.window));
}

}  // namespace
