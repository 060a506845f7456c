/*
 * Draws the question or the congratulation into picture_ through canvas_, and paintEvent only
 * copies that picture to the widget. LayOutQuestion computes the answers' bands, ShowQuestion
 * draws along them and stores them, and mouse moves look them up to find the slot. Highlighting
 * changes the picture itself by inverting a band, so inverted_ records each band's current state
 * and hoveredSlot_ the slot to restore. A new question, a win or Clear has to reset all three
 * through forgetAnswers.
 */
#include "ratefix/game/question_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "components/dialog_look.h"
#include "platform/qt/colours.h"

namespace ratefix {
namespace {

constexpr unsigned kWrappedText = platform::TextWordBreak | platform::TextExpandTabs;

const platform::Font kAnswerFont = platform::Font::points("Times New Roman", 14, Qt::black);

platform::Font winnerFont() {
  platform::Font f = platform::Font::points("Times New Roman", 20, Qt::black);
  f.bold = true;
  return f;
}

constexpr int kMarkLeft = 2;    // the marks fit the answers' 10-pixel left margin
constexpr int kMarkRight = 9;
constexpr int kFrameWidth = 1;
const QRect kNeuesSpielPlace(149, 128, 150, 30);

// QRect includes both corner points, hence the -1: x runs from 10 to 437, which is 428 pixels
// wide, and the box is 157 high.
QRect questionBox() { return QRect(QPoint(10, 10), QPoint(kPanelWidth - 10 - 1, kPanelHeight - 10 - 1)); }
// As high as the question's box wherever it starts, so a low answer's box reaches past the panel's
// lower edge.
QRect answerBox(int top) { return QRect(QPoint(10, top), QPoint(kPanelWidth - 10 - 1, top + kPanelHeight - 20 - 1)); }

}  // namespace

QuestionLayout LayOutQuestion(platform::Canvas& c, const std::string& frage, const AnswerTexts& antworten) {
  c.font = kAnswerFont;
  QuestionLayout l;
  QRect box = questionBox();
  l.questionBoxHeight = box.height();
  l.lineHeight = c.textHeight("E");
  // TextCalcRect only measures and returns the wrapped height; nothing is drawn.
  l.questionHeight = c.drawText(box, frage, kWrappedText | platform::TextCalcRect);
  // Leaves room for the yellow margin and the double rule: a question 42 high puts the rules at 52
  // and 54 and the first answer at 57.
  int t = l.questionHeight + 15;
  for (size_t s = 0; s < l.bands.size(); ++s) {
    QRect r = answerBox(t);
    const int ha = c.drawText(r, antworten[s], kWrappedText | platform::TextCalcRect);
    // Each band starts on the row where the one before ends, without a gap.
    l.bands[s] = {t, t + ha};
    t += ha;
  }
  // Looks through the question first, then the answers in order, and stops at the first word
  // found. Only spaces separate words; two in a row give an empty word.
  for (const std::string* text : {&frage, &antworten[0], &antworten[1], &antworten[2]}) {
    for (size_t start = 0; start < text->size() && l.tooWideWord.empty();) {
      size_t end = std::min(text->find(' ', start), text->size());
      std::string word = text->substr(start, end - start);
      if (c.textWidth(word) > box.width()) l.tooWideWord = word;
      start = end + 1;
    }
  }
  return l;
}

QuestionLayout MeasureQuestion(const std::string& frage, const AnswerTexts& antworten) {
  // One pixel is enough, since the layout only measures and never draws.
  QImage scratch(1, 1, QImage::Format_RGB32);
  platform::Canvas c(scratch);
  return LayOutQuestion(c, frage, antworten);
}

TQuestionPanel::TQuestionPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("display");
  setFixedSize(kPanelWidth, kPanelHeight);
  // Without tracking, Qt sends move events only while a button is held, and hovering would not
  // work.
  setMouseTracking(true);
  NeuesSpielButton = MakeDialogButton(this, "Neues Spiel", platform::clLime, kNeuesSpielPlace);
  NeuesSpielButton->setObjectName("NeuesSpielButton");
  NeuesSpielButton->setFont(platform::Font::pixels("Arial", 16, platform::clBlack));
  NeuesSpielButton->OnClick = [this](QObject*) {
    if (OnNeuesSpiel) OnNeuesSpiel();
  };
  NeuesSpielButton->hide();
}

