// Plays answers in the real game under an X server, as a player would (pointer and keys through
// the server's XTEST extension), and measures what a player sees of the sounds:
//   - click to result: from releasing the button on an answer to the result bar's colour
//     ("xxba", 20 ms, is played and waited for in between);
//   - result to next turn, after a wrong answer: from the red bar to the cleared bar of the next
//     turn ("xxbd", 930 ms, in between; the right-answer option is off);
//   - the exit delay: from the main window's disappearing to the end of the process.
//
//   xvfb-run -a -s '-screen 0 1280x1024x24' build/bin/game_timing build/bin/ratefix [ANSWERS]
//
// SDL plays on its dummy driver unless SDL_AUDIODRIVER says otherwise. The game's settings live
// in a temporary folder.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ratefix/game/settings_store.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "game_timing: %s\n", why.c_str());
  std::exit(1);
}

// XTEST, loaded at run time: its headers need not be installed.
struct FakeInput {
  using Motion = int (*)(Display*, int, int, int, unsigned long);
  using Button = int (*)(Display*, unsigned, Bool, unsigned long);
  using Key = int (*)(Display*, unsigned, Bool, unsigned long);
  Motion motion = nullptr;
  Button button = nullptr;
  Key key = nullptr;

  FakeInput() {
    void* lib = dlopen("libXtst.so.6", RTLD_NOW);
    if (!lib) fail("libXtst.so.6 is missing");
    motion = reinterpret_cast<Motion>(dlsym(lib, "XTestFakeMotionEvent"));
    button = reinterpret_cast<Button>(dlsym(lib, "XTestFakeButtonEvent"));
    key = reinterpret_cast<Key>(dlsym(lib, "XTestFakeKeyEvent"));
    if (!motion || !button || !key) fail("libXtst.so.6 lacks the XTEST calls");
  }
};

class Desktop {
 public:
  Desktop() : display_(XOpenDisplay(nullptr)) {
    if (!display_) fail("no X display (run it under xvfb-run)");
    root_ = DefaultRootWindow(display_);
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // windows may go at any time
  }

  // The viewable top-level window of that name, 0 when there is none.
  Window find(const char* name) {
    Window rootReturn, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display_, root_, &rootReturn, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      char* title = nullptr;
      if (XFetchName(display_, children[i], &title) && title) {
        if (std::strcmp(title, name) == 0 && viewable(children[i])) found = children[i];
        XFree(title);
      }
    }
    if (children) XFree(children);
    return found;
  }
  Window waitFor(const char* name, double timeoutMs = 10000) {
    for (auto start = Clock::now(); msSince(start) < timeoutMs; sleep(2))
      if (Window w = find(name)) return w;
    fail(std::string("no window \"") + name + "\"");
  }
  bool viewable(Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(display_, w, &a) && a.map_state == IsViewable;
  }
  void origin(Window w, int& x, int& y, int& height) {
    Window child;
    XWindowAttributes a;
    XGetWindowAttributes(display_, w, &a);
    XTranslateCoordinates(display_, w, root_, 0, 0, &x, &y, &child);
    height = a.height;
  }
  unsigned long pixel(int x, int y) {
    XImage* image = XGetImage(display_, root_, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return p;
  }
  void moveTo(int x, int y) {
    input_.motion(display_, -1, x, y, CurrentTime);
    XFlush(display_);
  }
  void press(bool down) {
    input_.button(display_, 1, down, CurrentTime);
    XFlush(display_);
  }
  void typeReturn() {
    const unsigned code = XKeysymToKeycode(display_, XK_Return);
    input_.key(display_, code, True, CurrentTime);
    input_.key(display_, code, False, CurrentTime);
    XFlush(display_);
  }
  // What a window manager sends when the user closes a window.
  void askToClose(Window w) {
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, w, False, NoEventMask, &e);
    XFlush(display_);
  }
  static void sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

 private:
  Display* display_;
  Window root_;
  FakeInput input_;
};

