#include "platform/qt/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <exception>

namespace platform {
namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

int pipeEnds[2] = {-1, -1};
volatile sig_atomic_t pending = 0;

void endBy(int signal) {
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Async-signal-safe: hands the signal to the main thread through the pipe.
void onSignal(int signal) {
  if (pending) endBy(signal);
  pending = 1;
  const unsigned char byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] ssize_t written = ::write(pipeEnds[1], &byte, 1);
}

}  // namespace

void endOnTerminationSignals(std::function<void()> beforeEnd) {
  if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::perror("pipe2");
    return;  // the signals keep their default: they end the program without saving
  }
  auto* notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [beforeEnd = std::move(beforeEnd)] {
    unsigned char byte = 0;
    if (::read(pipeEnds[0], &byte, 1) != 1) return;
    try {
      beforeEnd();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());  // the program ends all the same
    }
    std::fflush(nullptr);
    endBy(byte);
  });
  struct sigaction action = {};
  action.sa_handler = &onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int s : Signals) sigaction(s, &action, nullptr);
}

}  // namespace platform
