#pragma once
// The spiral board: 35 yellow fields and the goal in the centre, drawn once into the picture
// `Image1`, and the four tokens that stand in the start area below field 1 and move along the
// fields. Tokens save the board pixels they cover and put them back when they move on.
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

namespace ratefix {

inline constexpr int kBoardWidth = 345;
inline constexpr int kBoardHeight = 337;
inline constexpr int kFieldCount = 35;
inline constexpr int kGoalField = 36;
inline constexpr int kTokenSize = 16;
inline constexpr int kTokenSlots = 4;
inline constexpr int kNoPosition = -1234;  // x of a token that was never drawn

// Points of fields 1..36 (36 the goal) at index 1..36; index 0 is unused.
using FieldTable = std::array<QPoint, kGoalField + 1>;
FieldTable ComputeFieldTable(int width, int height);

// The 16 x 16 pawn of a slot (1 red, 2 blue, 3 green, 4 magenta); white is transparent.
QImage TokenPicture(int slot);

// The board drawn on a fresh picture: stripes (aqua and silver at 8 bits per pixel or less),
// the four fans of silver lines, the fields and the line joining them.
QImage DrawBoardPicture(int width, int height, const FieldTable& fields);

struct TSpielstein {
  QImage picture;     // the slot's pawn
  QImage background;  // the board pixels the token covers now
  int x = kNoPosition;
  int y = 0;
  bool placed() const { return x != kNoPosition; }
};

// Called between the steps of a move animation with the pause in milliseconds; the main window
// passes one that keeps itself painted while holding user input back.
using WaitFunction = std::function<void(uint32_t ms)>;

class TBoard : public QWidget {
  Q_OBJECT

 public:
  // Pause after each of the 30 animation steps. The moves once took their time from the
  // drawing alone; today that is instantaneous, so a short pause keeps the move visible.
  static constexpr uint32_t kStepPauseMs = 10;

  explicit TBoard(QWidget* parent = nullptr);  // fixed size kBoardWidth x kBoardHeight

  // Slot 1..4; the picture is usually TokenPicture(slot). Forgets the token's position.
  void PrepareToken(int slot, const QImage& picture);
  // Computes the field table and draws the board picture (again, if called twice: tokens
  // drawn before are forgotten).
  void BuildBoard();
  // Draws the token with its top-left corner at (x, y), restoring the board where it stood,
  // and repaints at once.
  void DrawToken(int slot, int x, int y);
  // toField 0: one drawing in the start area. Otherwise 30 steps from the start area (fromField
  // 0) or from fromField to toField (the goal for anything above 35), `wait` called after each
  // step when given, and a last drawing exactly on the target.
  void MoveToken(int slot, int fromField, int toField, const WaitFunction& wait = {});
  // Puts back the board where the token stands and forgets its position.
  void RemoveToken(int slot);

  QPoint Field(int n) const;           // n 1..36; fields beyond the goal give the goal
  QPoint StartPosition(int slot) const;  // top-left of the slot's token in the start area
  QPoint FieldTokenPosition(int n) const;  // top-left that centres a token on field n
  const QImage& Picture() const { return picture_; }
  const TSpielstein& Token(int slot) const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  TSpielstein& token(int slot);
  void repaintNow();

  FieldTable fields_{};
  QImage picture_;
  std::array<TSpielstein, kTokenSlots> tokens_;
};

}  // namespace ratefix
