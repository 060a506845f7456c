// At a device pixel ratio of 2 the game's own pictures are the 1x pictures with every pixel
// doubled: no smoothing, nothing drawn at half a pixel. Qt's widgets draw natively at 2x and
// are left out of the comparison.
#include <QLineEdit>
#include <QTest>

#include "ratefix/game/Unit1.h"
#include "ratefix/game/about.h"
#include "ratefix/game/formwelched.h"
#include "ratefix/game/neuspiel.h"
#include "ratefix/game/settings_store.h"
#include "tests/ratefix/game/windows_fixture.h"
#include "tests/support/pictures.h"

namespace ratefix::testing {
namespace {

QImage render(QWidget& w, int ratio) {
  QImage img(w.size() * ratio, QImage::Format_RGB32);
  img.setDevicePixelRatio(ratio);
  img.fill(Qt::black);
  w.render(&img);
  img.setDevicePixelRatio(1);
  return img;
}

// Where Qt's own widgets lie, in `top`'s coordinates.
std::vector<QRect> qtWidgets(QWidget& top) {
  std::vector<QRect> out;
  for (QWidget* child : top.findChildren<QWidget*>())
    if ((qobject_cast<QFrame*>(child) || qobject_cast<QLineEdit*>(child)) && child->isVisibleTo(&top))
      out.push_back(QRect(child->mapTo(&top, QPoint(0, 0)), child->size()));
  return out;
}

class LargeDisplay : public WindowTest {
 protected:
  // Counts the pixels of the 2x picture that differ from the 1x picture doubled.
  int differences(QWidget& w, const char* name) {
    w.show();
    QTest::qWait(20);
    const QImage one = render(w, 1), two = render(w, 2);
    EXPECT_EQ(two.size(), one.size() * 2);
    const std::vector<QRect> skip = qtWidgets(w);
    int differ = 0;
    for (int y = 0; y < two.height(); ++y)
      for (int x = 0; x < two.width(); ++x) {
        const QPoint logical(x / 2, y / 2);
        if (std::any_of(skip.begin(), skip.end(), [&](const QRect& r) { return r.contains(logical); })) continue;
        differ += two.pixel(x, y) != one.pixel(logical);
      }
    if (auto dir = testing_support::pictureFolder()) {
      one.save(dir->filePath(QString(name) + "_1x.png"));
      two.save(dir->filePath(QString(name) + "_2x.png"));
    }
    return differ;
  }
};

TEST_F(LargeDisplay, TheGamesPicturesDoubleWithoutSmoothing) {
  WriteSetting("sounds", "Nein");
  WriteSetting("richtigeant", "Nein");
  Tform_main w;
  w.Dateiliste() = FileList{};
  w.Dateiliste()[0] = {true, questionFile(5)};
  w.show();
  ASSERT_TRUE(w.game().StartGame("Anna", "Bert", "Carla", ""));
  w.game().displayKeyDown(AnswerKey(int(AnswerKey::Slot1) + w.game().RichtigeStelle - 1));
  w.HoverSlot(2);
  EXPECT_EQ(differences(*w.centralWidget(), "main_window"), 0);

  w.game().SpielLaeuft = false;
  w.ShowWinner("Anna");
  EXPECT_EQ(differences(*w.centralWidget(), "main_window_winner"), 0);

  Tfneuspiel neu(w.Image2, {});
  EXPECT_EQ(differences(neu, "neuspiel"), 0);
  FileList list = w.Dateiliste();
  Twelchedateien dateien(w.Image2, list);
  EXPECT_EQ(differences(dateien, "formwelched"), 0);
  Tformabout about(w.Image2);
  EXPECT_EQ(differences(about, "about"), 0);
}

}  // namespace
}  // namespace ratefix::testing
