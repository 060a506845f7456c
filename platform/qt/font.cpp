#include "platform/qt/font.h"

#include <QFontMetrics>
#include <cmath>
#include <map>
#include <tuple>
#include <mutex>

#include "platform/qt/qt_text.h"

namespace platform {

Font Font::points(std::string name, int size, QColor color) {
  Font f;
  f.name = std::move(name);
  f.height = -static_cast<int>(std::lround(size * 96.0 / 72.0));
  f.color = color;
  return f;
}

Font Font::pixels(std::string name, int characterHeight, QColor color) {
  Font f;
  f.name = std::move(name);
  f.height = -characterHeight;
  f.color = color;
  return f;
}

int Font::size() const {
  int h = height < 0 ? -height : height;
  return static_cast<int>(std::lround(h * 72.0 / 96.0));
}

void installFontSubstitutes() {
  static std::once_flag once;
  std::call_once(once, [] {
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "Arimo"});
    QFont::insertSubstitutions("Arial Rounded MT Bold", {"Liberation Sans", "Arimo"});
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans"});
    QFont::insertSubstitutions("Tahoma", {"Liberation Sans"});
    QFont::insertSubstitutions("Verdana", {"Liberation Sans"});
    QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "Tinos"});
    QFont::insertSubstitutions("Courier New", {"Liberation Mono", "Cousine"});
  });
}

namespace {

// Integer metrics skip cell heights (Arial: 23 at 21 pixels, 25 at 22), so take the largest
// character height whose cell still fits; cellHeight() then reports the cell asked for. Each
// size tried loads the face at that size, so the search starts near the answer (cells run about
// 1.15 times the character height) and each answer is kept.
int pixelSizeForCell(QFont f, int cell) {
  using Key = std::tuple<QString, int, bool, int>;
  static std::map<Key, int> known;
  static std::mutex guard;
  const Key key{f.family(), int(f.weight()), f.italic(), cell};
  std::lock_guard lock(guard);
  if (auto it = known.find(key); it != known.end()) return it->second;
  auto cellOf = [&f](int size) {
    f.setPixelSize(size);
    return QFontMetrics(f).height();
  };
  int px = std::max(1, static_cast<int>(std::lround(cell / 1.15)));
  while (px > 1 && cellOf(px) > cell) --px;
  while (cellOf(px + 1) <= cell) ++px;
  known.emplace(key, px);
  return px;
}

}  // namespace

Font defaultFont() {
  Font f = Font::points("MS Sans Serif", 8);
  f.height = 13;  // a cell height; our stand-in face gives it the same 11-pixel characters
  return f;
}

int cellHeight(const Font& font) {
  return font.height > 0 ? font.height : QFontMetrics(font.toQFont()).height();
}

QFont Font::toQFont() const {
  installFontSubstitutes();
  QFont f(toQString(name));
  // Crisp pixels as on the original displays; tests compare them exactly.
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
  f.setHintingPreference(QFont::PreferFullHinting);
  if (weight > 0)
    f.setWeight(QFont::Weight(weight));
  else
    f.setBold(bold);
  f.setItalic(italic);
  f.setUnderline(underline);
  f.setStrikeOut(strikeOut);
  if (height < 0) {
    f.setPixelSize(-height);
  } else if (height > 0) {
    f.setPixelSize(pixelSizeForCell(f, height));
  } else {
    f.setPixelSize(16);
  }
  return f;
}

}  // namespace platform

// Under LeakSanitizer: fontconfig keeps caches it never frees, in every program that draws
// text. Only the sanitizer reads this; it does nothing in ordinary builds.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
