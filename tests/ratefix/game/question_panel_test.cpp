/*
 * Tests the question panel by the pixels it paints. The fixture shows a question, keeps a copy of
 * the fresh picture and builds the expected picture for a highlight by inverting bands in that
 * copy, so whole images can be compared after each mouse move, key highlight or blink. Expected
 * positions come from the measured font height and from the bands the panel reports. Further tests
 * cover the answer marks, the winner's screen with its button, and the way from real Qt mouse
 * events to the handlers.
 */
#include "ratefix/game/question_panel.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <vector>

#include "platform/qt/canvas.h"
#include "tests/support/pictures.h"
#include "tests/support/test_app.h"

namespace ratefix {
namespace {

// The top byte is the alpha value. It takes part in every comparison, so a pixel must be opaque to
// match.
constexpr QRgb kAqua = 0xFF00FFFF, kYellow = 0xFFFFFF00, kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

// Measures the font on the machine that runs the test, so the expected rows hold whatever height
// it gives. The small picture only gives the canvas something to belong to.
int lineHeight(int points) {
  QImage scratch = platform::Canvas::makePicture(10, 10);
  platform::Canvas c(scratch);
  c.font = platform::Font::points("Times New Roman", points);
  return c.textHeight("E");
}

// Looks for the exact colour in columns fromX up to, but not including, toX; a smoothed edge pixel
// of a mixed shade does not count.
bool rowHas(const QImage& img, int y, QRgb colour, int fromX = 0, int toX = kPanelWidth) {
  for (int x = fromX; x < toX; ++x)
    if (img.pixel(x, y) == colour) return true;
  return false;
}

class QuestionPanelTest : public ::testing::Test, private testing_support::WithTestApp {
 protected:
  void show(const std::string& frage, const AnswerTexts& a, int number = 1) {
    panel.ShowQuestion(number, frage, a);
    // A deep copy, so that later highlights and marks in the panel's own picture leave this
    // reference alone.
    drawn = panel.Picture().copy();
  }
  // The picture as drawn, with the bands of the given slots inverted.
  QImage invertedBands(std::initializer_list<int> which) const {
    QImage img = drawn.copy();
    platform::Canvas c(img);
    // Bands are half open: bottom is the first row below the band and equals the next band's top,
    // so neighbours share no row.
    for (int s : which) c.invertRect(0, panel.Band(s).top, kPanelWidth, panel.Band(s).bottom);
    return img;
  }
  int middleOf(int slot) const { return (panel.Band(slot).top + panel.Band(slot).bottom) / 2; }

