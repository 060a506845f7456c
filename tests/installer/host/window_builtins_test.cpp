/*
 * Runs small installer scripts through an InstallerRun and checks the Qt widgets, message boxes
 * and interpreter entries they leave behind. A messageBox("probe") in a script calls boxes.probe
 * while the script's windows still exist, and that box is not recorded; the other boxes collect in
 * boxes.shown and are compared after the run. Tests with a modal window queue a zero-delay timer
 * instead, which fires inside the loop that showModal starts. Both hooks have to be set before
 * run(), because run() executes the script to its end.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <map>

#include "components/Hyperlink.h"
#include "installer/host/bevel_panel.h"
#include "installer/host/window_builtins.h"
#include "platform/core/files.h"
#include "tests/installer/host/installer_fixture.h"

using installer::TScriptForm;
using installer_test::InstallerRun;

namespace {

// A window "f" with a panel "p" filling most of it; `body` adds to it before the probe box.
std::string windowScript(const std::string& globals, const std::string& body, const std::string& after = "") {
  // The body runs after "f" and "p" exist, so it can name either as a parent, and before
  // showUnmodal, so the controls it makes become visible together with the window. Globals go in
  // front of main because script arrays and handlers are declared outside it.
  return globals +
         " void main() { createForm(\"f\", 10, 20, 300, 200, \"Setup\");"
         " createPanel(\"p\", 5, 5, 200, 150, \"f\", \"Panel\"); " +
         body + " showUnmodal(\"f\"); messageBox(\"probe\"); " + after + " }";
}

// One script builds the common kinds of control, and the probe compares each with the arguments it
// was made from. Names connect the two sides: the name in a create call is the one r.widget looks
// up.
TEST(WindowBuiltins, ScriptBuildsAWindowWithControls) {
  InstallerRun r;
  // Set inside the probe and checked after the run. Without it a script that ended early would
  // skip the expectations in the lambda unnoticed.
  bool probed = false;
  r.boxes.probe = [&] {
    probed = true;
    auto* form = r.widget<TScriptForm>("f");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Setup");
    EXPECT_EQ(form->size(), QSize(300, 200));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    auto* panel = r.widget<TBevelPanel>("p");
    EXPECT_EQ(panel->parentWidget(), form);
    EXPECT_EQ(panel->Caption(), "Panel");
    auto* label = r.widget<QLabel>("l");
    EXPECT_EQ(label->parentWidget(), panel);
    EXPECT_EQ(label->geometry(), QRect(1, 2, 150, 30));
    EXPECT_TRUE(label->isVisible());
    // The script text holds a backslash followed by an n, and createLabel turns the pair into a
    // line break. setCaption does not, as LabelPanelAndPictureSettings shows.
    EXPECT_EQ(label->text(), "zwei\nZeilen");
    auto* button = r.widget<QPushButton>("b");
    EXPECT_EQ(button->text(), "Weiter");
    // In a QDialog an auto-default push button can answer Enter without having been named the
    // default. Here only setDefaultButton may decide that, so the flag has to be off.
    EXPECT_FALSE(button->autoDefault());
    // The handler name is kept in the interpreter's control table, not in the widget: FindControl
    // gives the entry's index and Control the entry itself.
    EXPECT_EQ(r.form.CInterpreterEx1.Control(r.form.CInterpreterEx1.FindControl("b")).handler, "weiter");
    EXPECT_EQ(r.widget<QLineEdit>("pw")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(r.widget<QLineEdit>("e")->echoMode(), QLineEdit::Normal);
    // Each print adds one line, and no empty line remains after the last.
    EXPECT_EQ(r.widget<QPlainTextEdit>("t")->toPlainText(), "erste\nzweite");
    auto* bar = r.widget<QProgressBar>("bar");
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 40);
    auto* link = r.widget<THyperLink>("link");
    EXPECT_EQ(link->URL(), "https://example.org/");
    EXPECT_EQ(link->Caption(), "Web");
    // setListBoxArray appends instead of replacing: two items in each of two calls make four rows.
    EXPECT_EQ(r.widget<QListWidget>("lb")->count(), 4);  // the array twice
    // a control whose parent names nothing belongs nowhere and is never seen
    auto* orphan = r.widget<QCheckBox>("orphan");
    EXPECT_EQ(orphan->parentWidget(), nullptr);
    EXPECT_FALSE(orphan->isVisible());
  };
  r.run(windowScript(
      "string items[];",
      "createLabel(\"l\", 1, 2, 150, 30, \"p\", \"zwei\\nZeilen\");"
      "createButton(\"b\", 10, 160, 75, 25, \"f\", \"Weiter\", \"weiter\");"
      "createTextedit(\"pw\", true, 100, 160, 80, 21, \"f\", \"\");"
      "createTextedit(\"e\", false, 100, 180, 80, 21, \"f\", \"\");"
      "createTextfield(\"t\", 210, 5, 80, 60, \"f\"); print(\"t\", \"erste\"); print(\"t\", \"zweite\");"
      "createProgressBar(\"bar\", 210, 70, 80, 16, \"f\"); setProgress(\"bar\", 40);"
      "createHyperLink(\"link\", 210, 90, 80, 16, \"f\", \"Web\", \"https://example.org/\");"
      "createListBox(\"lb\", 210, 110, 80, 50, \"f\");"
      "setArraySize(\"items\", 2); items[1] = \"A\"; items[2] = \"B\";"
      "setListBoxArray(\"lb\", items); setListBoxArray(\"lb\", items);"
      "createCheckbox(\"orphan\", 0, 0, 50, 20, \"niemand\", \"x\", \"\");"));
  EXPECT_TRUE(probed);
  // A script error would be reported in a box of its own, so an empty list also proves that none
  // of the create calls failed.
  EXPECT_TRUE(r.boxes.shown.empty()) << ::testing::PrintToString(r.boxes.texts());
}

// Reading and changing controls: every result goes into one message the test compares.
TEST(WindowBuiltins, ReadingAndChangingControls) {
  // Each body runs with a string s, a form "f" and a panel "p" at hand, and what it leaves in s is
  // the result. A push button cannot be checked, so the first case yields "nein". The radio
  // buttons exclude each other because they share the parent "p"; unchecking r2 must then leave
  // neither checked, although Qt by itself refuses to uncheck the checked button of an exclusive
  // group. getCaption on a label gives an empty text, and on an edit the text with its backslash
  // unchanged. Unknown names read as empty or unchecked and raise no error.
  const struct {
    const char* body;
    const char* expected;
  } cases[] = {
      {"createButton(\"b\", 0, 0, 9, 9, \"p\", \"B\", \"\"); setChecked(\"b\", true);"
       "if (isChecked(\"b\")) { s = \"ja\"; } else { s = \"nein\"; }", "nein"},
      {"createCheckbox(\"c\", 0, 0, 9, 9, \"p\", \"C\", \"\"); setChecked(\"c\", true);"
       "if (isChecked(\"c\")) { s = \"ja\"; } setChecked(\"c\", false); if (!isChecked(\"c\")) { s += \"nein\"; }",
       "janein"},
      {"createRadiobutton(\"r1\", 0, 0, 9, 9, \"p\", \"1\", \"\"); createRadiobutton(\"r2\", 0, 9, 9, 9, \"p\", \"2\", \"\");"
       "setChecked(\"r1\", true); setChecked(\"r2\", true); if (!isChecked(\"r1\")) { s = \"gruppe\"; }"
       "setChecked(\"r2\", false); if (!isChecked(\"r2\")) { s += \"leer\"; }", "gruppeleer"},
      {"createLabel(\"l\", 0, 0, 9, 9, \"p\", \"L\"); s = \"[\" + getCaption(\"l\") + \"]\";", "[]"},
      {"createTextedit(\"e\", false, 0, 0, 9, 9, \"p\", \"\"); setCaption(\"e\", \"a\\nb\"); s = getCaption(\"e\");",
       "a\\nb"},
      {"s = \"[\" + getCaption(\"fehlt\") + \"]\"; if (!isChecked(\"fehlt\")) { s += \"aus\"; }"
       "setCaption(\"fehlt\", \"x\"); freeObject(\"fehlt\"); setClickHandler(\"fehlt\", \"h\");", "[]aus"},
      // two objects of one name: the first is reached; after freeing it, the second
      {"createTextedit(\"e\", false, 0, 0, 9, 9, \"p\", \"\"); createTextedit(\"e\", false, 0, 0, 9, 9, \"p\", \"\");"
       "setCaption(\"e\", \"eins\"); freeObject(\"e\"); s = \"[\" + getCaption(\"e\") + \"]\";"
       "setCaption(\"e\", \"zwei\"); s += getCaption(\"e\");", "[]zwei"},
      // freeing in the middle keeps the later names reachable
      {"createTextedit(\"a\", false, 0, 0, 9, 9, \"p\", \"\"); createTextedit(\"b\", false, 0, 0, 9, 9, \"p\", \"\");"
       "createTextedit(\"c\", false, 0, 0, 9, 9, \"p\", \"\"); setCaption(\"c\", \"C\"); freeObject(\"b\");"
       "s = getCaption(\"c\") + getCaption(\"b\");", "C"},
      // a window freed takes its controls along; their names then reach nothing
      {"createForm(\"g\", 0, 0, 50, 50, \"\"); createTextedit(\"ge\", false, 0, 0, 9, 9, \"g\", \"\");"
       "setCaption(\"ge\", \"x\"); freeObject(\"g\"); setCaption(\"ge\", \"y\"); s = \"[\" + getCaption(\"ge\") + \"]\";"
       "freeObject(\"ge\");", "[]"},
      {"createListBox(\"lb\", 0, 0, 9, 9, \"p\"); s = \"[\" + getListBoxCurrentItem(\"b\") + \"]\";", "[]"},
  };
  for (const auto& c : cases) {
    // A fresh run for each case keeps the control names of one body from being found by the next.
    InstallerRun r;
    r.run(std::string("void main() { string s; createForm(\"f\", 0, 0, 300, 200, \"\");"
                      " createPanel(\"p\", 0, 0, 200, 150, \"f\", \"\"); ") +
          c.body + " messageBox(s); }");
    // Comparing the whole list also catches an additional error box, not only a wrong text in the
    // expected one.
    EXPECT_EQ(r.boxes.texts(), std::vector<std::string>{c.expected}) << c.body;
  }
}

TEST(WindowBuiltins, LabelPanelAndPictureSettings) {
  // The picture is 7 by 5 while the labels are 20 by 20, so the size seen later tells whether the
  // picture arrived unscaled. It is saved as BMP into memory and packed under the id "logo".
  QImage picture(7, 5, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QByteArray bmp;
  QBuffer buffer(&bmp);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(picture.save(&buffer, "BMP"));

  InstallerRun r;
  bool probed = false;
  r.boxes.probe = [&] {
    probed = true;
    auto* label = r.widget<QLabel>("l");
    EXPECT_EQ(label->text(), "x\\ny");  // given later, the backslash stays
    // The script's second setFontStyle passes "normal", which leaves the bold set by "Bold" in
    // place.
    EXPECT_TRUE(label->font().bold());  // "bold" in small letters changed nothing
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(1, 2, 3));
    auto* panel = r.widget<TBevelPanel>("p");
    // The panel was made at 5, 5 with 200 by 150. Alignment 4 stretches it over the whole form,
    // and the following 6 neither undoes that nor raises an error.
    EXPECT_EQ(panel->geometry(), QRect(QPoint(0, 0), r.widget<QWidget>("f")->size()));  // 6 left it filling
    // setPanelBorders with true ends with both bevels at bvNone.
    EXPECT_EQ(panel->BevelOuter(), TBevelCut::bvNone);
    EXPECT_EQ(panel->BevelInner(), TBevelCut::bvNone);
    EXPECT_EQ(panel->Color(), QColor(255, 0, 0));
    auto* image = r.widget<QLabel>("img");
    ASSERT_FALSE(image->pixmap().isNull());
    // "logo" is the second entry of the package, after "readme", so the picture must have been
    // found by its id and not by its position.
    EXPECT_EQ(image->pixmap().size(), QSize(7, 5));
    // Ids are compared with case: "Logo" does not match "logo". The miss leaves the label without
    // a picture and the script goes on.
    EXPECT_TRUE(r.widget<QLabel>("none")->pixmap().isNull());
    EXPECT_FALSE(r.widget<QPushButton>("b")->isEnabled());
  };
  r.run(windowScript("",
                     "createLabel(\"l\", 0, 0, 50, 20, \"p\", \"L\"); setCaption(\"l\", \"x\\ny\");"
                     "setFontStyle(\"l\", \"Bold\"); setFontStyle(\"l\", \"normal\"); setWordWrap(\"l\", true);"
                     "setColor(\"l\", rgb(1, 2, 3));"
                     "setAlign(\"p\", 4); setAlign(\"p\", 6); setPanelBorders(\"p\", true); setColor(\"p\", rgb(255, 0, 0));"
                     "createImage(\"img\", 0, 30, 20, 20, \"p\"); setPictureFromXML(\"img\", \"logo\");"
                     "createImage(\"none\", 0, 60, 20, 20, \"p\"); setPictureFromXML(\"none\", \"Logo\");"
                     "createButton(\"b\", 0, 90, 20, 20, \"p\", \"B\", \"\"); setEnabled(\"b\", false);"),
        {{"readme", "text"}, {"logo", bmp.toStdString()}});
  EXPECT_TRUE(probed);
  EXPECT_TRUE(r.boxes.shown.empty()) << ::testing::PrintToString(r.boxes.texts());
}

// Framework errors end the built-in and the run; the report shows the error's text.
TEST(WindowBuiltins, FrameworkErrors) {
  // The cases in order: showModal on a window already visible, asking for the current item of a
  // list without one, print and setListBoxArray on a label, a panel that names itself as its
  // parent, and a picture file that cannot be read. For the panel to get its own error, its name
  // must already be known when the parent is looked up; an unknown parent would merely give an
  // orphan.
  const struct {
    const char* body;
    // An empty text means that some error is expected but its wording is not checked.
    std::string error;
  } cases[] = {
      {"createForm(\"f\", 0, 0, 50, 50, \"\"); showUnmodal(\"f\"); showModal(\"f\");", installer::kVisibleWindowModal},
      {"createListBox(\"lb\", 0, 0, 9, 9, \"\"); getListBoxCurrentItem(\"lb\");", installer::kListIndexError},
      {"createLabel(\"l\", 0, 0, 9, 9, \"\", \"\"); print(\"l\", \"x\");", installer::kInvalidCast},
      {"createLabel(\"l\", 0, 0, 9, 9, \"\", \"\"); setListBoxArray(\"l\", \"x\");", installer::kInvalidCast},
      {"createPanel(\"p\", 0, 0, 9, 9, \"p\", \"\");", installer::kOwnParent},
      {"createImage(\"i\", 0, 0, 9, 9, \"\"); setImage(\"i\", \"/nicht/da.bmp\");", ""},
  };
  for (const auto& c : cases) {
    InstallerRun r;
    r.run(std::string("void main() { ") + c.body + " messageBox(\"nie\"); }");
    // Exactly one box: had the script gone on after the error, "nie" would be the second. The
    // assertion has to stop the test here because shown[0] is read next.
    ASSERT_EQ(r.boxes.shown.size(), 1u) << c.body << ::testing::PrintToString(r.boxes.texts());
    EXPECT_EQ(r.boxes.shown[0].icon, platform::MsgIcon::Error) << c.body;
    if (!c.error.empty()) {
      EXPECT_EQ(r.boxes.shown[0].text, c.error) << c.body;
    }
  }
}

// Windowed controls hold controls; labels, pictures and hyperlinks cannot.
TEST(WindowBuiltins, ParentKinds) {
  // Each case creates a control "x", then a button "child" that names "x" as its parent. A kind
  // that can hold controls lets the script reach the probe; the others end it inside the second
  // create call.
  const struct {
    const char* create;
    bool holds;
  } cases[] = {
      {"createForm(\"x\", 0, 0, 90, 90, \"\");", true},
      {"createPanel(\"x\", 0, 0, 90, 90, \"f\", \"\");", true},
      {"createButton(\"x\", 0, 0, 90, 90, \"f\", \"\", \"\");", true},
      {"createCheckbox(\"x\", 0, 0, 90, 90, \"f\", \"\", \"\");", true},
      {"createRadiobutton(\"x\", 0, 0, 90, 90, \"f\", \"\", \"\");", true},
      {"createTextedit(\"x\", false, 0, 0, 90, 90, \"f\", \"\");", true},
      {"createTextfield(\"x\", 0, 0, 90, 90, \"f\");", true},
      {"createListBox(\"x\", 0, 0, 90, 90, \"f\");", true},
      {"createProgressBar(\"x\", 0, 0, 90, 90, \"f\");", true},
      {"createLabel(\"x\", 0, 0, 90, 90, \"f\", \"\");", false},
      {"createImage(\"x\", 0, 0, 90, 90, \"f\");", false},
      {"createHyperLink(\"x\", 0, 0, 90, 90, \"f\", \"\", \"\");", false},
  };
  for (const auto& c : cases) {
    InstallerRun r;
    bool probed = false;
    r.boxes.probe = [&] {
      probed = true;
      auto* child = r.widget<QWidget>("child");
      ASSERT_TRUE(child);
      // The parent must be the widget of "x" itself, and the child's position counts from that
      // widget's corner, not from the form's.
      EXPECT_EQ(child->parentWidget(), r.widget<QWidget>("x")) << c.create;
      EXPECT_EQ(child->geometry(), QRect(3, 4, 20, 10)) << c.create;
    };
    r.run(std::string("void main() { createForm(\"f\", 0, 0, 100, 100, \"\"); ") + c.create +
          " createButton(\"child\", 3, 4, 20, 10, \"x\", \"\", \"\"); messageBox(\"probe\"); }");
    // For a kind that cannot hold controls the probe must stay uncalled, which shows that the
    // error ended the script before its messageBox.
    EXPECT_EQ(probed, c.holds) << c.create;
    if (c.holds)
      EXPECT_TRUE(r.boxes.shown.empty()) << c.create << ::testing::PrintToString(r.boxes.texts());
    else
      EXPECT_EQ(r.boxes.texts(), std::vector<std::string>{installer::kInvalidCast}) << c.create;
  }
}

// The loop joins 30 times 10 characters into a text of 300, of which both setClickHandler and
// setDoubleClickHandler keep 255. The text is shortened silently; neither call ends the run.
TEST(WindowBuiltins, HandlerTextsAreCutAt255) {
  InstallerRun r;
  r.boxes.probe = [&] {
    auto& interp = r.form.CInterpreterEx1;
    EXPECT_EQ(interp.Control(interp.FindControl("b")).handler.size(), 255u);
    EXPECT_EQ(interp.Control(interp.FindControl("lb")).handler.size(), 255u);
  };
  r.run("void main() { string s; int i; for (i = 0; i < 30; i++) { s += \"0123456789\"; }"
        " createButton(\"b\", 0, 0, 9, 9, \"\", \"\", \"\"); setClickHandler(\"b\", s);"
        " createListBox(\"lb\", 0, 0, 9, 9, \"\"); setDoubleClickHandler(\"lb\", s); messageBox(\"probe\"); }");
  EXPECT_TRUE(r.boxes.shown.empty()) << ::testing::PrintToString(r.boxes.texts());
}

// Creates edits with the distinct names e0 to e1000 and no window, so that nothing else takes up
// entries. One of the 1001 calls must find the table full and end the script before "nie".
TEST(WindowBuiltins, FullControlTableEndsTheRun) {
  InstallerRun r;
  r.run("void main() { int i; for (i = 0; i < 1001; i++) { createTextedit(\"e\" + inttostr(i), false, 0, 0, 9, 9,"
        " \"\", \"\"); } messageBox(\"nie\"); }");
  EXPECT_EQ(r.boxes.texts(), std::vector<std::string>{installer::kTooManyControls});
}

// Built-ins without a kind test leave unknown names alone.
TEST(WindowBuiltins, UnknownNamesTouchNothing) {
  InstallerRun r;
  // The name is checked before the other arguments are used: setImage gets the same unreadable
  // path that ends the run in FrameworkErrors, but with no control "x" the file does not matter.
  // Likewise print and setListBoxArray raise no cast error here.
  r.run("void main() { showModal(\"x\"); showUnmodal(\"x\"); closeForm(\"x\"); centerForm(\"x\"); repaint(\"x\");"
        " setListBoxArray(\"x\", \"\"); setImage(\"x\", \"/nicht/da.bmp\"); print(\"x\", \"y\"); messageBox(\"ok\"); }");
  EXPECT_EQ(r.boxes.texts(), std::vector<std::string>{"ok"});
}

// A script that shows a window modally and waits for the user; handlers log what reaches them.
const char* kModalScript =
    "string log;"
    "void clicked(string n) { log += n + \";\"; }"
    "void changed(string n) { log += n + \"=\" + getCaption(n) + \";\"; }"
    "void other(string n) { log += \"other;\"; }"
    "void done(string n) { log += \"done;\"; closeForm(\"f\"); }"
    "void broken(string n) { showModal(\"f\"); }"
    "void main() { createForm(\"f\", 0, 0, 300, 200, \"W\");"
    " createRadiobutton(\"r1\", 0, 0, 50, 20, \"f\", \"1\", \"clicked\");"
    " createRadiobutton(\"r2\", 0, 20, 50, 20, \"f\", \"2\", \"clicked\");"
    " createCheckbox(\"c\", 0, 40, 50, 20, \"f\", \"c\", \"clicked\");"
    " createButton(\"none\", 0, 60, 50, 20, \"f\", \"n\", \"\");"
    " createButton(\"unknown\", 0, 80, 50, 20, \"f\", \"u\", \"gibtsnicht\");"
    " createButton(\"bad\", 0, 100, 50, 20, \"f\", \"b\", \"broken\");"
    " createButton(\"ok\", 0, 120, 50, 20, \"f\", \"OK\", \"done\");"
    " createTextedit(\"e\", false, 100, 0, 80, 20, \"f\", \"changed\");"
    " createListBox(\"lb\", 100, 30, 80, 60, \"f\");"
    " showModal(\"f\"); messageBox(log); }";

// The log is built by script handlers while main is still waiting in showModal, so its order is
// the order of the events. It reaches the test through the messageBox that follows showModal.
TEST(WindowEvents, HandlersRunInsideTheModalLoop) {
  InstallerRun r;
  // Queued before the run, but no event loop turns until showModal starts one, so the clicks find
  // the window open.
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(r.widget<TScriptForm>("f")->isModal());
    r.widget<QRadioButton>("r1")->click();
    // Clicking r2 also switches r1 off, yet the log gains only "r2;". A radio button reports being
    // clicked, not being unchecked by its neighbour.
    r.widget<QRadioButton>("r2")->click();
    r.widget<QCheckBox>("c")->click();
    // An empty handler, and on the next line one that names no script function, are passed over
    // without a log entry or an error box.
    r.widget<QPushButton>("none")->click();
    r.widget<QPushButton>("unknown")->click();
    // Each key changes the text and calls the handler once, after the change: "e=a;" and then
    // "e=ab;".
    QTest::keyClicks(r.widget<QLineEdit>("e"), "ab");
    // The handler "done" closes the form. That ends the loop, and only then does main go on to
    // show the log.
    r.widget<QPushButton>("ok")->click();
  });
  r.run(kModalScript);
  EXPECT_EQ(r.boxes.texts(), std::vector<std::string>{"r1;r2;c;e=a;e=ab;done;"});
}

TEST(WindowEvents, ChangedHandlersAndDoubleClicks) {
  InstallerRun r;
  QTimer::singleShot(0, [&] {
    auto& interp = r.form.CInterpreterEx1;
    auto* list = r.widget<QListWidget>("lb");
    list->addItem("eins");
    installer_test::doubleClick(list, {2, 2});  // no double-click handler yet: nothing
    // A text set from the Qt side counts as a change as well and gives "e=x;", still through the
    // handler that the script named.
    r.widget<QLineEdit>("e")->setText("x");
    // the handler field serves the kind's event, whichever built-in filled it
    interp.Control(interp.FindControl("e")).handler = "other";
    // Filling the field alone does not make double clicks arrive; the second run below shows that
    // setDoubleClickHandler does. The edit, in contrast, follows its changed field at once and
    // logs "other;".
    interp.Control(interp.FindControl("lb")).handler = "clicked";
    installer_test::doubleClick(list, {2, 2});  // still not routed
    r.widget<QLineEdit>("e")->setText("y");
    r.widget<QPushButton>("ok")->click();
  });
  r.run(kModalScript);
  EXPECT_EQ(r.boxes.texts(), std::vector<std::string>{"e=x;other;done;"});

  InstallerRun routed;
  std::string script = kModalScript;
  // rfind is needed because the handler "broken" contains an earlier showModal("f"). The length 0
  // makes replace insert in front of the last one, so the call runs after the list exists and
  // before the window waits.
  script.replace(script.rfind("showModal(\"f\")"), 0, "setDoubleClickHandler(\"lb\", \"clicked\"); ");
  QTimer::singleShot(0, [&] {
    auto* list = routed.widget<QListWidget>("lb");
    list->addItem("eins");
    installer_test::doubleClick(list, list->visualItemRect(list->item(0)).center());
    routed.widget<QPushButton>("ok")->click();
  });
  routed.run(script);
  // The handler receives the name of the list, not the text of the item that was hit.
  EXPECT_EQ(routed.boxes.texts(), std::vector<std::string>{"lb;done;"});
}

// The button "bad" calls showModal on the window that is already open. The error ends that handler
// only: the modal loop, the window and the waiting main carry on.
TEST(WindowEvents, ErrorInAHandlerIsReportedAndTheWindowStays) {
  InstallerRun r;
  QTimer::singleShot(0, [&] {
    r.widget<QPushButton>("bad")->click();
    EXPECT_TRUE(r.widget<TScriptForm>("f")->isVisible());
    r.widget<QRadioButton>("r1")->click();
    r.widget<QPushButton>("ok")->click();
  });
  r.run(kModalScript);
  // First the error from the handler, then the log that main shows at the end. Both are read by
  // index, hence the assertion.
  ASSERT_EQ(r.boxes.shown.size(), 2u) << ::testing::PrintToString(r.boxes.texts());
  EXPECT_EQ(r.boxes.shown[0].text, installer::kVisibleWindowModal);
  EXPECT_EQ(r.boxes.shown[0].icon, platform::MsgIcon::Error);
  EXPECT_EQ(r.boxes.shown[1].text, "r1;done;");
}

// Closing the window from outside the script has to end showModal just as closeForm does, and the
// form must survive it so that the same name can be shown a second time.
TEST(WindowEvents, CloseBoxEndsShowModalAndTheWindowCanBeShownAgain) {
  InstallerRun r;
  int closed = 0;
  auto closeIt = [&] {
    ++closed;
    r.widget<TScriptForm>("f")->close();
  };
  QTimer::singleShot(0, closeIt);
  r.boxes.probe = [&] {
    // The widget is still found after the close: it was hidden, not destroyed.
    EXPECT_FALSE(r.widget<TScriptForm>("f")->isVisible());
    // The second close can be queued only now. Queued at the start, it would already have fired in
    // the first showModal's loop.
    QTimer::singleShot(0, closeIt);
  };
  r.run("void main() { createForm(\"f\", 0, 0, 100, 100, \"W\"); showModal(\"f\");"
        " messageBox(\"probe\"); showModal(\"f\"); messageBox(\"ende\"); }");
  // Two closes prove that both showModal calls really waited in a loop.
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(r.boxes.texts(), std::vector<std::string>{"ende"});
}

// The handler frees the form, and with it the button whose click is still being handled. The rest
// of the handler must still run (box "0"), showModal must return, and setCaption on the vanished
// "b" must do nothing, so that main reaches "danach".
TEST(WindowEvents, WindowFreedByItsOwnButton) {
  InstallerRun r;
  QTimer::singleShot(0, [&] { r.widget<QPushButton>("b")->click(); });
  r.run("void weg(string n) { freeObject(\"f\"); messageBox(inttostr(0)); }"
        "void main() { createForm(\"f\", 0, 0, 100, 100, \"W\"); createButton(\"b\", 0, 0, 50, 20, \"f\", \"x\", \"weg\");"
        " showModal(\"f\"); setCaption(\"b\", \"tot\"); messageBox(\"danach\"); }");
  EXPECT_EQ(r.boxes.texts(), (std::vector<std::string>{"0", "danach"}));
}

}  // namespace

namespace {

// What the window system shows of a window: its last flushed picture, not a fresh rendering.
QImage onScreen(QWidget* window) {
  // QWidget::grab would paint the widget anew and so show changes that had not yet reached the
  // screen. Grabbing the window from the screen tells whether repaint really drew.
  QScreen* screen = window->screen();
  return screen->grabWindow(window->winId()).toImage();
}

// Pixels in `area` unlike the window's background.
int drawnPixels(const QImage& image, QRect area, QColor background) {
  // bottom() and right() of a QRect are the last row and column inside it, hence the <= in both
  // loops. Points beyond the picture are skipped, so a smaller picture lowers the count instead of
  // reading outside it.
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.valid(x, y) && QColor(image.pixel(x, y)) != background) ++n;
  return n;
}

}  // namespace

// A window shown with showUnmodal is on screen before the script goes on, and repaint draws its
// changes at once, while the script copies and no message loop runs.
TEST(WindowBuiltins, ShownWindowIsDrawnWhileTheScriptWorks) {
  InstallerRun r;
  std::vector<QImage> pictures;
  // The original dispatcher is kept so that the replacement can pass every call on; without that
  // no custom built-in of the script would work.
  auto dispatch = r.form.CInterpreterEx1.OnExecuteCustomFunction;
  r.form.CInterpreterEx1.OnExecuteCustomFunction = [&](script::TCInterpreterEx& s, const std::string& name,
                                                        script::TScriptVar* args) {
    // The picture is taken before installFile does its work, just after setProgress and repaint,
    // when no event loop has had a chance to draw. The three passes show the bar at 30, 60 and 90.
    if (name == "installFile") pictures.push_back(onScreen(r.widget<QWidget>("kopie")));
    return dispatch(s, name, args);
  };
  const std::string target = platform::systemPath(r.dir / "ziel" / "d");
  r.run("void main() { int i; createForm(\"kopie\", 0, 0, 420, 150, \"Setup\");"
        " createLabel(\"text\", 16, 16, 380, 20, \"kopie\", \"Die Dateien werden installiert...\");"
        " createProgressBar(\"balken\", 16, 72, 380, 20, \"kopie\"); showUnmodal(\"kopie\");"
        " for (i = 1; i <= 3; i++) { setProgress(\"balken\", i * 30); repaint(\"kopie\");"
        "   installFile(\"xml.binfiles.file[1].bin\", \"" + target + "\" + inttostr(i)); } }",
        {{"a", "x"}});
  ASSERT_EQ(pictures.size(), 3u);
  int before = 0;
  for (const QImage& p : pictures) {
    ASSERT_FALSE(p.isNull());
    // The point 5, 5 lies above and left of both controls, which begin at x 16, and so gives the
    // bare window colour.
    const QColor background(p.pixel(5, 5));
    EXPECT_GT(drawnPixels(p, QRect(16, 16, 380, 20), background), 100);  // the text
    // The area is the bar less two pixels on each side: 380 - 4 = 376 wide and 20 - 4 = 16 high.
    // The comparison colour comes from x 392 near the right end, which is still unfilled at 90
    // percent, so only the filled part is counted.
    int bar = drawnPixels(p, QRect(18, 74, 376, 16), QColor(p.pixel(392, 82)));
    EXPECT_GT(bar, before);  // the bar grows
    before = bar;
  }
}

// Aligned panels share their window as the framework's do: top and bottom first, then left and
// right, each in what the earlier ones left, and the filling one takes the rest, whatever order
// the script made them in.
TEST(WindowBuiltins, AlignedPanelsShareTheWindow) {
  InstallerRun r;
  // The rectangles are copied during the probe and compared after the run, when the widgets need
  // no longer exist.
  std::map<std::string, QRect> placed;
  r.boxes.probe = [&] {
    for (const char* name : {"inhalt", "kopf", "kopf2", "fuss", "seite", "rechts"}) placed[name] = r.widget<QWidget>(name)->geometry();
  };
  r.run("void main() { createForm(\"f\", 0, 0, 400, 300, \"\");"
        " createPanel(\"inhalt\", 10, 10, 50, 50, \"f\", \"\"); setAlign(\"inhalt\", alAll);"
        " createPanel(\"fuss\", 0, 0, 10, 30, \"f\", \"\"); setAlign(\"fuss\", alBottom);"
        " createPanel(\"kopf2\", 0, 5, 10, 20, \"f\", \"\"); setAlign(\"kopf2\", alTop);"
        " createPanel(\"kopf\", 0, 0, 10, 40, \"f\", \"\"); setAlign(\"kopf\", alTop);"
        " createPanel(\"seite\", 0, 0, 100, 10, \"f\", \"\"); setAlign(\"seite\", alLeft);"
        " createPanel(\"rechts\", 0, 0, 60, 10, \"f\", \"\"); setAlign(\"rechts\", alRight);"
        " showUnmodal(\"f\"); messageBox(\"probe\"); }");
  // A top panel keeps its height and gets the full width, 10 becoming 400. kopf was made after
  // kopf2, but its y of 0 against 5 puts it first.
  EXPECT_EQ(placed["kopf"], QRect(0, 0, 400, 40));  // nearer the top than kopf2
  EXPECT_EQ(placed["kopf2"], QRect(0, 40, 400, 20));
  EXPECT_EQ(placed["fuss"], QRect(0, 270, 400, 30));
  // The top panels use 40 + 20 = 60 rows and the bottom one 30, which leaves 300 - 60 - 30 = 210
  // for the side panels. They keep their own widths.
  EXPECT_EQ(placed["seite"], QRect(0, 60, 100, 210));
  EXPECT_EQ(placed["rechts"], QRect(340, 60, 60, 210));
  // What remains between the sides is 400 - 100 - 60 = 240 wide, starting at x 100.
  EXPECT_EQ(placed["inhalt"], QRect(100, 60, 240, 210));
}

// Enter presses the window's default button and Esc its cancel button, once the script named
// them; without, both keys do nothing, as in the framework's plain forms.
TEST(WindowBuiltins, EnterAndEscPressTheButtonsTheScriptNamed) {
  // "ok" and "weg" mean that the handler of that button ran; "zu" means that neither did and the
  // test closed the window itself. A disabled default button does not answer, a cancel button can
  // be withdrawn again with false, and naming the edit "e" has no effect and raises no error.
  const struct {
    const char* setup;
    Qt::Key key;
    bool inEdit;  // the key goes to the one-line edit, which has the focus
    const char* expected;
  } cases[] = {
      {"setDefaultButton(\"ok\", true); setCancelButton(\"weg\", true);", Qt::Key_Return, false, "ok"},
      {"setDefaultButton(\"ok\", true); setCancelButton(\"weg\", true);", Qt::Key_Enter, true, "ok"},
      {"setDefaultButton(\"ok\", true); setCancelButton(\"weg\", true);", Qt::Key_Escape, true, "weg"},
      {"", Qt::Key_Return, false, "zu"},
      {"", Qt::Key_Escape, false, "zu"},
      {"setDefaultButton(\"ok\", true); setEnabled(\"ok\", false);", Qt::Key_Return, false, "zu"},
      {"setCancelButton(\"weg\", true); setCancelButton(\"weg\", false);", Qt::Key_Escape, false, "zu"},
      {"setDefaultButton(\"e\", true); setCancelButton(\"e\", true);", Qt::Key_Return, false, "zu"},  // no button
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setup);
    InstallerRun r;
    QTimer::singleShot(0, [&] {
      QWidget* page = QApplication::activeModalWidget();
      ASSERT_TRUE(page);
      QWidget* target = c.inEdit ? r.widget<QWidget>("e") : page;
      target->setFocus();
      QTest::keyClick(target, c.key);
      // A key that pressed a button has already closed the form through "klick". Otherwise the
      // window must be closed here, or showModal would never return.
      if (page->isVisible()) page->close();  // the close box
    });
    // s stays empty until a button is clicked, and main turns the empty text into "zu" after
    // showModal.
    r.run(std::string("string s; void klick(string n) { s = n; closeForm(\"f\"); }"
                      " void main() { createForm(\"f\", 0, 0, 300, 200, \"\");"
                      " createButton(\"ok\", 10, 150, 75, 25, \"f\", \"OK\", \"klick\");"
                      " createButton(\"weg\", 100, 150, 75, 25, \"f\", \"Abbrechen\", \"klick\");"
                      " createTextedit(\"e\", false, 10, 10, 200, 21, \"f\", \"\"); ") +
          c.setup + " showModal(\"f\"); if (s == \"\") { s = \"zu\"; } messageBox(s); }");
    EXPECT_EQ(r.boxes.texts(), std::vector<std::string>{c.expected});
  }
}
