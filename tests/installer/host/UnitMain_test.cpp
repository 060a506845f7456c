/*
 * Drives the installer's main window and the uninstaller through their public entry points and
 * judges them by the message boxes, files and return codes they leave. Most tests build an
 * InstallerRun, whose start() writes a package from script text and calls FormCreate, while run()
 * also calls Timer1Timer so main executes without the delay. Message boxes are answered by the
 * recorder and do not wait for a user. Real modal windows do block, so a test that meets one
 * queues its user action before opening it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QLabel>
#include <QTimer>

#include "installer/host/UnitMain.h"
#include "installer/host/bevel_panel.h"
#include "installer/host/builtin_table.h"
#include "installer/host/uninstall_window.h"
#include "platform/core/files.h"
#include "tests/installer/host/installer_fixture.h"
#include "tests/support/file_bytes.h"

using installer_test::InstallerRun;
using testing_support::putFile;
namespace fs = std::filesystem;

namespace {

TEST(InstallerStartup, PackageIsNamedAfterTheProgramUpToItsFirstDot) {
  const struct {
    const char* program;
    const char* package;
  } cases[] = {
      {"/opt/x/setup.exe", "/opt/x/setup.lmsp"},
      {"/opt/x/my.setup.exe", "/opt/x/my.lmsp"},
      {"/opt/x/installer", "/opt/x/installer.lmsp"},
      {"/opt/x/.hidden", "/opt/x/.lmsp"},
  };
  for (const auto& c : cases) EXPECT_EQ(packagePathFor(c.program), fs::path(c.package)) << c.program;
}

TEST(InstallerStartup, ScriptTextEndsAtZeroCharacter) {
  // The explicit length is needed because a string built from the bare literal would stop at the
  // zero. Nine bytes cover the eight characters and the literal's closing zero; c and d lie behind
  // the first zero and must not appear.
  EXPECT_EQ(scriptLines(std::string("a\r\nb\0c\nd", 9)), (std::vector<std::string>{"a", "b"}));
  // A lone carriage return and a lone line feed each end a line, just as the pair does above.
  EXPECT_EQ(scriptLines("a\rb\nc"), (std::vector<std::string>{"a", "b", "c"}));
}

// The installer carries the function of every built-in, the window ones included.
TEST(InstallerStartup, HasEveryBuiltin) { EXPECT_TRUE(installer::hasEveryBuiltin()); }

TEST(InstallerStartup, MissingPackageIsCritical) {
  InstallerRun r;
  EXPECT_FALSE(r.form.FormCreate(r.dir / "setup.exe"));
  ASSERT_EQ(r.boxes.shown.size(), 1u);
  EXPECT_EQ(r.boxes.shown[0].text, "Install Script " + platform::systemPath(r.dir / "setup.lmsp") + " nicht gefunden.");
  EXPECT_EQ(r.boxes.shown[0].caption, "Kritischer Fehler");
  EXPECT_EQ(r.boxes.shown[0].icon, platform::MsgIcon::Error);
  EXPECT_FALSE(r.form.Timer1.isActive());
}

// Every failure before the run ends the program without running anything: the last box says why.
TEST(InstallerStartup, FailuresBeforeTheRun) {
  // A null lastText marks the row whose box text and caption are not compared; its count and icon
  // still are. In the nirgends row, for example, the first box names the function and the second
  // is the summary, hence 2.
  const struct {
    const char* script;
    const char* lastText;
    const char* lastCaption;
    size_t boxes;  // with the parser's or pre-check's own message
  } cases[] = {
      {"void main( { }", "Parsing failed", "Fatal Error", 2},
      {"void main() { nirgends(); }", "PreCheck failed", "Fatal Error", 2},
      {"void start() { }", "Das Skript hat keine Funktion main.", "Fatal Error", 1},
      {"void main() { messageBox(#x); }", nullptr, nullptr, 1},  // the scanner's conversion error
  };
  for (const auto& c : cases) {
    InstallerRun r;
    EXPECT_FALSE(r.start(c.script)) << c.script;
    // Has to be an ASSERT: back() below is undefined on an empty list.
    ASSERT_EQ(r.boxes.shown.size(), c.boxes) << c.script << ::testing::PrintToString(r.boxes.texts());
    const auto& last = r.boxes.shown.back();
    if (c.lastText) {
      EXPECT_EQ(last.text, c.lastText);
      EXPECT_EQ(last.caption, c.lastCaption);
    }
    EXPECT_EQ(last.icon, platform::MsgIcon::Error) << c.script;
    EXPECT_FALSE(r.form.Timer1.isActive()) << c.script;
  }
}

TEST(InstallerStartup, PreCheckNamesTheMissingFunction) {
  InstallerRun r;
  // The unknown call sits in a function that main does not reach, so the pre-check must look at
  // every function body, not just at what would run.
  EXPECT_FALSE(r.start("void main() { } void never() { nirgends(); }"));
  ASSERT_FALSE(r.boxes.shown.empty());
  EXPECT_EQ(r.boxes.shown[0].text, "Funktion nirgends nicht gefunden!");
}

TEST(InstallerStartup, DamagedPackageNeverRuns) {
  // A package with a digest: one changed byte of an embedded file is found before the script runs.
  std::string sealed = packageBytes(setupPackage("void main() { messageBox(\"lief\"); }", {{"a", "Inhalt"}}));
  appendDigest(sealed);
  std::string changed = sealed;
  changed[changed.find("Inhalt")] = 'i';
  for (const std::string& bytes : {std::string("no package at all"), changed}) {
    InstallerRun r;
    putFile(r.dir / "setup.lmsp", bytes);
    EXPECT_FALSE(r.form.FormCreate(r.dir / "setup.exe"));
    ASSERT_EQ(r.boxes.shown.size(), 1u);
    EXPECT_EQ(r.boxes.shown[0].caption, "Kritischer Fehler");
    // Searching backwards from position 0 is a prefix test, so the wording after it stays free.
    // The literal is split after \xE4 because the d that follows is a hex digit and would be read
    // as part of the escape.
    EXPECT_EQ(r.boxes.shown[0].text.rfind("Das Installationspaket \"" + platform::systemPath(r.dir / "setup.lmsp") +
                                              "\" ist besch\xE4" "digt",
                                          0),
              0u)
        << r.boxes.shown[0].text;
    EXPECT_FALSE(r.form.Timer1.isActive());
  }
}

TEST(InstallerStartup, PackageWithoutScriptHasNoMain) {
  InstallerRun r;
  // An empty node is still a readable package, so the failure comes later than for a damaged one
  // and carries the other caption.
  writePackageFile(r.dir / "setup.lmsp", PackageNode{});
  EXPECT_FALSE(r.form.FormCreate(r.dir / "setup.exe"));
  ASSERT_FALSE(r.boxes.shown.empty());
  EXPECT_EQ(r.boxes.shown.back().caption, "Fatal Error");
}

TEST(InstallerStartup, TheNoticeWindow) {
  InstallerRun r;
  EXPECT_EQ(r.form.size(), QSize(314, 113));
  EXPECT_TRUE(r.form.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(r.form.Panel1->Caption(), "Installation wird vorbereitet...");
  EXPECT_EQ(r.form.Label1->text(), "Lumo-Installer 3.0");
  EXPECT_EQ(r.form.Label1->geometry(), QRect(105, 88, 104, 13));
  EXPECT_EQ(r.form.LMOrdnerDialog1.Title, "Zielordner w\xE4hlen");
  EXPECT_TRUE(r.form.LMOrdnerDialog1.AllowNewDir);
}

// Started without a window system: one line on standard error and exit code 1, never an abort.
TEST(InstallerProgram, WithoutADisplayOneLineAndExitOne) {
  for (const char* display : {"", ":97"}) {  // none at all, and one nobody serves
    SCOPED_TRACE(display);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited QT_QPA_PLATFORM such as offscreen would let the program start without a
    // display, so the test must clear it along with both display variables.
    for (const char* v : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) env.remove(v);
    if (*display) env.insert("DISPLAY", display);
    p.setProcessEnvironment(env);
    p.start(LMS_INSTALLER_PROGRAM, {});
    ASSERT_TRUE(p.waitForFinished(30000));
    // An abort would be reported as CrashExit, so this is what tells an orderly exit from a crash.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.startsWith("Kein Bildschirm: ")) << err.toStdString();
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
  }
}

TEST(InstallerRun, TimerRunsMainOnceAndEndsTheProgram) {
  InstallerRun r;
  // The global n starts at 0, so a second run of main in the same interpreter would add a box
  // saying "Lauf 2".
  ASSERT_TRUE(r.start("int n; void main() { n += 1; messageBox(\"Lauf \" + inttostr(n)); }"));
  EXPECT_TRUE(r.form.Timer1.isActive());
  EXPECT_EQ(r.form.Timer1.interval(), 600);
  r.form.show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return r.ended; }, 10000));
  EXPECT_FALSE(r.form.Timer1.isActive());
  EXPECT_FALSE(r.form.isVisible());
  EXPECT_EQ(r.boxes.texts(), std::vector<std::string>{"Lauf 1"});
}

TEST(InstallerRun, ScriptFunctionHidesBuiltinOfTheSameName) {
  InstallerRun r;
  r.run("void messageBox(string s) { askYesNo(\"eigene \" + s); } void main() { messageBox(\"x\"); }");
  ASSERT_EQ(r.boxes.shown.size(), 1u);
  EXPECT_EQ(r.boxes.shown[0].text, "eigene x");
  EXPECT_EQ(r.boxes.shown[0].caption, "Frage");
}

TEST(InstallerRun, RunTimeErrorIsReportedAndTheProgramEnds) {
  InstallerRun r;
  // showModal needs a window but is given a label, so the conversion fails there. The single
  // recorded box proves that the statement after it was not reached.
  r.run("void main() { createLabel(\"l\", 0, 0, 10, 10, \"\", \"\"); showModal(\"l\"); messageBox(\"nie\"); }");
  ASSERT_EQ(r.boxes.shown.size(), 1u);
  EXPECT_EQ(r.boxes.shown[0].text, "Ung\xFCltige Typumwandlung");
  EXPECT_EQ(r.boxes.shown[0].icon, platform::MsgIcon::Error);
  EXPECT_EQ(r.form.CInterpreterEx1.ControlCount(), 0);  // the script's objects are gone
}

}  // namespace

TEST(InstallerRun, FolderDialogBuiltinShowsTheChooser) {
  fs::path saved = fs::current_path();
  for (const char* answer : {"Okay", "Abbruch"}) {
    InstallerRun r;
    r.form.LMOrdnerDialog1.InitialDir = platform::systemPath(r.dir);
    // Queued before the run because showFolderDialog blocks inside its own event loop, and that
    // loop is what fires the timer.
    QTimer::singleShot(0, [answer] {
      QWidget* chooser = QApplication::activeModalWidget();
      ASSERT_TRUE(chooser);
      EXPECT_EQ(chooser->windowTitle().toStdString(), "Zielordner w\xC3\xA4hlen");
      chooser->findChild<QPushButton*>(answer)->click();
    });
    r.run("void main() { messageBox(\"[\" + showFolderDialog() + \"]\"); }");
    // Okay returns the chosen folder with a trailing slash, while cancelling returns an empty
    // string, seen as "[]".
    std::string expected = std::string(answer) == "Okay" ? "[" + platform::systemPath(r.dir) + "/]" : "[]";
    EXPECT_EQ(r.boxes.texts(), std::vector<std::string>{expected}) << answer;
  }
  fs::current_path(saved);
}

// A run that fails after installing says what is left and removes it when the user wants.
TEST(InstallerRun, AfterAFailureWhatIsLeftIsSaidAndRemovedOnRequest) {
  for (bool remove : {true, false}) {
    SCOPED_TRACE(remove);
    InstallerRun r;
    r.boxes.answerYes = remove;
    const std::string ziel = platform::systemPath(r.dir / "ziel") + "/neu/";
    // Only one file is packed and the index starts at 1, so the first call installs a and the
    // second fails with a already on disk.
    r.run("void main() { installFile(\"xml.binfiles.file[1].bin\", \"" + ziel + "a\");"
          " installFile(\"xml.binfiles.file[2].bin\", \"" + ziel + "b\"); }",
          {{"a", "eins"}});
    ASSERT_EQ(r.boxes.shown.size(), 2u) << ::testing::PrintToString(r.boxes.texts());
    EXPECT_NE(r.boxes.shown[0].text.find("xml.binfiles.file[2].bin"), std::string::npos);  // the error itself
    const auto& question = r.boxes.shown[1];
    EXPECT_EQ(question.caption, "Installation abgebrochen");
    EXPECT_EQ(question.buttons, platform::MsgButtons::YesNo);
    EXPECT_NE(question.text.find(ziel + "a"), std::string::npos) << question.text;
    EXPECT_NE(question.text.find(ziel), std::string::npos);
    EXPECT_EQ(fs::exists(r.dir / "ziel/neu/a"), !remove);
    // Neither ziel nor neu existed before, so removal has to take both folders, while the package
    // beside them stays.
    EXPECT_EQ(fs::exists(r.dir / "ziel"), !remove);  // made by the run too
    EXPECT_TRUE(fs::exists(r.dir / "setup.lmsp"));
  }
}

// The uninstaller refuses a record it cannot trust and removes nothing when cancelled.
TEST(Uninstall, RefusesUnclearRecordsAndCancelRemovesNothing) {
  InstallerRun r;
  putFile(r.dir / "datei", "x");
  const std::string file = platform::systemPath(r.dir / "datei");
  const std::string head = "// Informationen zur Deinstallation\r\n// Automatisch erzeugt von Lumo-Setup 2.0\r\n\r\n";
  // One relative path is enough to refuse the whole record: the valid absolute entry ahead of it
  // must not be removed either.
  putFile(r.dir / "unklar.dat", head + "[dateien]\r\n" + file + "\r\n../datei\r\n");
  EXPECT_EQ(runUninstall(platform::systemPath(r.dir / "unklar.dat")), 1);
  ASSERT_EQ(r.boxes.shown.size(), 1u);
  EXPECT_NE(r.boxes.shown[0].text.find("nicht eindeutig"), std::string::npos);
  EXPECT_TRUE(fs::exists(r.dir / "datei"));

  putFile(r.dir / "gut.dat", head + "[dateien]\r\n" + file + "\r\n");
  QTimer::singleShot(0, [] {
    auto* window = dynamic_cast<TUninstallWindow*>(QApplication::activeModalWidget());
    ASSERT_TRUE(window);
    QTest::keyClick(window, Qt::Key_Escape);
  });
  EXPECT_EQ(runUninstall(platform::systemPath(r.dir / "gut.dat")), 0);
  EXPECT_TRUE(fs::exists(r.dir / "datei"));
  // Still the one box from the refused record: cancelling returns 0 and adds no message.
  EXPECT_EQ(r.boxes.shown.size(), 1u);
}
