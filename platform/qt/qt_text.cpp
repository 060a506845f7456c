/*
 * Converts between Windows-1252 and Qt's Unicode strings, going through UTF-8 in both directions.
 */
#include "platform/qt/qt_text.h"

#include "platform/core/text.h"

namespace platform {

QString toQString(std::string_view win1252) {
  return QString::fromStdString(win1252ToUtf8(win1252));
}

std::string fromQString(const QString& text) { return utf8ToWin1252(text.toStdString()); }

}  // namespace platform