void TQuestionPanel::forgetAnswers() {
  // Empty bands contain no row, so a mouse move finds no slot until the next question is drawn.
  bands_ = {};
  inverted_ = {};
  hoveredSlot_ = 0;
}

void TQuestionPanel::ShowQuestion(int number, const std::string& frage, const AnswerTexts& antworten) {
  forgetAnswers();
  NeuesSpielButton->hide();
  const int w = kPanelWidth;
  picture_ = platform::Canvas::makePicture(w, kPanelHeight, platform::clAqua);
  platform::Canvas& c = canvas_;
  c.backgroundMode = platform::BackgroundMode::Transparent;
  // Also leaves canvas_ in the answer font, which the drawing below relies on; the last drawing
  // may have left the small number font or the winner's.
  const QuestionLayout layout = LayOutQuestion(c, frage, antworten);

  const int hq = layout.questionHeight;
  const QColor yellow(255, 255, 0);
  c.pen = {yellow, 1};
  c.brush = {yellow, platform::BrushStyle::Solid};
  c.rectangle(0, 0, w, hq + 10);
  QRect box = questionBox();
  c.drawText(box, frage, kWrappedText);

  c.pen = {Qt::black, 1};
  for (int y : {hq + 10, hq + 12}) {
    c.moveTo(0, y);
    c.lineTo(w, y);
  }

  for (size_t s = 0; s < bands_.size(); ++s) {
    QRect r = answerBox(layout.bands[s].top);
    c.drawText(r, antworten[s], kWrappedText);
  }
  bands_ = layout.bands;

  c.font = platform::Font::points("Times New Roman", 8, Qt::black);
  const std::string digits = std::to_string(number);
  // Moved left by its own width, so the number ends at the right edge whatever its digits.
  c.textOut(w - c.textWidth(digits), 0, digits);
  repaintNow();
}

void TQuestionPanel::displayMouseMove(int /*x*/, int y) {
  if (AcceptsAnswer && !AcceptsAnswer()) return;
  // Stays 0 over the question and below the answers, which takes the highlight away. With bands 57
  // to 78 and 78 to 99, row 78 belongs to slot 2 alone.
  int k = 0;
  for (int slot = 1; slot <= 3; ++slot)
    if (Band(slot).contains(y)) k = slot;
  HoverSlot(k);
}

void TQuestionPanel::HoverSlot(int k) {
  // A repeated slot must stop here: inverting it again would remove the highlight.
  if (k < 0 || k > 3 || k == hoveredSlot_) return;
  if (k != 0) invert(k);
  if (hoveredSlot_ != 0) invert(hoveredSlot_);
  hoveredSlot_ = k;
  repaintNow();
}

// Leaves hoveredSlot_ alone, so a later HoverSlot still inverts the band of the slot it remembers.
void TQuestionPanel::InvertBand(int slot) {
  if (slot < 1 || slot > 3) return;
  invert(slot);
  repaintNow();
}

// Does not repaint, so callers can combine several changes into one. slot must be 1 to 3, as Band
// throws otherwise.
void TQuestionPanel::invert(int slot) {
  const AnswerBand& b = Band(slot);
  canvas_.invertRect(0, b.top, picture_.width(), b.bottom);
  inverted_[size_t(slot) - 1] = !inverted_[size_t(slot) - 1];
}

