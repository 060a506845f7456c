#include "platform/qt/window_hints.h"

#include <QGuiApplication>
#include <qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// The Motif window manager hints, which X11 window managers read for the frame's functions.
constexpr uint32_t kFunctionsAndDecorations = 0x1 | 0x2;
constexpr uint32_t kMove = 0x4, kMinimiseFunction = 0x8, kClose = 0x20;
constexpr uint32_t kBorder = 0x2, kTitle = 0x8, kMenu = 0x10, kMinimiseButton = 0x20;

}  // namespace

void offerNoResizing(QWidget* window) {
  // Other window systems take the fixed size itself as the answer.
  if (!qGuiApp || QGuiApplication::platformName() != "xcb") return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return;
  const char* name = "_MOTIF_WM_HINTS";
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
  if (!atom) return;
  const uint32_t hints[5] = {kFunctionsAndDecorations, kMove | kMinimiseFunction | kClose,
                             kBorder | kTitle | kMenu | kMinimiseButton, 0, 0};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom->atom, atom->atom, 32, 5,
                      hints);
  std::free(atom);
  xcb_flush(connection);
}

}  // namespace platform
