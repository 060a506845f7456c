#pragma once
// The question panel `display`: the question on a yellow box, a double rule, the three answers
// one below the other and the question's number in the top-right corner. The answer under the
// mouse is shown inverted; after a win it shows the congratulation.
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "components/events.h"
#include "components/lmbutton.h"
#include "platform/qt/canvas.h"
#include "ratefix/game/game_view.h"

namespace ratefix {

inline constexpr int kPanelWidth = 448;
inline constexpr int kPanelHeight = 177;

// The rows of one answer: top included, bottom excluded.
struct AnswerBand {
  int top = 0;
  int bottom = 0;
  bool contains(int y) const { return y >= top && y < bottom; }
};

// Where the panel puts a question: the wrapped question's height and the answers' bands, in
// the order given. ShowQuestion draws along it; the quiz editor measures questions with it.
struct QuestionLayout {
  int questionHeight = 0;
  int questionBoxHeight = 0;  // the question is cut below this
  int lineHeight = 0;
  std::array<AnswerBand, 3> bands{};
  std::string tooWideWord;  // the first word wider than a line, which the panel cuts off

  bool QuestionCut() const { return questionHeight > questionBoxHeight; }
  bool AnswersCut() const { return bands[2].bottom > kPanelHeight; }
};
// Sets the canvas's font to the question font.
QuestionLayout LayOutQuestion(platform::Canvas& c, const std::string& frage, const AnswerTexts& antworten);
// The same on a canvas of its own.
QuestionLayout MeasureQuestion(const std::string& frage, const AnswerTexts& antworten);

class TQuestionPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TQuestionPanel(QWidget* parent = nullptr);  // fixed size kPanelWidth x kPanelHeight

  // Draws the question and answers (slot s at index s-1) and sets HoveredSlot to 0. The caller
  // starts the sound "xxbb" (without waiting); the panel plays nothing itself.
  void ShowQuestion(int number, const std::string& frage, const AnswerTexts& antworten);
  int HoveredSlot() const { return hoveredSlot_; }
  // Highlights the band under y (x plays no part). Does nothing while AcceptsAnswer says no.
  void displayMouseMove(int x, int y);
  // Highlights slot k (0: none) as a mouse over its band does, whatever AcceptsAnswer says.
  void HoverSlot(int k);
  // Inverts the slot's band across the full width and repaints; twice restores it.
  void InvertBand(int slot);
  // A chosen answer is framed and gets a tick or a cross in the left margin, the right answer
  // a tick; marks are drawn in the text's colour, so they invert with their band.
  void MarkAnswer(int slot, AnswerMark mark);
  // The congratulation, large, with the button that starts the next game.
  void ShowWinner(const std::string& name);
  // Empty, as before the first game.
  void Clear();

  const AnswerBand& Band(int slot) const { return bands_.at(size_t(slot) - 1); }
  const QImage& Picture() const { return picture_; }  // null before the first drawing

  // Hovering only while this says yes (the main window: a game runs and takes an answer).
  // Unset: always.
  std::function<bool()> AcceptsAnswer;
  // Mouse events of the picture, in its coordinates. A move also goes to displayMouseMove
  // first, so OnMouseMove is optional; OnMouseDown / OnMouseUp lead to the game's handlers.
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  // "Neues Spiel" on the congratulation; hidden otherwise. Clicking it calls OnNeuesSpiel.
  TLMButton* NeuesSpielButton;
  std::function<void()> OnNeuesSpiel;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;

 private:
  void invert(int slot);
  void forgetAnswers();
  void repaintNow();

  QImage picture_;
  platform::Canvas canvas_{picture_};  // keeps font and colours between drawings
  std::array<AnswerBand, 3> bands_{};
  std::array<bool, 3> inverted_{};
  int hoveredSlot_ = 0;
};

}  // namespace ratefix
