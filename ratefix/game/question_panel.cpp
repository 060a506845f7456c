#include "ratefix/game/question_panel.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/colours.h"

namespace ratefix {
namespace {

// '&' in a question is text, not a mnemonic marker.
constexpr unsigned kWrappedText =
    platform::TextWordBreak | platform::TextExpandTabs | platform::TextNoPrefix;

}  // namespace

TQuestionPanel::TQuestionPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("display");
  setFixedSize(kPanelWidth, kPanelHeight);
  setMouseTracking(true);
}

void TQuestionPanel::ShowQuestion(int number, const std::string& frage, const AnswerTexts& antworten) {
  hoveredSlot_ = 0;
  const int w = kPanelWidth, h = kPanelHeight;
  picture_ = platform::Canvas::makePicture(w, h, platform::clAqua);
  platform::Canvas& c = canvas_;
  c.font = platform::Font::points("Times New Roman", 14, Qt::black);
  c.backgroundMode = platform::BackgroundMode::Transparent;

  QRect box(QPoint(10, 10), QPoint(w - 10 - 1, h - 10 - 1));
  const int hq = c.drawText(box, frage, kWrappedText | platform::TextCalcRect);
  const QColor yellow(255, 255, 0);
  c.pen = {yellow, 1};
  c.brush = {yellow, platform::BrushStyle::Solid};
  c.rectangle(0, 0, w, hq + 10);
  c.drawText(box, frage, kWrappedText);

  c.pen = {Qt::black, 1};
  for (int y : {hq + 10, hq + 12}) {
    c.moveTo(0, y);
    c.lineTo(w, y);
  }

  int t = hq + 15;
  for (size_t s = 0; s < bands_.size(); ++s) {
    QRect r(QPoint(10, t), QPoint(w - 10 - 1, t + h - 20 - 1));
    const int ha = c.drawText(r, antworten[s], kWrappedText | platform::TextCalcRect);
    c.drawText(r, antworten[s], kWrappedText);
    bands_[s] = {t, t + ha};
    t += ha;
  }

  c.font = platform::Font::points("Times New Roman", 8, Qt::black);
  const std::string digits = std::to_string(number);
  c.textOut(w - c.textWidth(digits), 0, digits);
  repaintNow();
}

void TQuestionPanel::displayMouseMove(int /*x*/, int y) {
  if (AcceptsAnswer && !AcceptsAnswer()) return;
  int k = 0;
  for (int slot = 1; slot <= 3; ++slot)
    if (Band(slot).contains(y)) k = slot;
  if (k == hoveredSlot_) return;
  if (k != 0) invert(k);
  if (hoveredSlot_ != 0) invert(hoveredSlot_);
  hoveredSlot_ = k;
  repaintNow();
}

void TQuestionPanel::InvertBand(int slot) {
  if (slot < 1 || slot > 3) return;
  invert(slot);
  repaintNow();
}

void TQuestionPanel::invert(int slot) {
  const AnswerBand& b = Band(slot);
  canvas_.invertRect(0, b.top, picture_.width(), b.bottom);
}

void TQuestionPanel::ShowWinner(const std::string& name) {
  // The congratulation has no answers to highlight.
  bands_ = {};
  hoveredSlot_ = 0;
  picture_ = platform::Canvas::makePicture(kPanelWidth, kPanelHeight, Qt::white);
  platform::Canvas& c = canvas_;
  c.textOut(5, 5, "Herzlichen Gl\xFC" "ckwunsch, " + name + ",");
  c.textOut(5, 5 + c.textHeight("E"), "Sie haben das Spiel gewonnen!");
  repaintNow();
}

void TQuestionPanel::repaintNow() {
  if (isVisible())
    repaint();
  else
    update();
}

void TQuestionPanel::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;  // empty before the first game: the parent shows through
  QPainter p(this);
  p.drawImage(0, 0, picture_);
}

void TQuestionPanel::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (OnMouseDown) OnMouseDown(this, e->button(), e->modifiers(), p.x(), p.y());
}

void TQuestionPanel::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (OnMouseUp) OnMouseUp(this, e->button(), e->modifiers(), p.x(), p.y());
}

void TQuestionPanel::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  displayMouseMove(p.x(), p.y());
  if (OnMouseMove) OnMouseMove(this, e->modifiers(), p.x(), p.y());
}

}  // namespace ratefix
