// startup_bench [--runs N] [--warmup N] COMMAND [ARG...] --vs COMMAND [ARG...]
//
// Times two programs from their start to the first map of a top-level window on the X display
// in $DISPLAY, in turn (A B A B ...), and prints for each the minimum, median and maximum in
// milliseconds and the median of the pairwise ratios A/B. Each program is killed once its window
// is mapped. Both are started and watched the same way, so the figures compare like with like.
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Command {
  std::vector<std::string> words;
  std::vector<double> ms;
};

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "startup_bench: %s\n", message.c_str());
  std::exit(2);
}

// Watches the root window for windows being mapped.
class MapWatch {
 public:
  MapWatch() {
    conn_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(conn_)) fail("cannot open the display in DISPLAY");
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data;
    root_ = screen->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t c = xcb_change_window_attributes_checked(conn_, root_, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t* e = xcb_request_check(conn_, c)) {
      std::free(e);
      fail("cannot watch the root window");
    }
  }
  ~MapWatch() { xcb_disconnect(conn_); }

  void drain() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) std::free(e);
  }

  // Waits for the first map of an ordinary (not override-redirect) window, or for the child to
  // end first. Returns false in the second case.
  bool waitForMap(pid_t child) {
    const int fd = xcb_get_file_descriptor(conn_);
    for (;;) {
      while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) {
        bool mapped = (e->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                      !reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect;
        std::free(e);
        if (mapped) return true;
      }
      if (xcb_connection_has_error(conn_)) fail("lost the display");
      int status = 0;
      if (waitpid(child, &status, WNOHANG) == child) return false;
      fd_set fds;
      FD_ZERO(&fds);
      FD_SET(fd, &fds);
      timeval tv{0, 20000};
      select(fd + 1, &fds, nullptr, nullptr, &tv);
    }
  }

 private:
  xcb_connection_t* conn_ = nullptr;
  xcb_window_t root_ = 0;
};

double runOnce(MapWatch& watch, const Command& c) {
  watch.drain();
  std::vector<char*> argv;
  for (const std::string& w : c.words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  pid_t pid = fork();
  if (pid < 0) fail(std::string("fork: ") + std::strerror(errno));
  if (pid == 0) {
    setpgid(0, 0);
    execvp(argv[0], argv.data());
    std::fprintf(stderr, "startup_bench: cannot start %s: %s\n", argv[0], std::strerror(errno));
    _exit(127);
  }
  bool mapped = watch.waitForMap(pid);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (!mapped) fail(c.words[0] + " ended without showing a window");
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return ms;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void report(const char* label, const Command& c) {
  std::printf("%s  min %7.1f  median %7.1f  max %7.1f ms   %s\n", label,
              *std::min_element(c.ms.begin(), c.ms.end()), median(c.ms),
              *std::max_element(c.ms.begin(), c.ms.end()), c.words[0].c_str());
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 20, warmup = 2;
  Command a, b;
  Command* current = &a;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (current == &a && a.words.empty() && arg == "--runs" && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
    } else if (current == &a && a.words.empty() && arg == "--warmup" && i + 1 < argc) {
      warmup = std::atoi(argv[++i]);
    } else if (arg == "--vs") {
      current = &b;
    } else {
      current->words.push_back(arg);
    }
  }
  if (a.words.empty() || b.words.empty() || runs < 1 || warmup < 0)
    fail("usage: startup_bench [--runs N] [--warmup N] COMMAND [ARG...] --vs COMMAND [ARG...]");

  MapWatch watch;
  for (int i = 0; i < warmup; ++i) {
    runOnce(watch, a);
    runOnce(watch, b);
  }
  std::vector<double> ratios;
  for (int i = 0; i < runs; ++i) {
    a.ms.push_back(runOnce(watch, a));
    b.ms.push_back(runOnce(watch, b));
    ratios.push_back(a.ms.back() / b.ms.back());
  }
  std::printf("start to first map of a window, %d alternating runs each\n", runs);
  report("A", a);
  report("B", b);
  std::printf("A/B  median of the pairwise ratios %.2f  (min %.2f, max %.2f)\n", median(ratios),
              *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
  return 0;
}
