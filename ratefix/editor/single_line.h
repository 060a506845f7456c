#pragma once
// Keeps a one-line edit field free of line breaks: a question file holds every text on one
// line, so each line break of a pasted text becomes a blank (nothing typed is lost).
#include <QLineEdit>

namespace ratefix {

void KeepSingleLine(QLineEdit* edit);

}  // namespace ratefix
