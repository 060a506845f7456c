// gallery FOLDER: writes one PNG per component and state into FOLDER.
#include <QDir>
#include <QEnterEvent>
#include <QPainter>
#include <QTest>
#include <cstdio>
#include <vector>

#include "components/Bool.h"
#include "components/Float.h"
#include "components/Hyperlink.h"
#include "components/label90.h"
#include "components/lmbutton.h"
#include "components/texturen.h"
#include "platform/qt/application.h"
#include "platform/qt/colours.h"

namespace {

QString folder;
// Filled by save in call order, which is also the order of the pictures on the overview page.
std::vector<std::pair<QString, QImage>> sheet;
// Set by a failed write and turned into the exit code at the end of main, so one bad file does not
// keep the others from being written.
bool failed = false;

void save(const QImage& img, const QString& name) {
  // Shown on a dark green ground, so transparent parts are visible as such.
  QImage out(img.size(), QImage::Format_RGB32);
  out.fill(QColor(90, 110, 90));
  // The temporary painter ends with this statement, so nothing is painting on the image any more
  // when it is scaled and copied.
  QPainter(&out).drawImage(0, 0, img);
  QString path = folder + "/" + name + ".png";
  // The file is three times the size, but the sheet keeps the unscaled picture: a 24x24 image
  // becomes a 72x72 file and takes 48x48 on the overview.
  if (!out.scaled(out.size() * 3).save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    failed = true;
  }
  sheet.emplace_back(name, out);
}

// Everything on one page, twice the size, each picture under its name.
void saveOverview() {
  const int scale = 2, gap = 6, label = 14, columns = 4;
  int colWidth = 0;
  for (auto& [name, img] : sheet) colWidth = std::max(colWidth, img.width() * scale);
  // The floor of 200 leaves room for the names when all pictures are narrow. A widest picture of
  // 350 makes columns of 350 * 2 + 6 = 706.
  colWidth = std::max(colWidth, 200) + gap;
  std::vector<int> rowHeights;
  for (size_t i = 0; i < sheet.size(); ++i) {
    // Each fourth picture opens a new row, and this must come before the next line, which needs an
    // entry for back() to return. A row is as high as its tallest picture plus name and gap.
    if (i % columns == 0) rowHeights.push_back(0);
    rowHeights.back() = std::max(rowHeights.back(), sheet[i].second.height() * scale + label + gap);
  }
  int total = 0;
  for (int h : rowHeights) total += h;
  QImage page(colWidth * columns, total, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter p(&page);
  int y = 0;
  for (size_t i = 0; i < sheet.size(); ++i) {
    // At the first picture of a new row, y moves down by the height of the row just finished:
    // picture 4 adds rowHeights[0], picture 8 adds rowHeights[1].
    if (i > 0 && i % columns == 0) y += rowHeights[i / columns - 1];
    int x = int(i % columns) * colWidth;
    // drawText takes the baseline, not the top edge; 11 keeps the name inside the 14 pixels
    // reserved above the picture.
    p.drawText(x, y + 11, sheet[i].first);
    p.drawImage(QRect(x, y + label, sheet[i].second.width() * scale, sheet[i].second.height() * scale),
                sheet[i].second);
  }
  p.end();
  if (!page.save(folder + "/overview.png")) failed = true;
}

void enter(QWidget* w) {
  // Hovering is simulated by handing the widget the event directly. sendEvent returns after
  // delivery, so the caller can draw the hovered state at once.
  QEnterEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), w->mapToGlobal(QPointF(5, 5)));
  QCoreApplication::sendEvent(w, &e);
}

QImage texture() {
  QImage t(40, 30, QImage::Format_RGB32);
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      // A fine pattern of 0 to 22 plus 12 on alternate 10x10 squares. At 0,0 v is 170, at 10,0 it
      // is 170 + 1 + 12 = 183; the maximum is 204, so no colour channel leaves 0 to 255.
      int v = 170 + ((x * 7 + y * 13) % 23) + ((x / 10 + y / 10) % 2) * 12;
      t.setPixel(x, y, qRgb(v - 20, v, v - 40));
    }
  return t;
}

QImage icon(QColor colour) {
  QImage i(24, 24, QImage::Format_RGB32);
  i.fill(Qt::white);
  QPainter p(&i);
  p.setBrush(colour);
  p.setPen(Qt::black);
  p.drawEllipse(2, 2, 19, 19);
  p.drawLine(12, 5, 12, 18);
  return i;
}

