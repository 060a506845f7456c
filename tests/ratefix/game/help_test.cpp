/*
 * Checks ShowHelp from the lookup of the help library down to the window that shows a topic. A
 * HelpSource names the library, the function to find in it and the help file; each test swaps in
 * its own, so every stage can be made to fail alone and the message for it compared. The remaining
 * tests open a real small help file and follow pictures, links, focus and window order. The help
 * window is shared through helpWindow() and can outlast a single test, which is why the fixture
 * hides it first.
 */
#include "ratefix/game/help.h"

#include <QApplication>
#include <QDialog>
#include <private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface.h>
#include <QTextDocument>
#include <QTimer>

#include "platform/qt/qt_text.h"
#include "platform/qt/shell.h"
#include "ratefix/game/help_window.h"
#include "tests/ratefix/game/windows_fixture.h"

namespace ratefix::testing {
namespace {

// The umlaut is a single Latin-1 byte and the lines end in a bare carriage return; the comparison
// is byte for byte.
const char* kNoLibrary =
    "Die Komponente, die die Anzeige der Html-Hilfe steuert,\r"
    "konnte auf Ihrem System nicht gefunden werden.\r"
    "Verwenden Sie stattdessen die konventionelle Windows-Hilfe f\xFCr dieses Lumo-Software-Programm (*.hlp)";
const char* kNoFunction = "Funktion HtmlHelp() konnte nicht gefunden werden.";

class Help : public WindowTest {
 protected:
  Help() {
    if (THelpWindow* w = helpWindow()) w->hide();
  }
  ~Help() override { setHelpSource(previous); }
  void use(HelpSource s) { previous = setHelpSource(std::move(s)); }
  // There may be no help window yet, so a null pointer counts as not shown.
  bool windowShown() const { return helpWindow() && helpWindow()->isVisible(); }

  HelpSource previous;
};

TEST_F(Help, AMissingLibraryOrFunctionIsReportedAndNoHelpOpens) {
  struct Case {
    const char* library;
    const char* function;
    const char* message;
  };
  // The three ways to miss the function: no such library, a library that exists but has nothing to
  // do with help files, and the right library asked for a wrong name. The last two share one
  // message. The help file does not exist either, yet one box is expected, so the search must stop
  // at the first failure.
  for (Case c : {Case{"libratefix-no-such-help.so", "chm_open", kNoLibrary},
                 Case{"libm.so.6", "chm_open", kNoFunction},
                 Case{"libchm.so.1", "chm_open_missing", kNoFunction}}) {
    boxes.shown.clear();
    use({c.library, c.function, "/nowhere/ratefix.chm"});
    ShowHelp("hauptue");
    ASSERT_EQ(boxes.shown.size(), 1u) << c.library;
    EXPECT_EQ(boxes.shown[0].text, c.message) << c.library;
    EXPECT_EQ(boxes.shown[0].caption, "") << c.library;
    EXPECT_EQ(boxes.shown[0].buttons, platform::MsgButtons::Ok);
    EXPECT_FALSE(windowShown()) << c.library;
  }
}

TEST_F(Help, AMissingHelpFileIsReported) {
  // Library and function are present here, which leaves the file as the only cause. Its name has
  // to appear in the message.
  use({"libchm.so.1", "chm_open", (hives.root() / "fehlt.chm").string()});
  ShowHelp("hauptue");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].text.find("fehlt.chm"), std::string::npos);
  EXPECT_EQ(boxes.shown[0].icon, platform::MsgIcon::Error);
  EXPECT_FALSE(windowShown());
}

TEST_F(Help, AnOpenHelpWindowDoesNotKeepTheProgramRunning) {
  THelpWindow help;
  help.show();
  QWidget mainWindow;
  mainWindow.show();
  bool ended = false;
  QObject::connect(qApp, &QGuiApplication::lastWindowClosed, &mainWindow, [&] { ended = true; });
  // The close is queued because it has to happen inside exec(): only a running event loop can be
  // ended by it. The help window is still visible at that moment and must not count as a last
  // window.
  QTimer::singleShot(0, &mainWindow, [&] { mainWindow.close(); });
  // Turns a hang into a failed check, since exec() then returns 1. With mainWindow as its context
  // the timer dies along with the window and cannot end the event loop of a later test.
  QTimer::singleShot(3000, &mainWindow, [] { QCoreApplication::exit(1); });  // only when it failed
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_TRUE(ended);
}

