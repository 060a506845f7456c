#pragma once
// A shown, active window for the component tests, and small pixel helpers.
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QTest>
#include <QWidget>
#include <functional>

#include "tests/support/test_app.h"

// The application first, before the members of derived fixtures: their message recorders are
// then the ones in place.
class WidgetTest : public ::testing::Test, private testing_support::WithTestApp {
 protected:
  void SetUp() override {
    window = new QWidget;
    window->resize(400, 300);
  }
  void TearDown() override { delete window; }

  void showWindow() {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }

  static void enter(QWidget* w) {
    QEnterEvent e(QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), w->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(w, &e);
  }
  static void leave(QWidget* w) {
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
  }

  QWidget* window = nullptr;
};

inline QRgb rgbAt(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }

// Bounding box of the pixels for which `pick` holds.
inline QRect boxWhere(const QImage& img, const std::function<bool(QRgb)>& pick) {
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (pick(img.pixel(x, y))) box |= QRect(x, y, 1, 1);
  return box;
}
