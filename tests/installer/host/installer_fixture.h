#pragma once
// A host window run on a package written into a private folder. Message boxes are recorded, and
// a probe can look at the script's windows while a box is open (the script is paused inside it).
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "installer/host/UnitMain.h"
#include "installer/host/package_writer.h"
#include "installer/host/window_controls.h"
#include "platform/core/message_box.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_app.h"

namespace installer_test {

namespace fs = std::filesystem;

// Records every box; `probe` runs while a box whose text is "probe" is open.
class Boxes {
 public:
  Boxes() {
    testing_support::testApp();
    previous_ = platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
      if (r.text == "probe") {
        if (probe) probe();
        return platform::MsgResult::Ok;
      }
      shown.push_back(r);
      return answerYes ? platform::MsgResult::Yes : platform::MsgResult::No;
    });
  }
  ~Boxes() { platform::setMessageBoxHandler(previous_); }
  std::vector<std::string> texts() const {
    std::vector<std::string> t;
    for (const auto& r : shown) t.push_back(r.text);
    return t;
  }
  std::vector<platform::MessageBoxRequest> shown;
  std::function<void()> probe;
  bool answerYes = true;

 private:
  platform::MessageBoxHandler previous_;
};

// A double click at `pos` of a list, as the window system delivers it.
inline void doubleClick(QAbstractScrollArea* list, QPoint pos) {
  QWidget* viewport = list->viewport();
  QPointF global = viewport->mapToGlobal(QPointF(pos));
  for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                         QEvent::MouseButtonRelease}) {
    Qt::MouseButtons held = t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(t, QPointF(pos), global, Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
  }
}

class InstallerRun {
 public:
  InstallerRun() {
    form.OnTerminate = [this] { ended = true; };
  }

  void writePackage(const std::string& script, std::vector<PackagedFile> files = {}) {
    writePackageFile(dir / "setup.lmsp", setupPackage(script, std::move(files)));
  }
  bool start(const std::string& script, std::vector<PackagedFile> files = {}) {
    writePackage(script, std::move(files));
    return form.FormCreate(dir / "setup.exe");
  }
  // Starts and runs main at once (the timer's work, without the wait).
  void run(const std::string& script, std::vector<PackagedFile> files = {}) {
    ASSERT_TRUE(start(script, std::move(files))) << ::testing::PrintToString(boxes.texts());
    form.Timer1Timer();
    EXPECT_TRUE(ended);
  }

  installer::TScriptControl* control(const std::string& name) {
    return installer::scriptControl(form.CInterpreterEx1, form.CInterpreterEx1.FindControl(name));
  }
  template <class W>
  W* widget(const std::string& name) {
    installer::TScriptControl* c = control(name);
    return c ? c->as<W>() : nullptr;
  }

  Boxes boxes;  // first: it makes the application object
  testing_support::TempFolder folder;
  const fs::path dir = folder.path();
  TForm1 form;
  bool ended = false;
};

}  // namespace installer_test
