#pragma once
// A font as the drawing layer sees it: face, height and colour together, with the height
// counted the way the windows of this system state it.
#include <QColor>
#include <QFont>
#include <string>

namespace platform {

struct Font {
  std::string name = "Arial";  // Windows-1252 face name
  // Negative: character height in pixels (the usual way, from a size in points);
  // positive: cell height (ascent + descent) in pixels.
  int height = -12;
  QColor color = Qt::black;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int weight = 0;  // 0: normal or bold by `bold`; otherwise 100..900

  static Font points(std::string name, int size, QColor color = Qt::black);
  static Font pixels(std::string name, int characterHeight, QColor color = Qt::black);

  int size() const;  // in points at 96 pixels per inch
  QFont toQFont() const;
  bool operator==(const Font&) const = default;
};

// The height of a line of text: a cell height asked for is given exactly, as the windows do.
int cellHeight(const Font& font);

// The windows' default font, MS Sans Serif 8 point: 11-pixel characters in a 13-pixel cell.
Font defaultFont();

// Our stand-ins for the face names the windows ask for (metric-compatible where they exist).
// Called by toQFont(); repeated calls do nothing.
void installFontSubstitutes();

}  // namespace platform
