// Answering modal windows: windows a press opens, a window on top again, failing answers.
#include "tools/render/modal_answers.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/message_box.h"
#include "tests/support/test_app.h"

namespace {

using render::answerModalWindows;
using render::button;
using render::inTurn;

// A dialog whose "Mehr" opens `inner` modally from inside its own run.
struct NestedDialogs {
  // The click on "Mehr" does not return until `inner` is closed, so `outer` is still inside its
  // own exec() meanwhile. The ampersand only marks the shortcut key; the tests ask for the button
  // as "Mehr".
  NestedDialogs() {
    outer.setWindowTitle("aussen");
    inner.setWindowTitle("innen");
    auto* more = new QPushButton("&Mehr", &outer);
    auto* done = new QPushButton("Fertig", &outer);
    auto* ok = new QPushButton("OK", &inner);
    QObject::connect(more, &QPushButton::clicked, [this] { innerResult = inner.exec(); });
    QObject::connect(done, &QPushButton::clicked, &outer, &QDialog::accept);
    QObject::connect(ok, &QPushButton::clicked, &inner, &QDialog::accept);
  }
  QDialog outer, inner;
  // Neither Rejected (0) nor Accepted (1), so a dialog that never ran can be told apart.
  int innerResult = -1;
};

class ModalAnswers : public ::testing::Test, testing_support::WithTestApp {
 protected:
  std::vector<std::string> seen;
  // Notes the window's title before looking for the button, so `seen` has the window even if the
  // button is missing. The answer keeps the bare pointer, so `text` must outlive it, as a literal
  // does.
  render::ModalAnswer press(const char* text) {
    return [this, text](QWidget& w) {
      seen.push_back(w.windowTitle().toStdString());
      return button(w, text);
    };
  }
};

TEST_F(ModalAnswers, AnswersTheWindowAPressOpensAndTheOneBelowAgain) {
  NestedDialogs d;
  int result = -1;
  // Three answers for two windows: "Mehr" opens the inner one, "OK" closes it, and the outer one,
  // on top again, is asked a second time.
  answerModalWindows([&] { result = d.outer.exec(); }, inTurn({press("Mehr"), press("OK"), press("Fertig")}));
  EXPECT_EQ(seen, (std::vector<std::string>{"aussen", "innen", "aussen"}));
  EXPECT_EQ(d.innerResult, QDialog::Accepted);
  EXPECT_EQ(result, QDialog::Accepted);
}

TEST_F(ModalAnswers, NoButtonClosesTheWindow) {
  QDialog d;
  int result = -1;
  answerModalWindows([&] { result = d.exec(); }, [](QWidget&) -> QAbstractButton* { return nullptr; });
  EXPECT_EQ(result, QDialog::Rejected);
}

// Each failure comes out once the run is over; the windows after it are closed.
TEST_F(ModalAnswers, AFailedAnswerIsRaisedAfterTheRun) {
  struct Case {
    const char* what;
    std::vector<render::ModalAnswer> answers;
    const char* message;
  };
  const Case cases[] = {
      {"a window more than answers", {press("Mehr")}, "one window more than expected: \"innen\""},
      {"a button the window lacks", {press("Weiter")}, "no button Weiter in the window \"aussen\""},
  };
  for (const Case& c : cases) {
    // New dialogs for each case, so no result or visibility carries over.
    NestedDialogs d;
    try {
      answerModalWindows([&] { d.outer.exec(); }, inTurn(c.answers));
      ADD_FAILURE() << c.what << ": nothing raised";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.what;
    }
    EXPECT_FALSE(d.outer.isVisible()) << c.what;
  }
}

TEST_F(ModalAnswers, MessageBoxesShowAsWindowsWhileAsked) {
  std::vector<std::string> recorded;
  // This handler answers Cancel, so a Yes below can only come from the pressed button.
  platform::MessageBoxHandler previous = platform::setMessageBoxHandler([&](const platform::MessageBoxRequest& r) {
    recorded.push_back(r.text);
    return platform::MsgResult::Cancel;
  });
  platform::MsgResult answer = platform::MsgResult::Cancel;
  {
    // Takes the boxes over until the end of the block; after that the recording handler is in
    // place again.
    render::ShownMessageBoxes boxes;
    answerModalWindows([&] { answer = platform::showMessage("Weiter?", "Frage", platform::MsgIcon::Question,
                                                            platform::MsgButtons::YesNo); },
                       inTurn({press("Ja")}));
  }
  EXPECT_EQ(answer, platform::MsgResult::Yes);
  EXPECT_EQ(seen, std::vector<std::string>{"Frage"});
  platform::showMessage("danach", "");  // to the handler from before again
  EXPECT_EQ(recorded, std::vector<std::string>{"danach"});
  // The handler refers to the local `recorded`, so it has to be replaced before the test returns.
  platform::setMessageBoxHandler(previous);
}

}  // namespace
