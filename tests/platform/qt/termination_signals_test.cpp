/*
 * Checks that a termination signal runs the saving callback and that the process then dies from
 * that same signal. Each test runs in a death-test child, which builds an application, registers
 * the callback, starts the event loop and gets the signal from a second thread. The parent judges
 * the child by how it died and by what it wrote to stderr.
 */
#include "platform/qt/termination_signals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

using platform::endOnTerminationSignals;
using ::testing::HasSubstr;
using ::testing::KilledBySignal;
using ::testing::Not;

namespace {

// The child of a death test: an application that ends only through the signal.
class Child {
 public:
  // The constructor of app_ uses argc_ and argv_, so they must stay declared before it.
  // QCoreApplication keeps referring to them, which is why they are members and not locals.
  Child() : app_(argc_, argv_) {}
  // Sends the signal from another thread (a signal may arrive on any) once the loop runs.
  void sendOnceRunning(int signal) {
    // A zero timer fires only once the loop processes events, so the signal cannot arrive before
    // exec has begun.
    QTimer::singleShot(0, [signal] { std::thread([signal] { ::kill(::getpid(), signal); }).detach(); });
  }
  // Reached past exec only if the loop ends normally; exit code 0 then fails the KilledBySignal
  // check.
  [[noreturn]] void run() {
    app_.exec();
    std::fputs("the loop ended\n", stderr);
    std::exit(0);
  }

 private:
  int argc_ = 1;
  char name_[6] = "child";
  char* argv_[2] = {name_, nullptr};
  QCoreApplication app_;
};

class TerminationSignals : public ::testing::Test {
 protected:
  // This style runs the test program anew for the child instead of only forking, so the child does
  // not inherit Qt state or threads from earlier tests.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(TerminationSignals, EachRunsTheSavingOnTheMainThreadThenEndsTheProcessByItself) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP})
    EXPECT_EXIT(
        {
          Child child;
          const auto mainThread = std::this_thread::get_id();
          endOnTerminationSignals([mainThread] {
            std::fputs(std::this_thread::get_id() == mainThread ? "saved on the main thread\n" : "saved elsewhere\n",
                       stderr);
          });
          child.sendOnceRunning(signal);
          child.run();
        },
        KilledBySignal(signal), "saved on the main thread")
        << signal;
}

TEST_F(TerminationSignals, AWaitThatHoldsBackInputStillTakesTheSignal) {
  EXPECT_EXIT(
      {
        Child child;
        endOnTerminationSignals([] { std::fputs("saved\n", stderr); });
        QTimer::singleShot(0, [] {
          std::thread([] { ::kill(::getpid(), SIGTERM); }).detach();
          QEventLoop wait;
          // Ends the nested wait after 20 seconds, so a signal that is not handled shows up as a
          // failure and not as a hang.
          QTimer::singleShot(20000, &wait, &QEventLoop::quit);
          wait.exec(QEventLoop::ExcludeUserInputEvents);
          std::fputs("the wait ended\n", stderr);
        });
        child.run();
      },
      KilledBySignal(SIGTERM), "saved");
}

TEST_F(TerminationSignals, AFailedSavingIsReportedAndTheProcessEndsAllTheSame) {
  EXPECT_EXIT(
      {
        Child child;
        endOnTerminationSignals([] { throw std::runtime_error("settings not written"); });
        child.sendOnceRunning(SIGTERM);
        child.run();
      },
      KilledBySignal(SIGTERM), "settings not written");
}

TEST_F(TerminationSignals, ASecondSignalWhileSavingEndsTheProcessAtOnce) {
  EXPECT_EXIT(
      {
        Child child;
        endOnTerminationSignals([] {
          ::kill(::getpid(), SIGTERM);
          // Printed only if the process outlives the second signal, which the matcher below rules
          // out.
          std::fputs("saving went on\n", stderr);
        });
        child.sendOnceRunning(SIGTERM);
        child.run();
      },
      KilledBySignal(SIGTERM), Not(HasSubstr("saving went on")));
}

}  // namespace
