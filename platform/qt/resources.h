#pragma once
// Program resources compiled into the program (Qt resources under ":/").
#include <QByteArray>
#include <QCursor>
#include <QImage>
#include <QString>

namespace platform {

// Empty when there is no such resource.
QByteArray programResource(const QString& name);

// Cursor art: "hotspot X Y", then rows of 'X' (black), 'o' (white) and '.' (transparent);
// lines starting with '#' are comments. A null image when the text is malformed.
QImage parseCursorArt(const QByteArray& text, QPoint* hotSpot);

// Program cursors by resource number (1: the pointing hand, 32 x 32, hot spot 9,2).
QImage programCursorImage(int id, QPoint* hotSpot);
void registerProgramCursors();  // makes them the application's cursors of the same numbers
QCursor applicationCursor(int id);  // the arrow for an unknown number

}  // namespace platform
