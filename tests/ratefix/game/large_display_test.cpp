#include <QTest>
#include "ratefix/game/Unit1.h"
#include "ratefix/game/settings_store.h"
#include "tests/ratefix/game/windows_fixture.h"

namespace ratefix::testing {
namespace {

class LargeDisplay : public WindowTest {};

TEST_F(LargeDisplay, Experiment) {
  WriteSetting("sounds", "Nein");
  WriteSetting("richtigeant", "Nein");
  Tform_main w;
  w.Dateiliste() = FileList{};
  w.Dateiliste()[0] = {true, questionFile(5)};
  w.show();
  ASSERT_TRUE(w.game().StartGame("Anna", "Bert", "", ""));
  QWidget* c = w.centralWidget();
  QImage one(c->size(), QImage::Format_RGB32);
  c->render(&one);
  QTest::qWait(50);
  QImage two = c->grab().toImage().convertToFormat(QImage::Format_RGB32);
  std::printf("dpr %f size %d %d\n", two.devicePixelRatio(), two.width(), two.height());
  two.setDevicePixelRatio(1);
  QImage up = one.scaled(one.size() * 2);
  one.save("/tmp/play/one.png"); two.save("/tmp/play/two.png");
  int diff = 0;
  QImage d(up.size(), QImage::Format_RGB32); d.fill(Qt::white);
  for (int y = 0; y < up.height(); ++y) for (int x = 0; x < up.width(); ++x)
    if (up.pixel(x, y) != two.pixel(x, y)) { ++diff; d.setPixel(x, y, qRgb(255,0,0)); }
  d.save("/tmp/play/diff.png");
  std::printf("diff %d\n", diff);
}
}  // namespace
}  // namespace ratefix::testing
