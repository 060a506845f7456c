/*
 * Works the melody editor as a user would, with mouse events on its paint box and clicks on its
 * buttons, then checks the sheet, the current melody, the drawn picture and the sound buffers
 * written to a virtual device. Showing the window opens the sound device; closing it turns the
 * sheet into the current melody and shuts the device. The sheet starts with eight palette symbols,
 * and taking one puts a replacement in the palette, so a length of 9 means one placed symbol. The
 * sheet outlives closing, which the reopening tests depend on.
 */
#include "ratefix/music/musikUnit.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <utility>
#include <vector>

#include "components/image.h"
#include "components/label90.h"
#include "components/lmbutton.h"
#include "components/texturen.h"
#include "platform/audio/virtual_wave_out.h"
#include "platform/core/message_recorder.h"
#include "platform/qt/qt_text.h"
#include "ratefix/music/paint_box.h"
#include "ratefix/music/tone_synth.h"
#include "tests/support/pictures.h"
#include "tests/support/test_app.h"

using namespace ratefix;
using namespace platform;

namespace {

// Turns the used part of a melody into pitch and duration pairs that can be compared in one go.
// Pitch 0 is a rest, and durations count eighths: 2 for a quarter, 8 for a whole.
std::vector<std::pair<int, int>> pairsOf(const TMelody& m) {
  std::vector<std::pair<int, int>> v;
  for (int i = 0; i < m.usedPairs(); ++i) v.emplace_back(m.pairs[i].pitch, m.pairs[i].duration);
  return v;
}

QImage texture() {
  QImage t(40, 30, QImage::Format_RGB32);
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      // Values run from 150 to 150 + 22 + 12 = 184, so every channel stays in range without
      // clamping. At 10,0 the sum is 150 + 1 + 12 = 163, giving the colour 133,153,163.
      const int v = 150 + ((x * 7 + y * 13) % 23) + ((x / 10 + y / 10) % 2) * 12;
      t.setPixel(x, y, qRgb(v - 30, v - 10, v));
    }
  return t;
}

class MelodyEditorTest : public ::testing::Test {
 protected:
  // The application has to exist before SetUp creates the first widget.
  MelodyEditorTest() { testing_support::testApp(); }

  void SetUp() override {
    // Echo and the current melody live outside the editor, so whatever an earlier test left there
    // has to be cleared.
    EchoOff();
    CurrentMelody().count = 0;
    image = new TImage;
    image->setPicture(TPicture::fromBitmap(texture()));
    image->resize(40, 30);
    editor = new Tformmusik(image);
  }
  void TearDown() override {
    // The editor goes before the image it was built with. DoneSound runs last but still ahead of
    // the fixture's members, so the virtual backend is in place while the sound is shut down.
    delete editor;
    delete image;
    DoneSound();
  }

  // Builds the event as Qt reports it: a move has no changed button but the left one held, and a
  // release has the left button changed and none held. sendEvent delivers at once, so the effects
  // can be checked on return. Moves claim a held button even when no press came before.
  void send(QEvent::Type type, int x, int y) {
    const QPointF p(x, y);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, p, editor->PaintBox1->mapToGlobal(p), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(editor->PaintBox1, &e);
  }
  void press(int x, int y) { send(QEvent::MouseButtonPress, x, y); }
  void move(int x, int y) { send(QEvent::MouseMove, x, y); }
  void release(int x, int y) { send(QEvent::MouseButtonRelease, x, y); }
  // Drags from one point of the paint box to another and drops there.
  void drag(int fromX, int fromY, int toX, int toY) {
    press(fromX, fromY);
    move(toX, toY);
    release(toX, toY);
  }

  // Asks the list of opened devices first, since before the first opening there is no last device
  // to count on.
  size_t writes() { return backend->opened().empty() ? 0 : backend->last()->writeCount(); }
  void keep(const QImage& img, const char* name) {
    if (auto dir = testing_support::pictureFolder()) img.save(dir->filePath(name));
  }

  std::shared_ptr<VirtualWaveOut> backend = std::make_shared<VirtualWaveOut>(1);
  ScopedWaveOutBackend scope{backend};
  TImage* image = nullptr;
  Tformmusik* editor = nullptr;
};