void buttons(QWidget* window) {
  struct State { const char* name; bool newStyle; bool disabled; int kind; };
  // kind 0 normal, 1 hovered, 2 pressed, 3 focused, 4 space held
  const State states[] = {
      {"normal", false, false, 0}, {"hovered", false, false, 1}, {"pressed", false, false, 2},
      {"focused", false, false, 3}, {"space", false, false, 4}, {"disabled", false, true, 0},
      {"normal", true, false, 0}, {"hovered", true, false, 1}, {"pressed", true, false, 2},
      {"focused", true, false, 3}, {"disabled", true, true, 0}};
  for (const State& s : states) {
    // Each state gets a fresh button, so focus, hover or a held key cannot carry over into the
    // next picture.
    auto* b = new TLMButton(window);
    b->setObjectName("LMButton1");
    b->move(10, 10);
    b->setCaption("Spiel starten");
    b->setColor(platform::clLime);
    b->setSchatten(true);
    b->setNewStyle(s.newStyle);
    b->show();
    if (s.disabled) b->setEnabled(false);
    if (s.kind == 1) enter(b);
    if (s.kind == 2) QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    // Focus takes hold only in the active window, which is why main shows and activates it before
    // calling this.
    if (s.kind == 3) b->setFocus();
    if (s.kind == 4) {
      b->setFocus();
      QTest::keyPress(b, Qt::Key_Space);
    }
    // The press is still held while the picture is drawn and is released only afterwards;
    // releasing earlier would show the button up again.
    save(b->renderSurface(), QString("lmbutton-%1-%2").arg(s.newStyle ? "new" : "classic", s.name));
    if (s.kind == 2) QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
    if (s.kind == 4) QTest::keyRelease(b, Qt::Key_Space);
    delete b;
  }
  // No caption is set here, only an object name, so the picture shows what the button draws by
  // itself in that case.
  auto* unnamed = new TLMButton(window);
  unnamed->setObjectName("LMButton7");
  save(unnamed->renderSurface(), "lmbutton-classic-caption-unset");
  delete unnamed;
}

void panels(QWidget* window, TImage* tex) {
  auto* p = new TTexturpanel(window);
  p->resize(200, 90);
  p->setTexturbild(tex);
  p->setCaption("Texturpanel");
  save(p->renderSurface(), "texturpanel-plain");
  // The same panel is drawn a second time with the border added, so the two pictures differ by the
  // border settings alone.
  p->setRand(true);
  p->setRanddicke(4);
  p->setRandFarbe(Qt::blue);
  save(p->renderSurface(), "texturpanel-border");
  auto* bare = new TTexturpanel(window);
  bare->resize(120, 40);
  bare->setRand(true);
  bare->setCaption("ohne Textur");
  save(bare->renderSurface(), "texturpanel-no-texture");
}

void floats(QWidget* window) {
  struct State { const char* name; int kind; };
  const State states[] = {{"normal", 0}, {"hovered", 1}, {"disabled", 2}, {"inactive-icon", 3}};
  for (const State& s : states) {
    auto* f = new TFloat(window);
    f->setBitmap(icon(Qt::yellow));
    // This state only sets the second bitmap; the widget stays enabled and is not hovered.
    if (s.kind == 3) f->setBitmapInactive(icon(Qt::gray));
    f->setCaption1("Neues");
    f->setCaption2("Spiel");
    if (s.kind == 1) enter(f);
    if (s.kind == 2) f->setEnabled(false);
    save(f->renderSurface(), QString("float-%1").arg(s.name));
    delete f;
  }
}

void labels(QWidget* window) {
  const std::pair<tstil, const char*> styles[] = {
      {tstil::Bottom, "bottom"}, {tstil::Center, "center"}, {tstil::sTop, "top"}};
  for (auto [style, name] : styles) {
    auto* l = new TLabel90(window);
    l->resize(17, 273);
    l->setCaption(" Neues Spiel");
    l->setFont(platform::Font::pixels("Arial Rounded MT Bold", 35, platform::clSilver));
    l->setStyle(style);
    save(l->renderSurface(), QString("label90-%1").arg(name));
    delete l;
  }
  auto* flat = new TLabel90(window);
  flat->resize(17, 200);
  flat->setCaption(" Flach");
  // The override applies to the whole program, so it is set back to 0 right after this picture;
  // otherwise the lamps, links and dialog drawn later would run under it too.
  platform::setScreenColourDepthOverride(8);
  save(flat->renderSurface(), "label90-8bit-flat");
  platform::setScreenColourDepthOverride(0);
}