TEST_F(Help, ATopicOpensWithItsPicturesAndLinksInsideTheHelpFile) {
  use({"libchm.so.1", "chm_open", LMS_HELP_FIXTURE});
  ShowHelp("hauptue");
  // The text is read only when the assertion fails, that is when there is a first box to read.
  ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0].text;
  ASSERT_TRUE(windowShown());
  THelpWindow& w = *helpWindow();
  EXPECT_EQ(w.documentTitle(), "Hauptthema");

  // A relative name, which the window has to look up inside the help file next to the open page.
  QVariant picture = w.loadResource(QTextDocument::ImageResource, QUrl("punkt.xpm"));
  QImage image;
  ASSERT_TRUE(image.loadFromData(picture.toByteArray()));
  EXPECT_EQ(image.size(), QSize(4, 3));
  EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));

  emit w.anchorClicked(QUrl("unterseite/zweite.html"));
  EXPECT_TRUE(w.toPlainText().contains(QString::fromUtf8("Zweite Seite für Übungen"))) << w.toPlainText().toStdString();
  // Relative to the page just opened, one folder down. It reaches the main topic only if following
  // the first link also changed the base for the next one.
  emit w.anchorClicked(QUrl("../hauptue.html"));
  EXPECT_EQ(w.documentTitle(), "Hauptthema");
}

TEST_F(Help, AMissingTopicIsReportedAndWebLinksGoToTheBrowser) {
  use({"libchm.so.1", "chm_open", LMS_HELP_FIXTURE});
  ShowHelp("gibtsnicht");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].text.find("gibtsnicht"), std::string::npos);
  EXPECT_FALSE(windowShown());

  ShowHelp("hauptue");
  ASSERT_TRUE(windowShown());
  QStringList opened;
  platform::ProcessStarter old = platform::setProcessStarter([&](const QString& program, const QStringList& args,
                                                                 const QString&) {
    opened << program << args;
    return true;
  });
  emit helpWindow()->anchorClicked(QUrl("https://www.lumo-software.example/neu"));
  // The old starter returns before the checks, because the replacement writes to a local variable.
  platform::setProcessStarter(old);
  EXPECT_EQ(opened, (QStringList{"xdg-open", "https://www.lumo-software.example/neu"}));
  EXPECT_EQ(helpWindow()->documentTitle(), "Hauptthema");
}

// Counts the keys that reach a window.
struct KeyCounter : QObject {
  int keys = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    keys += e->type() == QEvent::KeyPress;
    // False lets the event go on to the window, so counting does not change what the window does.
    return false;
  }
};

TEST_F(Help, OpenedFromAModalDialogItTakesInputAndStaysInFrontOfIt) {
  use({"libchm.so.1", "chm_open", LMS_HELP_FIXTURE});
  QWidget mainWindow;
  mainWindow.show();
  // Forces ShowHelp to create a new window; only a first showing is centred, and an earlier test
  // may have left one elsewhere.
  delete helpWindow();
  ShowHelp("hauptue");  // open already, on its own, before the dialog
  ASSERT_TRUE(windowShown());
  const QPoint off = helpWindow()->frameGeometry().center() - helpWindow()->screen()->geometry().center();
  EXPECT_LE(off.manhattanLength(), 2) << "first shown in the middle of the screen";
  QDialog dialog(&mainWindow);
  for (int opening = 1; opening <= 2; ++opening) {
    // Both start with the failing value, so a callback that never ran cannot pass for success.
    bool blocked = true, inFront = false;
    int keys = 0;
    // dialog.exec() blocks until the dialog closes, so the help has to be opened from a timer that
    // fires in the dialog's own event loop. Opening the dialog twice shows that the help window
    // can be attached to it again after a first closing.
    QTimer::singleShot(0, &dialog, [&] {
      ShowHelp("hauptue");
      ASSERT_TRUE(windowShown());
      QWindow* help = helpWindow()->windowHandle();
      blocked = QGuiApplicationPrivate::instance()->isWindowBlocked(help);
      inFront = help->transientParent() == dialog.windowHandle();
      KeyCounter counter;
      helpWindow()->installEventFilter(&counter);
      // Synchronous delivery handles the key before the call returns, so the counter is complete
      // when the filter is removed.
      QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
          help, QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
      helpWindow()->removeEventFilter(&counter);
      keys = counter.keys;
      dialog.reject();
    });
    dialog.exec();
    EXPECT_FALSE(blocked) << opening;
    EXPECT_TRUE(inFront) << opening;
    EXPECT_EQ(keys, 1) << opening << ": a key pressed in the help window reaches it";
    EXPECT_TRUE(windowShown()) << "closing the dialog leaves the help open";
  }
  // Opened from the main window again, it no longer belongs to a dialog.
  ShowHelp("hauptue");
  EXPECT_EQ(helpWindow()->parentWidget(), nullptr);
  EXPECT_TRUE(windowShown());
}

}  // namespace
}  // namespace ratefix::testing