// The palette's quarter note lies at 50,180; these grab it 2,20 into its box.
constexpr int QuarterX = 52, QuarterY = 200;
// Mouse Y that puts the grabbed quarter note's top at y.
int quarterMouseY(int top) { return top + 20; }

TEST_F(MelodyEditorTest, WindowAndControls) {
  EXPECT_EQ(fromQString(editor->windowTitle()), "Melodie f\xFCr Musikfrage eingeben/\xE4ndern");
  EXPECT_EQ(editor->size(), QSize(632, 317));
  EXPECT_EQ(editor->Label901->Caption(), " Musikfrage: Melodie...");
  EXPECT_EQ(editor->Label901->BgColor(), QColor(128, 128, 128));
  EXPECT_EQ(editor->Label901->Font().color, QColor(192, 192, 192));
  EXPECT_EQ(editor->Label901->Font().height, -32);
  EXPECT_EQ(editor->Label901->Style(), tstil::Bottom);
  EXPECT_TRUE(editor->Label901->Aniniation());
  // the strip fits its own width to the caption
  EXPECT_EQ(editor->Label901->pos(), QPoint(0, 0));
  EXPECT_EQ(editor->Label901->height(), 317);
  EXPECT_TRUE(editor->Label1->font().bold());
  // Passes only if neither of the two hints is set.
  EXPECT_FALSE(editor->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(editor->Label901->width(), 24) << "a 24-point caption";
  // Strip and panel fill the window's width without a gap: 24 + 608 = 632.
  EXPECT_EQ(editor->Texturpanel1->geometry(), QRect(24, 0, 608, 317)) << "beside the strip";
  EXPECT_EQ(editor->PaintBox1->geometry(), QRect(8, 8, 593, 217));
  EXPECT_EQ(editor->Label1->pos(), QPoint(8, 232));
  EXPECT_EQ(fromQString(editor->Label1->text()),
            "Ziehen Sie die gew\xFCnschten Noten/ Pausen einfach auf das System");
  EXPECT_EQ(editor->Bevel1->geometry(), QRect(8, 272, 553, 10));
  struct Button {
    TLMButton* b;
    const char* caption;
    QRect place;
    QColor colour;
  };
  for (const Button& b : {Button{editor->LMButton1, "Okay", {8, 288, 120, 22}, Qt::red},
                          Button{editor->LMButton3, "Anh\xF6ren", {136, 288, 81, 22}, Qt::yellow},
                          Button{editor->LMButton2, "Hilfe", {480, 288, 81, 22}, Qt::red}}) {
    EXPECT_EQ(b.b->Caption(), b.caption);
    EXPECT_EQ(b.b->geometry(), b.place) << b.caption;
    EXPECT_EQ(b.b->Color(), b.colour) << b.caption;
    EXPECT_FALSE(b.b->Schatten());
    EXPECT_FALSE(b.b->NewStyle());
    EXPECT_EQ(b.b->Font().height, -12);
    EXPECT_EQ(b.b->Font().color, QColor(Qt::black));
  }
}

TEST_F(MelodyEditorTest, DraggedNotesAndRestsBecomeTheMelodyOnClosing) {
  editor->show();
  EXPECT_TRUE(SoundReady());
  drag(QuarterX, QuarterY, 302, quarterMouseY(120));  // quarter note, head on pitch 3
  drag(102, 201, 252, 51);                             // whole rest, left of it
  drag(12, 202, 402, 102);                             // whole note at 400,100: head 105, pitch 10
  drag(72, 182, 500, 402);                             // an eighth note dropped far below: deleted
  // The fourth drag adds nothing: its palette symbol was replaced when taken, and the dropped one
  // was removed again.
  EXPECT_EQ(editor->Sheet().Length(), 8 + 3);
  keep(editor->grab().toImage(), "melody_editor.png");
  keep(editor->PaintBox1->renderSurface(), "melody_editor_sheet.png");

  editor->LMButton1->Click();
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(pairsOf(CurrentMelody()), (std::vector<std::pair<int, int>>{{0, 8}, {3, 2}, {10, 8}}));
  EXPECT_FALSE(SoundReady());
  EXPECT_FALSE(backend->last()->isOpen());
}

TEST_F(MelodyEditorTest, PressAndReleaseWithoutMovingLeavesAPlacedCopyUnderThePalette) {
  editor->show();
  press(QuarterX, QuarterY);
  release(QuarterX, QuarterY);
  press(142, 195);  // quarter rest
  release(142, 195);
  ASSERT_EQ(editor->Sheet().Length(), 10);
  // Symbol 3, the one taken, lies at the same spot under number 9. The hit test returns the later
  // one, which is drawn on top.
  EXPECT_EQ(editor->Sheet().HitSymbol(QuarterX, QuarterY), 9);  // the new palette symbol
  EXPECT_EQ(editor->Sheet().Symbol(9).palette, 1);
  editor->close();
  // The rest counts even down in the palette strip. The quarter note's head lies at 180 + 25 =
  // 205, where there is no pitch, so it yields no entry.
  EXPECT_EQ(pairsOf(CurrentMelody()), (std::vector<std::pair<int, int>>{{0, 2}}));
}

TEST_F(MelodyEditorTest, PaletteSymbolDrawnUnderTheCursorWhileDragged) {
  editor->show();
  press(QuarterX, QuarterY);
  move(302, quarterMouseY(50));
  // The background keeps the palette's stock; the dragged copy shows on the screen only.
  const QImage screen = editor->PaintBox1->renderSurface();
  // A quarter note's head is found 4,25 into its box: 54,205 for the one at 50,180 and 304,75 for
  // the one dragged to 300,50. The mask removes the alpha byte.
  EXPECT_EQ(editor->Background().pixel(54, 205) & 0xFFFFFF, 0u);  // palette note head
  EXPECT_EQ(screen.pixel(304, 75) & 0xFFFFFF, 0u);                // dragged note head
  EXPECT_EQ(editor->Background().pixel(304, 75) & 0xFFFFFF, 0x808080u);
  keep(screen, "melody_editor_dragging.png");
  release(302, quarterMouseY(50));
  // Dropping the note makes it part of the background.
  EXPECT_EQ(editor->Background().pixel(304, 75) & 0xFFFFFF, 0u);
}

TEST_F(MelodyEditorTest, DraggingOffTheSheetDeletesOnePixelInsideKeeps) {
  editor->show();
  drag(QuarterX, QuarterY, 302, quarterMouseY(100));
  ASSERT_EQ(editor->Sheet().Length(), 9);
  // The symbol taken from the palette keeps its number 3; its replacement went to the end of the
  // list.
  const TSymbol placed = editor->Sheet().Symbol(3);
  EXPECT_EQ(placed.palette, 0);
  // Grabbed 2 pixels into its 10-pixel box: mouse x -8 leaves x + width at 0, -9 at -1.
  drag(placed.x + 2, placed.y + 25, -8, 125);
  EXPECT_EQ(editor->Sheet().Length(), 9);
  // The symbol now lies at x -10, so a press at -8 again grabs it 2 pixels in. Moving one pixel
  // left puts its right edge at -1 and removes it.
  drag(-8 + 0, 125, -9, 125);
  EXPECT_EQ(editor->Sheet().Length(), 8);
  // All eight that remain are palette symbols, so it was the placed note that went.
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(editor->Sheet().Symbol(i).palette, 1);
}

TEST_F(MelodyEditorTest, PreviewsEachNewPositionOnceTheLastHasFinished) {
  editor->show();
  // Joins the bytes of all buffers from one index on, so a comparison does not depend on how a
  // tone was split.
  auto previewBytes = [&](size_t from) {
    std::string bytes;
    auto written = backend->last()->written();
    for (size_t i = from; i < written.size(); ++i) bytes += written[i].bytes;
    return bytes;
  };
  std::vector<std::string> heard;
  size_t mark = writes();
  // Records an entry only when the move caused writes, then sets the mark to the end so that the
  // next entry holds its own sound alone.
  auto moveAndListen = [&](int x, int top) {
    move(x, quarterMouseY(top));
    if (writes() != mark) heard.push_back(previewBytes(mark));
    mark = writes();
  };
  press(QuarterX, QuarterY);
  moveAndListen(302, 130);  // head 155: pitch 1
  moveAndListen(310, 130);  // the same position: nothing
  backend->last()->finishAll();
  moveAndListen(310, 125);  // head 150: pitch 2
  moveAndListen(310, 120);  // still playing: dropped
  backend->last()->finishAll();
  moveAndListen(315, 120);  // head 145: pitch 3, now heard
  backend->last()->finishAll();
  moveAndListen(315, 145);  // head 170: no band
  moveAndListen(315, 160);  // mouse Y 180, below the staff: nothing
  release(315, quarterMouseY(160));
  // This is the head position of the last preview heard, top 120 plus 25, and not the later top of
  // 145. A dropped preview must not be remembered, or the move to 315 would have been taken for a
  // repeat and stayed silent.
  EXPECT_EQ(editor->LastPreviewPosition(), 145);

  // Each preview is the short tone of its pitch, echo off.
  std::vector<std::string> expected;
  // Plays the three tones directly, draining the device before each as was done between the
  // previews.
  for (int pitch : {1, 2, 3}) {
    backend->last()->finishAll();
    const size_t before = writes();
    PlayTone(pitch, PreviewLength);
    expected.push_back(previewBytes(before));
  }
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard, expected);
}

