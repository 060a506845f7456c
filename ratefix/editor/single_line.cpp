/*
 * Turns line breaks in a field's text into blanks by rewriting the input during validation, which
 * accepts every text.
 */
#include "ratefix/editor/single_line.h"

#include <QValidator>

namespace ratefix {
namespace {

class SingleLineValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override {
    if (!input.contains(u'\r') && !input.contains(u'\n')) return Acceptable;
    QString joined;
    int newPos = pos;
    for (qsizetype i = 0; i < input.size(); ++i) {
      const bool crlf = input[i] == u'\r' && i + 1 < input.size() && input[i + 1] == u'\n';
      if (crlf) {
        // Keeps the cursor at its character when a pair shrinks to one blank: in "a\r\nb",
        // position 3 becomes 2.
        if (i + 1 < pos) --newPos;
        ++i;
      }
      joined += (crlf || input[i] == u'\r' || input[i] == u'\n') ? QChar(u' ') : input[i];
    }
    input = joined;
    pos = newPos;
    return Acceptable;
  }
};

}  // namespace

// The field becomes the validator's parent and deletes it.
void KeepSingleLine(QLineEdit* edit) { edit->setValidator(new SingleLineValidator(edit)); }

}  // namespace ratefix
