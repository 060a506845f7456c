/*
 * Keeps a line edit to characters that Windows-1252 can hold, by rewriting the input instead of
 * rejecting it. The validator reports dropped characters to a callback, which can word its message
 * with RefusedNote.
 */
#include "ratefix/editor/field_input.h"

#include <QValidator>
#include <algorithm>

#include "platform/core/text.h"
#include "platform/qt/qt_text.h"

namespace ratefix {
namespace {

bool inCodePage(const QString& character) { return platform::fitsWin1252(character.toStdString()); }

class QuestionTextValidator : public QValidator {
 public:
  QuestionTextValidator(QObject* parent, std::function<void(const QString&)> onRefused)
      : QValidator(parent), onRefused_(std::move(onRefused)) {}

  State validate(QString& input, int& pos) const override {
    QString kept, refused;
    int newPos = pos;
    for (qsizetype i = 0; i < input.size();) {
      const bool pair = input[i].isHighSurrogate() && i + 1 < input.size() && input[i + 1].isLowSurrogate();
      const QString character = input.mid(i, pair ? 2 : 1);
      const bool crlf = input[i] == u'\r' && i + 1 < input.size() && input[i + 1] == u'\n';
      const qsizetype taken = crlf || pair ? 2 : 1;
      if (crlf || character[0].unicode() < 0x20) {
        kept += QChar(u' ');
        // A CR LF pair shrinks to one space, so a cursor behind both moves back by one: from 2 to
        // 1 for a pair at index 0.
        if (crlf && i + 1 < pos) --newPos;
      } else if (!inCodePage(character)) {
        refused += character;
        // Counts only the dropped units before the cursor. A surrogate pair at index 1 with the
        // cursor at 3 gives 2, so the cursor lands at 1.
        newPos -= int(std::clamp<qsizetype>(pos - i, 0, taken));
      } else {
        kept += character;
      }
      i += taken;
    }
    if (kept != input) {
      input = kept;
      pos = newPos;
    }
    if (!refused.isEmpty() && onRefused_) onRefused_(refused);
    return Acceptable;
  }

 private:
  std::function<void(const QString&)> onRefused_;
};

}  // namespace

QString RefusedNote(const QString& refused) {
  // UCS-4 counts a surrogate pair as one character, which selects the singular.
  const bool one = refused.toUcs4().size() == 1;
  return platform::toQString(one ? "Das Zeichen \"" : "Die Zeichen \"") + refused +
         platform::toQString(one ? "\" gibt es in Quizdateien nicht; es wurde weggelassen."
                                 : "\" gibt es in Quizdateien nicht; sie wurden weggelassen.");
}

void LimitToQuestionText(QLineEdit* edit, std::function<void(const QString& refused)> onRefused) {
  // The edit is the validator's parent and deletes it.
  edit->setValidator(new QuestionTextValidator(edit, std::move(onRefused)));
}

}  // namespace ratefix
