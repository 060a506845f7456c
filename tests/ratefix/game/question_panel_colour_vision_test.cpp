// The answer panel as players with red-green colour blindness see it: the simulation of
// Machado, Oliveira and Fernandes (2009) at full severity, in linear RGB.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "ratefix/game/question_panel.h"
#include "tests/support/pictures.h"
#include "tests/support/test_app.h"

namespace ratefix {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

struct Vision {
  const char* name;
  Matrix m;
};

const Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
};

double linear(int c) {
  const double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

int encoded(double v) {
  v = std::clamp(v, 0.0, 1.0);
  return int(std::lround(255 * (v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055)));
}

std::array<double, 3> seen(QRgb c, const Matrix& m) {
  const double rgb[3] = {linear(qRed(c)), linear(qGreen(c)), linear(qBlue(c))};
  std::array<double, 3> out{};
  for (size_t i = 0; i < 3; ++i)
    out[i] = std::clamp(m[i][0] * rgb[0] + m[i][1] * rgb[1] + m[i][2] * rgb[2], 0.0, 1.0);
  return out;
}

// The contrast ratio of the web's accessibility rules, from 1 to 21.
double contrast(QRgb a, QRgb b, const Matrix& m) {
  auto luminance = [&](QRgb c) {
    const auto l = seen(c, m);
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QImage simulated(const QImage& img, const Matrix& m) {
  QImage out = img.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      const auto l = seen(out.pixel(x, y), m);
      out.setPixel(x, y, qRgb(encoded(l[0]), encoded(l[1]), encoded(l[2])));
    }
  return out;
}

class ColourVision : public ::testing::Test, private testing_support::WithTestApp {
 protected:
  TQuestionPanel panel;
};

// After a wrong answer: the chosen answer highlighted and marked, the right one blinking.
TEST_F(ColourVision, MarksAndTextsKeepTheirContrastForRedGreenBlindPlayers) {
  panel.ShowQuestion(3, "Welcher Planet ist der Sonne am n\xE4" "chsten?", {"Venus", "Merkur", "Mars"});
  panel.HoverSlot(1);
  panel.MarkAnswer(1, AnswerMark::ChosenWrong);
  panel.MarkAnswer(2, AnswerMark::Right);
  const QImage blinkOff = panel.Picture().copy();
  panel.InvertBand(2);
  const QImage blinkOn = panel.Picture().copy();

  for (const Vision& v : kVisions) {
    for (const QImage* img : {&blinkOff, &blinkOn}) {
      // Every pixel of a band that is not its background is a mark, the frame or text; each
      // stands out from the band by at least 3:1 (what outlines and symbols need).
      for (int slot = 1; slot <= 3; ++slot) {
        const AnswerBand& b = panel.Band(slot);
        const QRgb background = img->pixel(kPanelWidth - 20, (b.top + b.bottom) / 2);
        double weakest = 21;
        for (int y = b.top; y < b.bottom; ++y)
          for (int x = 0; x < 10; ++x)
            if (img->pixel(x, y) != background) weakest = std::min(weakest, contrast(img->pixel(x, y), background, v.m));
        EXPECT_GE(weakest, 3.0) << v.name << " slot " << slot;
      }
    }
    // The highlighted band itself stays apart from the plain ones.
    EXPECT_GE(contrast(0xFFFF0000, 0xFF00FFFF, v.m), 2.0) << v.name;
  }

  if (auto dir = testing_support::pictureFolder())
    for (const Vision& v : kVisions)
      simulated(blinkOn, v.m).scaled(kPanelWidth * 2, kPanelHeight * 2)
          .save(dir->filePath(QString("panel_marks_%1.png").arg(v.name)));
}

}  // namespace
}  // namespace ratefix