TEST_F(MelodyEditorTest, RestsPreviewTooAndTheLastPositionSurvivesReopening) {
  editor->show();
  press(142, 195);  // quarter rest (16 high), grabbed 2,5 into it
  move(302, 105 + 5);  // top 105: C = 116, pitch 8
  EXPECT_EQ(editor->LastPreviewPosition(), 116);
  release(302, 110);
  editor->close();
  editor->show();
  EXPECT_EQ(editor->LastPreviewPosition(), 116);
  // With nothing left playing, silence after the next move can only come from the remembered
  // position.
  backend->last()->finishAll();
  const size_t before = writes();
  press(304, 110);
  move(304, 110);  // same position as the last preview: silent
  EXPECT_EQ(writes(), before);
  release(304, 110);
}

TEST_F(MelodyEditorTest, ListeningQueuesTheMelodyAndClosingSilencesIt) {
  editor->show();
  drag(QuarterX, QuarterY, 302, quarterMouseY(120));
  drag(12, 202, 402, 102);
  // Finishes the drag previews, so that the device is idle when the melody is asked for.
  backend->last()->finishAll();
  const size_t before = writes();
  editor->LMButton3->Click();
  // Listening already takes the sheet over into the current melody, without waiting for the window
  // to close.
  EXPECT_EQ(pairsOf(CurrentMelody()), (std::vector<std::pair<int, int>>{{3, 2}, {10, 8}}));
  // lead-in, two tones with their gaps, tail: 1 + 2 + 1 + 8 + 1 + 5 units of 100 ms (rounded shares)
  EXPECT_GT(writes(), before);
  // The 18 units make 1800 ms; the margin of 100 leaves room for shares rounded down.
  EXPECT_GT(SoundPlayer()->PendingMilliseconds(), 1700);
  // no preview while the melody plays
  const size_t queued = writes();
  // The head passes 85, a new position that would otherwise be heard.
  drag(QuarterX, QuarterY, 352, quarterMouseY(60));
  EXPECT_EQ(writes(), queued);
  editor->close();
  EXPECT_FALSE(backend->last()->isOpen());
  EXPECT_FALSE(SoundReady());
}