  // Base classes are constructed before members, so WithTestApp comes first; Qt allows no widget
  // before the application object.
  TQuestionPanel panel;
  QImage drawn;
  const AnswerTexts shortAnswers{"Berlin", "Bonn", "M\xFCnchen"};
};

TEST_F(QuestionPanelTest, EmptyBeforeTheFirstQuestion) {
  EXPECT_TRUE(panel.Picture().isNull());
  EXPECT_EQ(panel.HoveredSlot(), 0);
  EXPECT_EQ(panel.size(), QSize(kPanelWidth, kPanelHeight));
}

TEST_F(QuestionPanelTest, LayoutOfQuestionRulesAndAnswers) {
  show("Welche Stadt ist die Hauptstadt?", shortAnswers, 7);
  const int line = lineHeight(14);
  // Everything below hangs on this height. With a line of 21 rows the yellow box ends at row 30,
  // the two black rules lie at 31 and 33, and the answers start at 36, 57 and 78.
  const int hq = line;  // one line of question
  EXPECT_EQ(drawn.pixel(0, 0), kYellow);
  EXPECT_EQ(drawn.pixel(kPanelWidth - 1, hq + 9), kYellow);
  EXPECT_EQ(drawn.pixel(0, hq + 10), kBlack);
  EXPECT_EQ(drawn.pixel(kPanelWidth - 1, hq + 10), kBlack);
  EXPECT_EQ(drawn.pixel(0, hq + 11), kAqua);
  EXPECT_EQ(drawn.pixel(kPanelWidth - 1, hq + 12), kBlack);
  EXPECT_EQ(drawn.pixel(0, hq + 13), kAqua);
  EXPECT_EQ(drawn.pixel(0, kPanelHeight - 1), kAqua);
  // The question's text is black on the yellow box, starting at x = 10.
  EXPECT_TRUE(rowHas(drawn, 10 + line / 2, kBlack, 10, 30));
  // The left margin stays free of ink; the answers' marks need the same ten columns.
  EXPECT_FALSE(rowHas(drawn, 10 + line / 2, kBlack, 0, 10));
  // Answers follow without a gap, one line each, the first 15 below the question's height.
  EXPECT_EQ(panel.Band(1).top, hq + 15);
  EXPECT_EQ(panel.Band(1).bottom, hq + 15 + line);
  EXPECT_EQ(panel.Band(2).top, panel.Band(1).bottom);
  EXPECT_EQ(panel.Band(3).top, panel.Band(2).bottom);
  EXPECT_EQ(panel.Band(3).bottom, hq + 15 + 3 * line);
  for (int s = 1; s <= 3; ++s) EXPECT_TRUE(rowHas(drawn, middleOf(s), kBlack, 10, 40)) << s;
  EXPECT_EQ(panel.HoveredSlot(), 0);
}

TEST_F(QuestionPanelTest, LongTextsWrapAndTheirBandsCoverEveryLine) {
  const std::string longText =
      "Dies ist eine sehr lange Antwort, die ganz gewiss nicht auf eine einzige Zeile des "
      "Feldes passt und deshalb umbrochen werden muss";
  show(longText, {"kurz", longText, "auch kurz"});
  // The question's height is worked back from the first band, which starts 15 rows below it, and
  // must be a whole number of lines.
  const int line = lineHeight(14);
  // Question and answer 2 are the same text in the same width: the same lines.
  const int hq = panel.Band(1).top - 15;
  EXPECT_GE(hq, 2 * line);
  EXPECT_EQ(hq % line, 0);
  EXPECT_EQ(drawn.pixel(0, hq + 9), kYellow);
  EXPECT_EQ(drawn.pixel(0, hq + 10), kBlack);
  EXPECT_EQ(panel.Band(1).bottom - panel.Band(1).top, line);
  EXPECT_EQ(panel.Band(2).bottom - panel.Band(2).top, hq);
  EXPECT_EQ(panel.Band(3).top, panel.Band(2).bottom);
  // Ink on the last line of answer 2.
  EXPECT_TRUE(rowHas(drawn, panel.Band(2).bottom - line / 2, kBlack, 10, 60));
}

// Text drawing that treats an ampersand as the prefix of a shortcut key would swallow it and leave
// this band without ink.
TEST_F(QuestionPanelTest, AmpersandIsShownAsText) {
  show("A", {"&", "B", "C"});
  EXPECT_TRUE(rowHas(drawn, middleOf(1), kBlack, 10, 30));
}

TEST_F(QuestionPanelTest, NumberEndsAtTheRightEdgeOfTheFirstLine) {
  // Searches only the right half and only the height of an 8 point line, so the short question on
  // the left is not taken for the number. Without any ink the result is kPanelWidth, which the
  // first check below rejects.
  auto leftmostInk = [&](int number) {
    show("Frage", shortAnswers, number);
    int left = kPanelWidth;
    for (int y = 0; y < lineHeight(8); ++y)
      for (int x = kPanelWidth / 2; x < kPanelWidth; ++x)
        if (drawn.pixel(x, y) == kBlack) left = std::min(left, x);
    return left;
  };
  const int one = leftmostInk(1);
  const int many = leftmostInk(12345);
  EXPECT_LT(one, kPanelWidth);
  EXPECT_GT(one, kPanelWidth - 12);
  // Five digits must reach at least 10 columns further left than one, while the end of the number
  // stays at the edge.
  EXPECT_LT(many, one - 10);
  EXPECT_GT(many, kPanelWidth - 50);  // 8 point, not 14
  EXPECT_TRUE(rowHas(drawn, 3, kBlack, kPanelWidth - 6, kPanelWidth));
}

TEST_F(QuestionPanelTest, HoverFollowsTheBandsOnly) {
  show("Frage", shortAnswers);
  struct Step {
    const char* what;
    int y;  // -1: middle of band `slot`
    int slot;
    int wantHovered;
    std::initializer_list<int> wantInverted;
  };
  // Lies between the rules and the first answer's top row, so it belongs to no band.
  const int above = panel.Band(1).top - 3;
  const Step steps[] = {
      {"on the question", 12, 0, 0, {}},
      {"onto answer 2", -1, 2, 2, {2}},
      {"same band again", -1, 2, 2, {2}},
      {"on to answer 3", -1, 3, 3, {3}},
      {"last row of answer 3", panel.Band(3).bottom - 1, 0, 3, {3}},
      {"back above the answers", above, 0, 0, {}},
      {"onto answer 1", -1, 1, 1, {1}},
      {"below the answers", kPanelHeight - 1, 0, 0, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Far to the right of the short answers: a band reacts over its full width and not just where
    // its text is. Comparing the whole picture also shows that the band left behind was restored.
    panel.displayMouseMove(kPanelWidth - 5, s.y < 0 ? middleOf(s.slot) : s.y);
    EXPECT_EQ(panel.HoveredSlot(), s.wantHovered);
    EXPECT_EQ(panel.Picture(), invertedBands(s.wantInverted));
  }
}

TEST_F(QuestionPanelTest, NoHoverWhileNoAnswerIsAccepted) {
  bool accepts = false;
  // The panel asks on each move, so changing the variable is enough. Tests that leave
  // AcceptsAnswer unset get their highlight all the same.
  panel.AcceptsAnswer = [&] { return accepts; };
  show("Frage", shortAnswers);
  panel.displayMouseMove(20, middleOf(2));
  EXPECT_EQ(panel.HoveredSlot(), 0);
  EXPECT_EQ(panel.Picture(), drawn);
  accepts = true;
  panel.displayMouseMove(20, middleOf(2));
  EXPECT_EQ(panel.HoveredSlot(), 2);
}

TEST_F(QuestionPanelTest, NewQuestionClearsTheHover) {
  show("Frage", shortAnswers);
  panel.displayMouseMove(20, middleOf(1));
  ASSERT_EQ(panel.HoveredSlot(), 1);
  show("Frage", shortAnswers, 2);
  EXPECT_EQ(panel.HoveredSlot(), 0);
  // The first band must be back in its plain colour; a highlight carried over would show the
  // complement here.
  EXPECT_EQ(drawn.pixel(0, panel.Band(1).top), kAqua);
}

TEST_F(QuestionPanelTest, InvertBandBlinksAcrossTheFullWidth) {
  show("Frage", shortAnswers);
  panel.InvertBand(3);
  EXPECT_EQ(panel.Picture(), invertedBands({3}));
  EXPECT_EQ(panel.Picture().pixel(kPanelWidth - 1, panel.Band(3).top), 0xFFFF0000);  // aqua's complement
  panel.InvertBand(3);
  EXPECT_EQ(panel.Picture(), drawn);
  // Two inversions cancel out, so of five only the last one remains visible.
  for (int i = 0; i < 5; ++i) panel.InvertBand(3);  // an odd count ends highlighted
  EXPECT_EQ(panel.Picture(), invertedBands({3}));
  // Slots outside 1 to 3 are ignored, leaving the picture as it was.
  panel.InvertBand(0);
  panel.InvertBand(4);
  EXPECT_EQ(panel.Picture(), invertedBands({3}));
}

TEST_F(QuestionPanelTest, KeyboardHoverLooksAsTheMouseDoes) {
  show("Frage", shortAnswers);
  panel.AcceptsAnswer = [] { return true; };
  panel.displayMouseMove(20, middleOf(3));
  const QImage byMouse = panel.Picture().copy();
  panel.displayMouseMove(20, 0);
  panel.HoverSlot(3);
  EXPECT_EQ(panel.HoveredSlot(), 3);
  EXPECT_EQ(panel.Picture(), byMouse);
  // An unknown slot keeps the present highlight, whereas 0 removes it.
  panel.HoverSlot(4);
  EXPECT_EQ(panel.HoveredSlot(), 3);
  panel.HoverSlot(0);
  EXPECT_EQ(panel.Picture(), drawn);
}

// The pixels of the answer's left margin that differ from the band's background.
std::vector<QPoint> markPixels(const QImage& img, const AnswerBand& b) {
  std::vector<QPoint> out;
  // Sampled near the bottom of the margin, clear of the mark. Skipping three rows at top and
  // bottom and the first two columns keeps the frame out of the result.
  const QRgb background = img.pixel(5, b.bottom - 3);
  for (int y = b.top + 3; y < b.bottom - 3; ++y)
    for (int x = 2; x < 10; ++x)
      if (img.pixel(x, y) != background) out.push_back({x, y - b.top});
  return out;
}

TEST_F(QuestionPanelTest, MarksTellTheChosenAndTheRightAnswerApart) {
  show("Frage", shortAnswers);
  panel.HoverSlot(2);
  panel.MarkAnswer(2, AnswerMark::ChosenWrong);
  panel.MarkAnswer(1, AnswerMark::Right);
  const QImage& img = panel.Picture();
  const AnswerBand b1 = panel.Band(1), b2 = panel.Band(2);
  const int mid1 = middleOf(1), mid2 = middleOf(2);
  // The chosen answer stays highlighted inside a frame in its text colour.
  EXPECT_EQ(img.pixel(kPanelWidth - 40, mid2), 0xFFFF0000u);
  for (QPoint p : {QPoint(0, mid2), QPoint(kPanelWidth - 1, mid2), QPoint(200, b2.top),
                   QPoint(200, b2.bottom - 1)})
    EXPECT_EQ(img.pixel(p), kWhite) << p.x() << "," << p.y();
  // The right answer has no frame, only its mark.
  EXPECT_EQ(img.pixel(kPanelWidth - 1, mid1), kAqua);
  EXPECT_EQ(img.pixel(200, b1.top), kAqua);
  // Only positions are kept, not colours. That allows the black tick on a plain band to be
  // compared later with the white one on a highlighted band.
  const std::vector<QPoint> tick = markPixels(img, b1), cross = markPixels(img, b2);
  EXPECT_GE(tick.size(), 8u);
  EXPECT_GE(cross.size(), 8u);
  EXPECT_NE(tick, cross) << "tick and cross have different shapes";
  for (QPoint p : tick) EXPECT_EQ(img.pixel(p.x(), p.y() + b1.top), kBlack);
  for (QPoint p : cross) EXPECT_EQ(img.pixel(p.x(), p.y() + b2.top), kWhite);

  // Marks invert with their band, so the blinking keeps them readable.
  const QImage marked = img.copy();
  // Inverting turns the black tick on aqua into a white one on red, and a second inversion must
  // give back every pixel.
  panel.InvertBand(1);
  for (QPoint p : tick) EXPECT_EQ(panel.Picture().pixel(p.x(), p.y() + b1.top), kWhite);
  panel.InvertBand(1);
  EXPECT_EQ(panel.Picture(), marked);

  // A right choice is framed and ticked.
  show("Frage", shortAnswers);
  panel.HoverSlot(3);
  panel.MarkAnswer(3, AnswerMark::ChosenRight);
  EXPECT_EQ(panel.Picture().pixel(kPanelWidth - 1, middleOf(3)), kWhite);
  EXPECT_EQ(markPixels(panel.Picture(), panel.Band(3)), tick);
  // Slots that do not exist must be harmless; no picture is compared after them.
  panel.MarkAnswer(0, AnswerMark::Right);
  panel.MarkAnswer(4, AnswerMark::Right);
}

TEST_F(QuestionPanelTest, WinnerIsLargeAndOffersTheNextGame) {
  show("Frage", shortAnswers);
  panel.displayMouseMove(20, middleOf(2));
  int asked = 0;
  panel.OnNeuesSpiel = [&] { ++asked; };
  EXPECT_TRUE(panel.NeuesSpielButton->isHidden());
  panel.ShowWinner("Anna");
  const QImage& img = panel.Picture();
  EXPECT_EQ(panel.HoveredSlot(), 0);
  EXPECT_EQ(img.pixel(0, 0), kYellow);
  // Two centred lines in a font far above the question's 14 points.
  std::vector<std::pair<int, int>> lines;  // first and last row with ink
  for (int y = 0; y < kPanelHeight; ++y) {
    if (!rowHas(img, y, kBlack, 10, kPanelWidth - 10)) continue;
    // Joins neighbouring rows with ink into one block and opens a new one after a gap: ink in rows
    // 20 to 22 and in row 40 gives the pairs 20, 22 and 40, 40.
    if (lines.empty() || y > lines.back().second + 1) lines.push_back({y, y});
    else lines.back().second = y;
  }
  ASSERT_GE(lines.size(), 3u);  // two lines of text, then the double rule
  int left = kPanelWidth, right = 0;
  for (int y = lines[0].first; y <= lines[0].second; ++y)
    for (int x = 0; x < kPanelWidth; ++x)
      if (img.pixel(x, y) == kBlack) left = std::min(left, x), right = std::max(right, x);
  EXPECT_GT(lines[0].second - lines[0].first, lineHeight(14) / 2 + 4);
  // The margins left and right of the first line may differ by 2 pixels, which leaves room for
  // rounding and the letters' own side spacing.
  EXPECT_NEAR(left, kPanelWidth - 1 - right, 2);
  // The button below the text.
  EXPECT_FALSE(panel.NeuesSpielButton->isHidden());
  EXPECT_GT(panel.NeuesSpielButton->y(), lines[1].second);
  EXPECT_LE(panel.NeuesSpielButton->geometry().bottom(), kPanelHeight - 1);
  EXPECT_EQ(panel.NeuesSpielButton->Caption(), "Neues Spiel");
  panel.NeuesSpielButton->Click();
  EXPECT_EQ(asked, 1);
  // Nothing to highlight; the next question takes the button away.
  panel.AcceptsAnswer = [] { return true; };
  // Even while answers are accepted, the winner's screen has no bands to highlight.
  panel.displayMouseMove(20, 10);
  EXPECT_EQ(panel.HoveredSlot(), 0);
  show("Frage", shortAnswers);
  EXPECT_TRUE(panel.NeuesSpielButton->isHidden());
}

TEST_F(QuestionPanelTest, ClearLeavesItEmpty) {
  show("Frage", shortAnswers);
  panel.HoverSlot(1);
  panel.Clear();
  EXPECT_TRUE(panel.Picture().isNull());
  EXPECT_EQ(panel.HoveredSlot(), 0);
  panel.displayMouseMove(20, 40);
  EXPECT_EQ(panel.HoveredSlot(), 0);
  // Clear has to take away the winner's button as well, since it is a widget of its own and not
  // part of the picture.
  panel.ShowWinner("Anna");
  panel.Clear();
  EXPECT_TRUE(panel.NeuesSpielButton->isHidden());
}

TEST_F(QuestionPanelTest, MouseEventsReachTheHandlers) {
  show("Frage", shortAnswers);
  std::vector<std::string> calls;
  panel.OnMouseDown = [&](QObject* sender, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
    EXPECT_EQ(sender, &panel);
    calls.push_back("down " + std::to_string(b == Qt::LeftButton) + " " + std::to_string(x) + "," +
                    std::to_string(y));
  };
  panel.OnMouseUp = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    calls.push_back("up " + std::to_string(x) + "," + std::to_string(y));
  };
  const QPointF at(30, middleOf(3));
  auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
    // sendEvent runs the handlers before it returns, so each result can be checked at once. As
    // with real events, a move names no button, and a release no longer lists the button among
    // those held.
    QMouseEvent e(type, at, panel.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&panel, &e);
  };
  send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(panel.HoveredSlot(), 3);
  send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
  const std::string y = std::to_string(middleOf(3));
  // The 1 after "down" says that the left button was reported.
  EXPECT_EQ(calls, (std::vector<std::string>{"down 1 30," + y, "up 30," + y}));
}

TEST_F(QuestionPanelTest, WidgetShowsThePicture) {
  show("Wie viele Beine hat eine Spinne?\tZ\xE4hlen Sie genau!", {"Sechs", "Acht", "Zehn"}, 12);
  panel.displayMouseMove(20, middleOf(2));
  // QImage's comparison also looks at the pixel format, so the grabbed picture is converted before
  // it is compared.
  const QImage shown = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown, panel.Picture());
  // The pictures for viewing are written only when a folder for them is set; nothing in this block
  // is checked.
  if (auto dir = testing_support::pictureFolder()) {
    panel.grab().save(dir->filePath("question_panel.png"));
    panel.HoverSlot(0);
    panel.HoverSlot(1);
    panel.MarkAnswer(1, AnswerMark::ChosenWrong);
    panel.MarkAnswer(2, AnswerMark::Right);
    panel.InvertBand(2);
    panel.grab().save(dir->filePath("question_panel_marks.png"));
    panel.Picture().copy(0, 0, 160, 110).scaled(640, 440).save(dir->filePath("question_panel_marks_4x.png"));
    panel.ShowWinner("J\xFCrgen");
    panel.grab().save(dir->filePath("question_panel_winner.png"));
  }
}

}  // namespace
}  // namespace ratefix