void lamps(QWidget* window) {
  const std::pair<ttypfarb, const char*> colours[] = {
      {ttypfarb::afRot, "red"}, {ttypfarb::afGruen, "green"}, {ttypfarb::afGelb, "yellow"}, {ttypfarb::afBlau, "blue"}};
  // Status and colour are left untouched, so this picture shows the lamp as it is constructed.
  auto* off = new TBool(window);
  off->resize(30, 30);
  off->setLeuchtGroesse(6);
  save(off->renderSurface(), "bool-off");
  for (auto [c, name] : colours) {
    auto* b = new TBool(window);
    b->resize(30, 30);
    b->setLeuchtGroesse(6);
    b->setAktivFarbe(c);
    b->setStatus(true);
    save(b->renderSurface(), QString("bool-on-%1").arg(name));
  }
}

void links(QWidget* window) {
  for (int hovered = 0; hovered < 2; ++hovered) {
    auto* l = new THyperLink(window);
    l->setCaption("www.beispiel.de");
    if (hovered) enter(l);
    save(l->grab().toImage(), hovered ? "hyperlink-hovered" : "hyperlink-normal");
    delete l;
  }
}

void dialog(TImage* tex) {
  // A window of its own, which deletes the widgets below when it leaves scope. The texture image
  // belongs to the main window and outlives it.
  QWidget w;
  w.resize(350, 140);
  auto* strip = new TLabel90(&w);
  strip->setObjectName("Label901");
  strip->setGeometry(0, 0, 28, 140);
  strip->setCaption(" Neues Spiel");
  strip->setFont(platform::Font::pixels("Arial", 20, platform::clSilver));
  auto* panel = new TTexturpanel(&w);
  // The width is read only after caption and font are set, because both can change it. A strip of
  // 28 leaves 322 for the panel.
  panel->setGeometry(strip->width(), 0, 350 - strip->width(), 140);  // the strip fits its caption
  panel->setTexturbild(tex);
  auto* ok = new TLMButton(panel);
  ok->setGeometry(10, 105, 110, 22);
  ok->setCaption("Spiel starten");
  ok->setColor(platform::clLime);
  auto* cancel = new TLMButton(panel);
  cancel->setGeometry(200, 105, 110, 22);
  cancel->setCaption("Abbruch");
  cancel->setNewStyle(true);
  auto* lamp = new TBool(panel);
  lamp->setGeometry(10, 10, 20, 20);
  lamp->setAktivFarbe(ttypfarb::afGruen);
  lamp->setStatus(true);
  auto* fl = new TFloat(panel);
  fl->move(60, 10);
  fl->setBitmap(icon(Qt::cyan));
  fl->setCaption1("Hilfe");
  auto* link = new THyperLink(panel);
  link->move(150, 30);
  link->setCaption("www.beispiel.de");
  w.show();
  save(w.grab().toImage(), "dialog");
}

}  // namespace

int main(int argc, char** argv) {
  // Renders to files only: no display needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt picks its platform plugin while the application is constructed, so the variable above has
  // to be set before this line.
  platform::Application app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: gallery FOLDER\n");
    return 2;
  }
  folder = QString::fromLocal8Bit(argv[1]);
  QCursor::setPos(-1000, -1000);  // hover only where a picture asks for it
  QDir().mkpath(folder);
  QWidget window;
  window.resize(400, 300);
  window.show();
  window.activateWindow();
  // A timeout only prints a note: the run goes on and the exit code is unaffected, but the focused
  // and space pictures may then show no focus.
  if (!QTest::qWaitForWindowActive(&window)) std::fprintf(stderr, "window not active: no focus pictures\n");
  // Serves only as the source of the texture, hence hidden. As a child of the window it lives as
  // long as the panels that use it.
  auto* tex = new TImage(&window);
  tex->resize(40, 30);
  tex->setPicture(TPicture::fromBitmap(texture()));
  tex->hide();
  buttons(&window);
  panels(&window, tex);
  floats(&window);
  labels(&window);
  lamps(&window);
  links(&window);
  dialog(tex);
  // Has to come last, since it lays out what the calls above have put into the sheet.
  saveOverview();
  return failed ? 1 : 0;
}