TEST_F(MelodyEditorTest, ReopeningShowsTheSheetAsItWasLeft) {
  editor->show();
  drag(QuarterX, QuarterY, 302, quarterMouseY(120));
  drag(162, 202, 202, 62);  // eighth rest
  editor->close();
  // The paint box can be rendered while the window is hidden, so the sheet as closed serves as the
  // reference.
  const QImage left = editor->PaintBox1->renderSurface();
  editor->show();
  EXPECT_EQ(editor->PaintBox1->renderSurface(), left);
  EXPECT_EQ(editor->Sheet().Length(), 10);
}

TEST_F(MelodyEditorTest, ClosingDuringADragDropsTheSymbolWhereItIs) {
  editor->show();
  press(QuarterX, QuarterY);
  move(302, quarterMouseY(120));
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(editor, &escape);
  EXPECT_TRUE(editor->isVisible());  // no cancel: the dialog is left only taking the sheet over
  editor->close();
  // Drag number 0 means that no symbol is held.
  EXPECT_EQ(editor->Sheet().DragNumber(), 0);
  EXPECT_EQ(pairsOf(CurrentMelody()), (std::vector<std::pair<int, int>>{{3, 2}}));
  editor->show();
  move(500, 10);  // a move after reopening drags nothing
  EXPECT_EQ(pairsOf(CurrentMelody()), (std::vector<std::pair<int, int>>{{3, 2}}));
  // The current melody is not refreshed by a move, so the check above could not show a shifted
  // note. The head still at 300 + 4, 120 + 25 does.
  EXPECT_EQ(editor->PaintBox1->renderSurface().pixel(304, 145) & 0xFFFFFF, 0u);
}

