#pragma once
// The system's file dialogs behind the quiz editor's choices.
#include <QWidget>

#include "ratefix/editor/quiz_file_choice.h"

namespace ratefix {

// The open and save dialogs for question files ("Quizdateien *.lmq", extension "lmq") and for
// their text form ("Textdateien *.txt"). The save dialogs ask before replacing a file, take
// only existing folders and refuse a file that may not be written.
TQuizFileDialogs QtQuizFileDialogs(QWidget* parent);

}  // namespace ratefix
