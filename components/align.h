#pragma once
// A control's place along an edge of its parent, kept when the parent changes its size.
// Aligned controls share the parent: top and bottom ones first, then left and right ones, each
// in what the earlier ones left; filling ones take the rest.
#include <QWidget>

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

void applyAlign(QWidget* control, TAlign align);  // places it now and after every parent resize