TEST_F(MelodyEditorTest, ListeningDuringADragKeepsHoldOfTheSameSymbol) {
  editor->show();
  drag(QuarterX, QuarterY, 502, quarterMouseY(120));  // placed far right
  press(502, quarterMouseY(120));
  const int held = editor->Sheet().DragNumber();
  ASSERT_EQ(editor->Sheet().Symbol(held).x, 500);
  // Sorting can give the held symbol another number, so the drag has to follow the symbol and not
  // the number. The loop below searches for it for the same reason.
  editor->LMButton3->Click();  // sorts the sheet
  move(202, quarterMouseY(100));
  release(202, quarterMouseY(100));
  bool found = false;
  for (int i = 1; i <= editor->Sheet().Length(); ++i) {
    const TSymbol& s = editor->Sheet().Symbol(i);
    if (!s.palette) {
      EXPECT_EQ(s.x, 200);
      EXPECT_EQ(s.y, 100);
      found = true;
    }
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(editor->Sheet().Length(), 9);
}

TEST_F(MelodyEditorTest, WithoutASoundDeviceTheErrorIsShownAndEditingGoesOn) {
  MessageRecorder boxes;
  backend->device(WAVE_MAPPER).openResult = MMSYSERR_ALLOCATED;
  editor->show();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
  EXPECT_FALSE(SoundReady());
  drag(QuarterX, QuarterY, 302, quarterMouseY(130));
  // Neither the drag's preview nor listening may report the missing device again; the count at the
  // end is still one.
  editor->LMButton3->Click();
  editor->close();
  EXPECT_EQ(pairsOf(CurrentMelody()), (std::vector<std::pair<int, int>>{{1, 2}}));
  EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(MelodyEditorTest, AMelodyTooLongToHearIsRefusedAndThePreviewsKeepSounding) {
  MessageRecorder boxes;
  editor->show();
  // Each press takes a fresh whole note from the palette, and all 48 land on the same spot, which
  // the sheet accepts.
  for (int i = 0; i < 48; ++i) drag(12, 202, 402, 102);  // whole notes
  backend->last()->finishAll();
  const size_t before = writes();
  editor->LMButton3->Click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Die Melodie ist zu lang zum Anh\xF6ren.\rBitte k\xFCrzen Sie sie.");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
  EXPECT_EQ(boxes.shown[0].caption, "Melodie f\xFCr Musikfrage eingeben/\xE4ndern");
  // The refusal comes before anything is queued, yet the current melody already holds all 48
  // notes.
  EXPECT_EQ(writes(), before);
  EXPECT_EQ(CurrentMelody().usedPairs(), 48);

  press(QuarterX, QuarterY);
  move(302, quarterMouseY(130));
  release(302, quarterMouseY(130));
  EXPECT_EQ(writes(), before + 2);  // the preview
  EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(MelodyEditorTest, EditMelodyCopiesTheSheetIntoTheBlock) {
  TMelody block;
  block.append(5, 5);
  // EditMelody returns only once the window is closed, so the user's actions are queued beforehand
  // and run from its event loop.
  QTimer::singleShot(0, editor, [&] {
    drag(QuarterX, QuarterY, 302, quarterMouseY(130));
    editor->LMButton1->Click();
  });
  EXPECT_TRUE(EditMelody(*editor, block));
  // The entry 5,5 put in beforehand is gone: the sheet replaces the block's content and is not
  // appended to it.
  EXPECT_EQ(pairsOf(block), (std::vector<std::pair<int, int>>{{1, 2}}));
  EXPECT_FALSE(SoundReady());

  // Opened again and closed untouched: the same melody, reported unchanged.
  QTimer::singleShot(0, editor, [&] { editor->close(); });
  // The note is still on the sheet from the first round, so closing yields the same melody and the
  // result is false.
  EXPECT_FALSE(EditMelody(*editor, block));
  EXPECT_EQ(pairsOf(block), (std::vector<std::pair<int, int>>{{1, 2}}));
}

}  // namespace
