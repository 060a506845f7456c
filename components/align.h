#pragma once
// A control's place along an edge of its parent, kept when the parent changes its size.
// Each aligned control is placed against the parent's whole client area.
#include <QWidget>

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

void applyAlign(QWidget* control, TAlign align);  // places it now and after every parent resize
