/*
 * Swaps the home's path in the window's texts, takes the picture, then runs the undo steps
 * gathered during the swap.
 */
#include "tools/render/shown_home.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <vector>

#include "tools/render/widget_shots.h"

namespace render {

namespace {

// Each text that names the home, replaced, with what puts it back.
template <class W>
void replaceHome(QWidget& window, QString (W::*get)() const, void (W::*set)(const QString&),
                 std::vector<std::function<void()>>& undo) {
  const QString home = QDir::homePath();
  for (W* w : window.findChildren<W*>()) {
    const QString text = (w->*get)();
    if (!text.contains(home)) continue;
    (w->*set)(QString(text).replace(home, kShownHome));
    // `text` still holds the original, as the replacement worked on a copy. `w` is a bare pointer,
    // so the step must run while the window's children exist.
    undo.push_back([w, text, set] { (w->*set)(text); });
  }
}

}  // namespace

QImage shotShowingFixedHome(QWidget& window) {
  std::vector<std::function<void()>> undo;
  // Only these three classes are searched; a path shown by another kind of widget stays as it is.
  replaceHome<QLabel>(window, &QLabel::text, &QLabel::setText, undo);
  replaceHome<QLineEdit>(window, &QLineEdit::text, &QLineEdit::setText, undo);
  replaceHome<QPlainTextEdit>(window, &QPlainTextEdit::toPlainText, &QPlainTextEdit::setPlainText, undo);
  const QImage picture = shot(window);
  for (const auto& put : undo) put();
  return picture;
}

}  // namespace render
