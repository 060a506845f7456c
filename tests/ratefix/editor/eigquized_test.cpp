/*
 * Drives the properties dialog through the editor's menu action and checks what reaches the author
 * and its label. The fixture hands the editor a dialog that the tests hold too, so they can reach
 * its controls; openProperties queues the test's steps, triggers the action and expects the dialog
 * to be gone when the action returns. Closing by the button, Enter or Esc stores the text, while
 * closing the window drops it. The last test does without the fixture and looks up the dialog that
 * the editor makes itself.
 */
#include <QTimer>

#include "tests/ratefix/editor/editor_fixture.h"

namespace {

class PropertiesTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    dialog = new Tquizediteigen(editor.get());
    editor->setPropertiesDialog(dialog);
  }
  // Runs the properties command; `act` runs once the dialog is up.
  void openProperties(std::function<void()> act) {
    // Queued before the action is triggered, because the action is expected to return only once
    // the dialog has closed; the event loop that runs meanwhile delivers the timer.
    QTimer::singleShot(0, dialog, [this, act] {
      if (dialog->isVisible()) act();
      else ADD_FAILURE() << "the dialog is not shown";
      // Without this reject, steps that fail to close the dialog would leave the test waiting
      // inside the action.
      if (dialog->isVisible()) {
        ADD_FAILURE() << "the dialog is still open";
        dialog->reject();
      }
    });
    editor->DateiEigenschaften1->trigger();
    EXPECT_FALSE(dialog->isVisible());
  }
  // As typed: replaces the selection (umlauts included, which key clicks cannot send).
  void replaceAuthor(const char* text) {
    dialog->Edit1->selectAll();
    if (*text) dialog->Edit1->insert(QString::fromUtf8(text));
    else dialog->Edit1->del();
  }
  Tquizediteigen* dialog = nullptr;
};

TEST_F(PropertiesTest, DialogHasItsCaptionSizeAndControls) {
  EXPECT_EQ(dialog->windowTitle(), q("Datei-Eigenschaften"));
  EXPECT_EQ(dialog->size(), QSize(427, 273));
  EXPECT_EQ(dialog->Edit1->geometry(), QRect(16, 64, 161, 21));
  EXPECT_EQ(dialog->LMButton1->geometry(), QRect(8, 248, 89, 22));
  EXPECT_EQ(dialog->LMButton1->Caption(), w("Schließen"));
  EXPECT_TRUE(dialog->LMButton1->Default());
  EXPECT_TRUE(dialog->LMButton1->Cancel());
}

// Every way of pressing "Schließen" takes the field's text over.
TEST_F(PropertiesTest, CloseButtonEnterAndEscTakeTheAuthor) {
  const std::pair<const char*, std::function<void(Tquizediteigen*)>> ways[] = {
      {"click", [](Tquizediteigen* d) { d->LMButton1->Click(); }},
      {"enter", [](Tquizediteigen* d) { QTest::keyClick(d->Edit1, Qt::Key_Return); }},
      {"esc", [](Tquizediteigen* d) { QTest::keyClick(d->Edit1, Qt::Key_Escape); }},
  };
  for (const auto& way : ways) {
    const char* name = way.first;  // no structured binding: clang 14 lets no lambda capture one
    const auto& press = way.second;
    SCOPED_TRACE(name);
    std::string author = std::string("Autor ") + name;
    openProperties([&] {
      // One editor lives through the whole loop, so the second round finds "Autor click" in the
      // field.
      EXPECT_EQ(platform::fromQString(dialog->Edit1->text()), editor->Autor());  // starts from the author
      replaceAuthor(author.c_str());
      press(dialog);
    });
    EXPECT_EQ(editor->Autor(), author);
    EXPECT_EQ(editor->Label8->text(), platform::toQString("Autor: " + author));
  }
}

TEST_F(PropertiesTest, EmptyFieldLeavesNothingAfterTheLabel) {
  openProperties([&] {
    replaceAuthor("");
    dialog->LMButton1->Click();
  });
  EXPECT_EQ(editor->Autor(), "");
  EXPECT_EQ(editor->Label8->text(), q("Autor: "));
}

TEST_F(PropertiesTest, TitleBarCloseKeepsTheOldAuthor) {
  load(writeFile("drei.lmq", 3, "Alt"));
  openProperties([&] {
    replaceAuthor("Neu");
    // close() goes past LMButton1, so the typed "Neu" must not reach the editor.
    dialog->close();
  });
  EXPECT_EQ(editor->Autor(), "Alt");
  EXPECT_EQ(editor->Label8->text(), q("Autor: Alt"));
}

TEST_F(PropertiesTest, SavedFileCarriesTheAuthorWithUmlauts) {
  openProperties([&] {
    replaceAuthor("Jörg Müßig");
    dialog->LMButton1->Click();
  });
  std::string out = folder.file("autor.lmq");
  saveTo(out);
  EXPECT_EQ(reread(out).Autor, w("Jörg Müßig"));
}

TEST_F(PropertiesTest, APastedLineBreakBecomesABlankInTheAuthor) {
  openProperties([&] {
    // The two characters \r\n must give one blank, not two.
    replaceAuthor("Erste Zeile\r\nzweite");
    dialog->LMButton1->Click();
  });
  EXPECT_EQ(editor->Autor(), "Erste Zeile zweite");
  std::string out = folder.file("autor.lmq");
  saveTo(out);
  EXPECT_EQ(reread(out).Autor, "Erste Zeile zweite");
}

TEST(PropertiesOwnDialogTest, EditorMakesItsOwnDialogWhenNoneIsGiven) {
  testing_support::testApp();
  Tformquizedit editor;
  QTimer::singleShot(0, &editor, [&] {
    // Finding it this way needs the dialog to be a child of the editor.
    auto* d = editor.findChild<Tquizediteigen*>();
    ASSERT_NE(d, nullptr);
    d->Edit1->setText("Selbst");
    d->LMButton1->Click();
  });
  editor.DateiEigenschaften1Click();
  EXPECT_EQ(editor.Autor(), "Selbst");
}

}  // namespace
