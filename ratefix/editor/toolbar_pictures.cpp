/*
 * Paints each small picture with QPainter into a fresh image. The two public functions fill the
 * image with white, pick the drawing routine by enum value and return the finished picture. The
 * routines share fixed pixel coordinates without scaling, so a changed picture size means
 * redrawing them. Because white counts as transparent, light areas use shades just off pure white.
 */
#include "ratefix/editor/toolbar_pictures.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/qt/colours.h"

namespace ratefix {
namespace {

constexpr int W = 32, H = 16;

// Draws a page 11 pixels wide with its left edge at x; the two short lines form the folded corner,
// and the loop adds text lines at y = 6, 8, 10 and 12.
void sheet(QPainter& p, int x) {
  QPolygon page{{x, 1}, {x + 8, 1}, {x + 11, 4}, {x + 11, 14}, {x, 14}};
  p.setPen(Qt::black);
  p.setBrush(QColor(250, 250, 240));
  p.drawPolygon(page);
  p.drawLine(x + 8, 1, x + 8, 4);
  p.drawLine(x + 8, 4, x + 11, 4);
  p.setPen(platform::clGray);
  for (int y = 6; y <= 12; y += 2) p.drawLine(x + 2, y, x + 9, y);
}

// The star comes after the page because it overlaps the page's right edge.
void newFile(QPainter& p) {
  sheet(p, 10);
  p.setPen(QColor(160, 120, 0));
  p.setBrush(QColor(255, 220, 0));
  p.drawPolygon(QPolygon{{22, 1}, {23, 4}, {26, 4}, {24, 6}, {25, 9}, {22, 7}, {19, 9}, {20, 6}, {18, 4}, {21, 4}});
}

void load(QPainter& p) {
  p.setPen(QColor(120, 90, 0));
  p.setBrush(QColor(240, 200, 60));
  p.drawPolygon(QPolygon{{8, 3}, {13, 3}, {15, 5}, {22, 5}, {22, 14}, {8, 14}});
  p.setBrush(QColor(255, 230, 120));
  p.drawPolygon(QPolygon{{10, 8}, {25, 8}, {22, 14}, {8, 14}});
  p.setPen(QPen(QColor(0, 128, 0), 2));
  p.drawLine(24, 2, 24, 6);
  p.drawLine(22, 4, 24, 6);
  p.drawLine(26, 4, 24, 6);
}

void save(QPainter& p) {
  p.setPen(Qt::black);
  p.setBrush(QColor(40, 70, 160));
  p.drawRect(9, 1, 13, 13);
  p.setBrush(QColor(230, 230, 230));
  p.drawRect(12, 1, 7, 5);
  p.setBrush(QColor(40, 70, 160));
  p.drawRect(16, 2, 1, 2);
  p.setBrush(QColor(250, 250, 250));
  p.drawRect(11, 8, 9, 6);
}

void help(QPainter& p) {
  p.setPen(QColor(0, 0, 120));
  p.setBrush(QColor(40, 90, 220));
  p.drawEllipse(QRect(9, 0, 14, 14));
  QFont f("Arial");
  f.setPixelSize(12);
  f.setBold(true);
  f.setStyleStrategy(QFont::NoAntialias);  // no near-white edge pixels around the mark
  p.setFont(f);
  p.setPen(platform::clYellow);
  p.drawText(QRect(9, 0, 15, 15), Qt::AlignCenter, "?");
}

void back(QPainter& p) {
  p.setPen(QColor(0, 90, 0));
  p.setBrush(QColor(40, 180, 40));
  p.drawPolygon(QPolygon{{7, 8}, {14, 1}, {14, 5}, {24, 5}, {24, 11}, {14, 11}, {14, 15}});
}

// A small page, marked at its top right corner in `mark`'s colour.
void smallPage(QPainter& p, QColor mark) {
  // With its one-pixel pen this outline covers columns 0 to 8 and rows 2 to 11, reaching the last
  // row of the 12-pixel-high picture.
  p.setPen(Qt::black);
  p.setBrush(QColor(250, 250, 240));
  p.drawRect(0, 2, 8, 9);
  // The pen stays set on return: the callers draw their plus or cross with it.
  p.setPen(QPen(mark, 2));
}

void insertQuestion(QPainter& p) {  // a plus
  smallPage(p, QColor(0, 140, 0));
  p.drawLine(10, 1, 10, 7);
  p.drawLine(7, 4, 13, 4);
}

void deleteQuestion(QPainter& p) {  // a cross
  smallPage(p, QColor(200, 0, 0));
  p.drawLine(7, 1, 12, 6);
  p.drawLine(12, 1, 7, 6);
}

void arrow(QPainter& p, bool up) {
  p.setPen(QColor(0, 60, 140));
  p.setBrush(QColor(60, 120, 220));
  // The down arrow is the up arrow mirrored by y -> 11 - y: tip 0 becomes 11, base 6 becomes 5 and
  // tail 11 becomes 0.
  const int tip = up ? 0 : 11, base = up ? 6 : 5, tail = up ? 11 : 0;
  p.drawPolygon(QPolygon{{7, tip}, {13, base}, {9, base}, {9, tail}, {5, tail}, {5, base}, {1, base}});
}

}  // namespace

QImage EditorQuestionPicture(QuestionPicture which) {
  QImage picture(14, 12, QImage::Format_RGB32);
  // A new QImage has undefined pixels, so the fill must come before any drawing.
  picture.fill(Qt::white);
  QPainter p(&picture);
  switch (which) {
    case QuestionPicture::Insert: insertQuestion(p); break;
    case QuestionPicture::Delete: deleteQuestion(p); break;
    case QuestionPicture::MoveUp: arrow(p, true); break;
    case QuestionPicture::MoveDown: arrow(p, false); break;
  }
  p.end();
  return picture;
}

QImage EditorToolbarPicture(EditorPicture which) {
  QImage picture(W, H, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter p(&picture);
  switch (which) {
    case EditorPicture::NewFile: newFile(p); break;
    case EditorPicture::Load: load(p); break;
    case EditorPicture::Save: save(p); break;
    case EditorPicture::Help: help(p); break;
    case EditorPicture::Back: back(p); break;
  }
  // Ends painting while the image is still in place, so no active painter refers to it when it is
  // returned.
  p.end();
  return picture;
}

}  // namespace ratefix