void TQuestionPanel::MarkAnswer(int slot, AnswerMark mark) {
  if (slot < 1 || slot > 3 || picture_.isNull()) return;
  const AnswerBand& b = Band(slot);
  // Before a question is laid out, or when its text has no height, there is no band to mark.
  if (b.bottom <= b.top) return;
  // Drawn black on the band as first drawn, then inverted again where the band is highlighted.
  const bool highlighted = inverted_[size_t(slot) - 1];
  if (highlighted) invert(slot);
  platform::Canvas& c = canvas_;
  c.pen = {Qt::black, 2};
  // Centres the mark on the answer's first line: in a band 63 high with a cell height of 21, mid
  // is 10 rows below the top.
  const int lineHeight = std::min(b.bottom - b.top, platform::cellHeight(kAnswerFont));
  const int mid = b.top + lineHeight / 2;
  if (mark == AnswerMark::ChosenWrong) {
    c.moveTo(kMarkLeft, mid - 4);
    c.lineTo(kMarkRight, mid + 3);
    c.moveTo(kMarkLeft, mid + 3);
    c.lineTo(kMarkRight, mid - 4);
  } else {
    c.moveTo(kMarkLeft, mid - 1);
    c.lineTo(kMarkLeft + 3, mid + 3);
    c.lineTo(kMarkRight, mid - 5);
  }
  if (mark != AnswerMark::Right) {
    c.pen = {Qt::black, kFrameWidth};
    c.brush.style = platform::BrushStyle::Clear;
    c.rectangle(0, b.top, picture_.width(), b.bottom);
    // canvas_ keeps its brush between drawings, so the clear style needed for the frame is taken
    // back.
    c.brush.style = platform::BrushStyle::Solid;
  }
  if (highlighted) invert(slot);
  repaintNow();
}

void TQuestionPanel::ShowWinner(const std::string& name) {
  // The congratulation has no answers to highlight.
  forgetAnswers();
  const int w = kPanelWidth;
  picture_ = platform::Canvas::makePicture(w, kPanelHeight, platform::clAqua);
  platform::Canvas& c = canvas_;
  c.font = winnerFont();
  c.backgroundMode = platform::BackgroundMode::Transparent;
  const std::string text = "Herzlichen Gl\xFC" "ckwunsch, " + name + ",\rSie haben das Spiel gewonnen!";
  QRect box(QPoint(10, 16), QPoint(w - 10 - 1, kPanelHeight - 1));
  // Measured before anything is drawn, because the yellow box must go under the text and its
  // height depends on the wrapping.
  const int h = c.drawText(box, text, kWrappedText | platform::TextCenter | platform::TextCalcRect);
  const QColor yellow(255, 255, 0);
  c.pen = {yellow, 1};
  c.brush = {yellow, platform::BrushStyle::Solid};
  c.rectangle(0, 0, w, h + 32);
  box = QRect(QPoint(10, 16), QPoint(w - 10 - 1, kPanelHeight - 1));
  c.drawText(box, text, kWrappedText | platform::TextCenter);
  c.pen = {Qt::black, 1};
  for (int y : {h + 32, h + 34}) {
    c.moveTo(0, y);
    c.lineTo(w, y);
  }
  // In the middle of what the text leaves below the rule.
  const int below = h + 35;
  // With h = 60, below is 95 and the button goes to (95 + 177 - 30) / 2 = 121. For a long text max
  // keeps it from moving up over the rule.
  NeuesSpielButton->move(kNeuesSpielPlace.x(),
                         std::max(below, (below + kPanelHeight - kNeuesSpielPlace.height()) / 2));
  NeuesSpielButton->show();
  repaintNow();
}

void TQuestionPanel::Clear() {
  forgetAnswers();
  NeuesSpielButton->hide();
  // With a null picture paintEvent draws nothing and MarkAnswer returns early.
  picture_ = QImage();
  repaintNow();
}

// repaint paints before it returns, so a change is on screen even if the caller does not go back
// to the event loop at once.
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

// The picture is drawn at 0, 0, so widget coordinates are picture coordinates too.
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
  // Runs first, so HoveredSlot is already up to date when OnMouseMove is called.
  displayMouseMove(p.x(), p.y());
  if (OnMouseMove) OnMouseMove(this, e->modifiers(), p.x(), p.y());
}

}  // namespace ratefix
