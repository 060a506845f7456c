/*
 * Checks how errors and messages reach the user through Qt. An exception thrown inside an event
 * handler must end up as a recorded message while later events are still delivered. The message
 * box tests open real modal boxes and operate them from a timer, comparing captions, texts and
 * buttons after the box has closed.
 */
#include "platform/qt/application.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include "platform/core/errors.h"
#include "platform/core/message_recorder.h"
#include "platform/qt/message_box_qt.h"
#include "tests/support/test_app.h"

using namespace platform;

namespace {

class Thrower : public QObject {
 public:
  // Raised before the throw, so the failed event counts as well.
  int handled = 0;
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    ++handled;
    if (handled == 1) throw AppError("Zeile 3 ist keine Zahl");
    return true;
  }
};

}  // namespace

TEST(Application, AnExceptionInAnEventIsShownAndTheProgramGoesOn) {
  Application& app = testing_support::testApp();
  app.setTitle("Ratefix");
  MessageRecorder boxes;
  Thrower t;
  // Two events are queued: the first throws, the second shows that delivery goes on. The queue
  // owns posted events, so nothing here deletes them.
  QCoreApplication::postEvent(&t, new QEvent(QEvent::User));
  QCoreApplication::postEvent(&t, new QEvent(QEvent::User));
  QCoreApplication::sendPostedEvents(&t);
  EXPECT_EQ(t.handled, 2);
  // Stops the test if nothing was recorded, as the next lines index the first entry.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Zeile 3 ist keine Zahl");
  EXPECT_EQ(boxes.shown[0].caption, "Ratefix");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);
  EXPECT_NE(QGuiApplication::applicationDisplayName(), "Ratefix")
      << "the title would be appended to every window caption";
}

TEST(QtMessageBox, CaptionTextIconAndGermanButtons) {
  testing_support::testApp();
  installQtMessageBoxHandler();
  struct Case { MsgButtons buttons; QStringList texts; QString click; MsgResult expected; };
  const Case cases[] = {
      {MsgButtons::YesNo, {"&Ja", "&Nein"}, "&Nein", MsgResult::No},
      {MsgButtons::YesNoCancel, {"&Ja", "&Nein", "Abbrechen"}, "&Ja", MsgResult::Yes},
      {MsgButtons::OkCancel, {"OK", "Abbrechen"}, "Abbrechen", MsgResult::Cancel},
      {MsgButtons::Ok, {"OK"}, "OK", MsgResult::Ok},
  };
  for (const Case& c : cases) {
    QString title, text;
    QStringList texts;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // showMessage blocks until its box closes, so the timer is set beforehand and fires inside the
    // box's own event loop.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      QAbstractButton* target = nullptr;
      for (QAbstractButton* b : box->buttons()) {
        texts << b->text();
        if (b->text() == c.click) target = b;
      }
      // Without the wanted button the box is still closed; otherwise showMessage would not return
      // and the test would hang.
      if (target) target->click();
      else box->reject();
    });
    // Text and caption go in as Windows-1252, and the lone carriage return must come out as a line
    // feed.
    MsgResult r = showMessage("Datei f\xFCr\rSpieler", "Fr\xE4ge", MsgIcon::Question, c.buttons);
    EXPECT_EQ(r, c.expected);
    EXPECT_EQ(title, QString::fromUtf8("Fräge"));
    EXPECT_EQ(text, QString::fromUtf8("Datei für\nSpieler"));
    EXPECT_EQ(icon, QMessageBox::Question);
    // Both lists are sorted because the order of the buttons depends on the platform's style.
    texts.sort();
    QStringList want = c.texts;
    want.sort();
    EXPECT_EQ(texts, want);
  }
  // The handler is global, so it is taken off again for the tests that follow.
  setMessageBoxHandler({});
}

TEST(QtMessageBox, GermanTranslationsAreFound) {
  EXPECT_TRUE(loadGermanTranslations(testing_support::testApp()));
}