constexpr unsigned long Lime = 0x00FF00, Red = 0xFF0000;

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// soundMs < 0: more than a sound lies in between.
void report(const char* what, const std::vector<double>& v, double soundMs) {
  if (v.empty()) return;
  std::printf("%-34s median %7.1f ms  (min %.1f, max %.1f, n %zu)", what, median(v),
              *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()), v.size());
  if (soundMs >= 0) std::printf("  less the sound: %+.1f ms", median(v) - soundMs);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) fail("usage: game_timing RATEFIX [ANSWERS]");
  const int answers = argc > 2 ? std::atoi(argv[2]) : 12;

  const auto dir = std::filesystem::temp_directory_path() / ("game-timing-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  setenv("LMS_HKCU_DIR", (dir / "user").c_str(), 1);
  setenv("LMS_HKLM_DIR", (dir / "machine").c_str(), 1);
  for (const char* var : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) setenv(var, dir.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  WriteSetting("firstgame", "No");
  WriteSetting("spieler1", "Anna");
  WriteSetting("richtigeant", "Nein");

  const pid_t game = fork();
  if (game == 0) {
    execl(argv[1], argv[1], nullptr);
    _exit(127);
  }
  Desktop screen;
  const Window main = screen.waitFor("Ratefix");
  Desktop::sleep(300);
  int x0, y0, height;
  screen.origin(main, x0, y0, height);
  const int top = y0 + height - 380;  // below the menu bar

  screen.moveTo(x0 + 30, top + 20);  // "Neues Spiel" on the toolbar
  screen.press(true);
  screen.press(false);
  const Window dialog = screen.waitFor("Ein neues Spiel starten...");
  Desktop::sleep(200);
  int dx, dy, dh;
  screen.origin(dialog, dx, dy, dh);
  screen.moveTo(dx + 130, dy + 243);  // "Spiel starten"
  screen.press(true);
  screen.press(false);

  const int barX = x0 + 355, barY = top + 183;  // the result bar
  const int panelLeft = x0 + 346, panelX = panelLeft + 40, panelTop = top + 202, panelBottom = top + 379;
  std::vector<double> toResult, wrongToNext, rightToNext;
  int unseen = 0;
  for (int a = 0; a < answers; ++a) {
    Desktop::sleep(400);  // the question is drawn; "xxbb" may still play
    // The answer under the pointer is shown inverted: its margin turns into the complement.
    bool hit = false;
    for (int y = panelTop + 20; y < panelBottom - 2 && !hit; y += 4) {
      screen.moveTo(x0 + 100, top + 100);  // over the board
      Desktop::sleep(20);
      const unsigned long plain = screen.pixel(panelLeft + 3, y), inverted = ~plain & 0xFFFFFF;
      screen.moveTo(panelX, y);
      const auto moved = Clock::now();
      while (msSince(moved) < 40 && screen.pixel(panelLeft + 3, y) != inverted) Desktop::sleep(1);
      if (screen.pixel(panelLeft + 3, y) != inverted) continue;
      hit = true;
      screen.press(true);
      screen.press(false);
      const auto released = Clock::now();
      unsigned long colour = 0;
      while (msSince(released) < 3000 && (colour = screen.pixel(barX, barY)) != Lime && colour != Red)
        Desktop::sleep(1);
      if (colour != Lime && colour != Red) {
        ++unseen;  // shown too briefly to be caught
        continue;
      }
      toResult.push_back(msSince(released));
      const auto shown = Clock::now();
      while (msSince(shown) < 10000 && screen.pixel(barX, barY) == colour) Desktop::sleep(1);
      (colour == Red ? wrongToNext : rightToNext).push_back(msSince(shown));
    }
    if (!hit) fail("no answer found on the panel");
  }

  // Closing while a game runs asks first; the default answer is yes.
  screen.askToClose(main);
  const Window question = screen.waitFor("Sicherheitsabfrage");
  int qx, qy, qh;
  screen.origin(question, qx, qy, qh);
  screen.moveTo(qx + 20, qy + 20);
  Desktop::sleep(100);
  screen.typeReturn();
  const auto answered = Clock::now();
  while (screen.viewable(main) && msSince(answered) < 10000) Desktop::sleep(1);
  const auto gone = Clock::now();
  const double closing = msSince(answered);
  int status = 0;
  while (waitpid(game, &status, WNOHANG) == 0) {
    if (msSince(gone) > 20000) {
      kill(game, SIGKILL);
      fail("the game did not end within 20 s of its window");
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  const double exitDelay = msSince(gone);

  if (unseen) std::printf("results not seen at all: %d of %d\n", unseen, answers);
  report("click to result (xxba)", toResult, 20);
  report("wrong result to next turn (xxbd)", wrongToNext, 930);
  report("right result to next turn (xxbc, move)", rightToNext, -1);
  std::printf("%-34s %7.1f ms after the window was gone (%.1f ms after the answer to close)\n", "exit delay",
              exitDelay, closing + exitDelay);
  std::filesystem::remove_all(dir);
  return 0;
}
