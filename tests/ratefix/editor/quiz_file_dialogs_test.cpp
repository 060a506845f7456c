/*
 * Drives the open and save dialogs of TQuizFileDialogs while they are on screen. Open and Save
 * block until their dialog closes, so each test first queues its checks through whenDialogShows
 * and then makes the blocking call. The queued code runs inside that call, inspects the dialog and
 * closes it, and the result is compared afterwards.
 */
#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include "ratefix/editor/quiz_file_dialogs.h"
#include "tests/ratefix/editor/editor_fixture.h"

namespace {

// Acts on the file dialog once it is up; a dialog left open is cancelled.
void whenDialogShows(const std::function<void(QFileDialog*)>& act) {
  // A zero timer fires only once an event loop runs, here the dialog's own. The lambda copies act
  // because this function has returned by then; whatever act captures by reference must outlive
  // the dialog.
  QTimer::singleShot(0, [act] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!d) {
      ADD_FAILURE() << "no file dialog";
      return;
    }
    act(d);
    if (d->isVisible()) {
      ADD_FAILURE() << "the dialog is still open";
      d->reject();
    }
  });
}

class FileDialogsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    dialogs = ratefix::QtQuizFileDialogs(editor.get());
  }
  ratefix::TQuizFileDialogs dialogs;
};

TEST_F(FileDialogsTest, OpenStartsInTheGivenFolderAndReturnsTheChosenFile) {
  std::string path = writeFile("drei.lmq", 3);
  whenDialogShows([&](QFileDialog* d) {
    EXPECT_EQ(d->directory().absolutePath(), QString::fromStdString(folder.path().string()));
    EXPECT_EQ(d->nameFilters(), QStringList{q("Quizdateien *.lmq (*.lmq)")});
    EXPECT_TRUE(d->testOption(QFileDialog::HideNameFilterDetails));
    d->selectFile(platform::toQString(path));
    static_cast<QDialog*>(d)->accept();  // QFileDialog::accept, as the dialog's own button
  });
  EXPECT_EQ(dialogs.Open(folder.file("")), path);
}

TEST_F(FileDialogsTest, SaveAddsTheExtensionAndCancelGivesNothing) {
  whenDialogShows([&](QFileDialog* d) {
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(d->defaultSuffix(), "lmq");
    d->setDirectory(QString::fromStdString(folder.path().string()));
    // Given without an extension, so the default suffix turns neu into neu.lmq.
    d->selectFile("neu");
    static_cast<QDialog*>(d)->accept();  // QFileDialog::accept, as the dialog's own button
  });
  EXPECT_EQ(dialogs.Save(), folder.file("neu.lmq"));
  whenDialogShows([](QFileDialog* d) { d->reject(); });
  EXPECT_EQ(dialogs.Save(), std::nullopt);
}

// A name in a folder that does not exist is refused with a message and the dialog comes back.
TEST_F(FileDialogsTest, SaveRefusesAFolderThatDoesNotExist) {
  whenDialogShows([&](QFileDialog* d) {
    d->setDirectory(QString::fromStdString(folder.path().string()));
    d->selectFile("gibtsnicht/neu.lmq");
    static_cast<QDialog*>(d)->accept();
    // The dialog has accepted the name and closed, so the refusal comes from Save itself. The next
    // timer is queued now, while Save is still running, to cancel the dialog when it returns.
    EXPECT_FALSE(d->isVisible()) << "the dialog kept the name itself";
    whenDialogShows([](QFileDialog* again) { again->reject(); });
  });
  EXPECT_EQ(dialogs.Save(), std::nullopt);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, platform::fromQString(QString::fromStdString(folder.file("gibtsnicht/neu.lmq"))) +
                                     w("\rDer Pfad existiert nicht.\rÜberprüfen Sie, ob der richtige Pfad angegeben wurde."));
  EXPECT_EQ(boxes.shown[0].icon, platform::MsgIcon::Warning);
}

}  // namespace
