#include "ratefix/music/musikUnit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <algorithm>

#include "components/dialog_look.h"
#include "platform/core/message_box.h"
#include "platform/qt/colours.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/window_placement.h"
#include "ratefix/music/paint_box.h"
#include "ratefix/music/staff_drawing.h"
#include "ratefix/music/tone_synth.h"

using namespace ratefix;

namespace {

constexpr int ClientWidth = 632, ClientHeight = 317, StripWidth = 25;
constexpr int PreviewIdleMs = 100;  // a preview sounds only while less than this is booked

// A lowered bottom line: shadow above, highlight below, at the foot of the control.
class BottomLineBevel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(platform::clGray);
    p.drawLine(0, height() - 2, width() - 1, height() - 2);
    p.setPen(Qt::white);
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
  }
};

bool SameMelody(const TMelody& a, const TMelody& b) {
  if (a.usedPairs() != b.usedPairs()) return false;
  return std::equal(a.pairs, a.pairs + a.usedPairs(), b.pairs, [](const TMelodyPair& p, const TMelodyPair& q) {
    return p.pitch == q.pitch && p.duration == q.duration;
  });
}

}  // namespace

Tformmusik::Tformmusik(TImage* texture, QWidget* parent)
    : QDialog(parent) {
  MakeFixedDialog(*this, ClientWidth, ClientHeight);
  setWindowTitle(platform::toQString("Melodie f\xFCr Musikfrage eingeben/\xE4ndern"));
  setModal(true);

  CaptionedArea area = MakeCaptionedArea(this, rect(), StripWidth, " Musikfrage: Melodie...", 32);
  Label901 = area.strip;
  Texturpanel1 = area.panel;
  Texturpanel1->setTexturbild(texture);

  PaintBox1 = new TPaintBox(Texturpanel1);
  PaintBox1->setGeometry(8, 8, SheetWidth, SheetHeight);
  PaintBox1->OnPaint = [this](platform::Canvas& c) { ShowSheet(sheet_, background_, c); };
  PaintBox1->OnMouseDown = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    PaintBox1MouseDown(x, y);
  };
  PaintBox1->OnMouseMove = [this](QObject*, Qt::KeyboardModifiers, int x, int y) { PaintBox1MouseMove(x, y); };
  PaintBox1->OnMouseUp = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    PaintBox1MouseUp();
  };

  Label1 = new QLabel(platform::toQString("Ziehen Sie die gew\xFCnschten Noten/ Pausen einfach auf das System"),
                      Texturpanel1);
  platform::Font labelFont = platform::Font::pixels("MS Sans Serif", 11);
  labelFont.bold = true;
  Label1->setFont(labelFont.toQFont());
  Label1->move(8, 232);
  Label1->adjustSize();

  Bevel1 = new BottomLineBevel(Texturpanel1);
  Bevel1->setGeometry(8, 272, 553, 10);

  LMButton1 = MakeDialogButton(Texturpanel1, "Okay", platform::clRed, {8, 288, 120, 22});
  LMButton3 = MakeDialogButton(Texturpanel1, "Anh\xF6ren", platform::clYellow, {136, 288, 81, 22});
  LMButton2 = MakeDialogButton(Texturpanel1, "Hilfe", platform::clRed, {480, 288, 81, 22});
  LMButton1->OnClick = [this](QObject*) { close(); };
  LMButton3->OnClick = [this](QObject*) { LMButton3Click(); };

  background_ = platform::Canvas::makePicture(SheetWidth, SheetHeight);
  RenderSheet(0);
}

Tformmusik::~Tformmusik() = default;

void Tformmusik::RenderSheet(int exclude) { ratefix::RenderSheet(sheet_, exclude, background_); }

// The picture is brought up to date before the sound starts, so a device that fails to open
// leaves a current sheet on the screen.
void Tformmusik::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  RenderSheet(0);
  PaintBox1->update();
  InitSound();
}

void Tformmusik::keyPressEvent(QKeyEvent* e) {
  // No cancel button: the dialog is left only by "Okay" or the title bar, taking the sheet over.
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void Tformmusik::done(int result) {
  // A drag cut short by closing ends as a drop where the symbol lies, so the next opening
  // neither hides nor moves it.
  if (sheet_.DragNumber() != 0) {
    sheet_.Release();
    RenderSheet(0);
  }
  ConvertSheet(sheet_);
  DoneSound();
  QDialog::done(result);
}

void Tformmusik::PaintBox1MouseDown(int x, int y) {
  const TSheet::Press press = sheet_.PressAt(x, y);
  if (press.dragged == 0) return;
  RenderSheet(press.exclude);
  PaintBox1->update();
}

void Tformmusik::PaintBox1MouseMove(int x, int y) {
  if (sheet_.DragNumber() == 0) return;
  const std::optional<int> head = sheet_.DragTo(x, y);
  if (head) {
    const std::optional<int> pitch = PitchAt(*head);
    const TAsyncPlayer* player = SoundPlayer();
    if (pitch && player && player->PendingMilliseconds() < PreviewIdleMs && *head != lastPreview_) {
      EchoOff();
      PlayTone(*pitch, PreviewLength);
      lastPreview_ = *head;
    }
  }
  PaintBox1->update();
}

void Tformmusik::PaintBox1MouseUp() {
  if (sheet_.DragNumber() == 0) return;
  sheet_.Release();
  RenderSheet(0);
  PaintBox1->update();
}

void Tformmusik::LMButton3Click() {
  // A drag in progress keeps its symbol through the sort (the sheet tracks it).
  ConvertSheet(sheet_);
  RenderSheet(sheet_.DragNumber());  // the sort changed the drawing order
  PaintBox1->update();
  // Refused before anything plays, so the previews keep their sound.
  if (const std::string refusal = MelodyRefusal(CurrentMelody()); !refusal.empty()) {
    platform::showMessage(refusal, platform::fromQString(windowTitle()), platform::MsgIcon::Warning,
                          platform::MsgButtons::Ok);
    return;
  }
  PlayMelody();
}

bool EditMelody(Tformmusik& editor, TMelody& block) {
  platform::centreOnScreen(editor);
  editor.exec();
  const TMelody before = block;
  const TMelody& current = CurrentMelody();
  block.count = 0;
  for (int i = 0; i < current.usedPairs(); ++i) block.append(current.pairs[i].pitch, current.pairs[i].duration);
  return !SameMelody(before, block);
}
