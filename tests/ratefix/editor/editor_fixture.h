#pragma once
// A fresh quiz editor per test, with scripted file dialogs, recorded message boxes and a
// temporary folder for question files.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/message_recorder.h"
#include "platform/core/text.h"
#include "platform/qt/qt_text.h"
#include "ratefix/editor/editr.h"
#include "ratefix/questions/coding.h"
#include "ratefix/questions/question_file.h"
#include "tests/ratefix/editor/question_file_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_app.h"

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline std::string w(const char* utf8) { return platform::utf8ToWin1252(utf8); }
inline QString q(const char* utf8) { return QString::fromUtf8(utf8); }

class EditorTest : public ::testing::Test, private testing_support::WithTestApp {
 protected:
  void SetUp() override {
    ratefix::InitCoding(ratefix::kProgramKey);
    editor = std::make_unique<Tformquizedit>();
    editor->FileDialogs.Open = [this](const std::string& folder) {
      openFolders.push_back(folder);
      return openAnswer;
    };
    editor->FileDialogs.Save = [this] { return saveAnswer; };
  }

  // A question file in the temporary folder with `n` questions "Frage k", "Richtig k", ...
  std::string writeFile(const std::string& name, int n, const std::string& author = "Autorin",
                        bool maker = false) {
    return writeQuestionFile(folder, name, n, author, maker);
  }

  void load(const std::string& path) {
    openAnswer = path;
    editor->Quizfragenladen1Click();
  }
  // "Speichern unter": through the save dialog, whatever name the set has.
  void saveTo(const std::string& path) {
    saveAnswer = path;
    editor->Speichernunter1Click();
  }
  ratefix::QuestionFileContent reread(const std::string& path) { return rereadQuestionFile(path); }

  static void type(QLineEdit* edit, const char* text) { QTest::keyClicks(edit, QString::fromUtf8(text)); }
  // What the user types into the navigator, replacing its text.
  void typeNumber(const char* digits) {
    editor->SpinEdit1->selectAll();
    QTest::keyClicks(editor->SpinEdit1, digits);
  }
  void leaveNavigator() {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(editor->SpinEdit1, &out);
  }
  void navigate(int v) { editor->SpinEdit1->setValue(v); }

  std::vector<std::string> editTexts() const {
    std::vector<std::string> out;
    for (QLineEdit* e : {editor->Edit1, editor->Edit2, editor->Edit3, editor->Edit4})
      out.push_back(platform::fromQString(e->text()));
    return out;
  }
  bool storeCommandsEnabled() const {
    return editor->LMButton1->isEnabled() && editor->LMButton2->isEnabled() &&
           editor->AlsneueFrageanhngen1->isEnabled() && editor->AktuelleFrageberschreiben1->isEnabled();
  }
  bool storeCommandsDisabled() const {
    return !editor->LMButton1->isEnabled() && !editor->LMButton2->isEnabled() &&
           !editor->AlsneueFrageanhngen1->isEnabled() && !editor->AktuelleFrageberschreiben1->isEnabled();
  }

  platform::MessageRecorder boxes;
  testing_support::TempFolder folder;
  std::unique_ptr<Tformquizedit> editor;
  std::optional<std::string> openAnswer, saveAnswer;
  std::vector<std::string> openFolders;
};
