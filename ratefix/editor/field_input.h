#pragma once
// What the quiz editor's fields take: a question file holds every text on one line and in
// Windows-1252. Each line break (or other control character) of a pasted text becomes a
// blank; a character the code page lacks is refused as it is typed or pasted, and
// `onRefused` hears which.
#include <QLineEdit>
#include <QString>
#include <functional>

namespace ratefix {

void LimitToQuestionText(QLineEdit* edit, std::function<void(const QString& refused)> onRefused);

// The short note that says which characters were left out.
QString RefusedNote(const QString& refused);

}  // namespace ratefix
