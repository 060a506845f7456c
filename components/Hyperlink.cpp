/*
 * Shows a caption as a link that turns italic under the mouse and opens url_ when clicked. font_
 * holds the look; applyFont() hands it to QLabel, with the colour going through the palette, and
 * has to run after each change to font_. With autoSize_ on, adjustSize() takes the new size from
 * sizeHint().
 */
#include "components/Hyperlink.h"

#include <QFontMetrics>
#include <QMouseEvent>

#include "platform/core/message_box.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/resources.h"
#include "platform/qt/shell.h"

THyperLink::THyperLink(QWidget* parent) : QLabel(parent) {
  font_ = platform::Font::points("Arial", 8, Qt::blue);
  font_.bold = true;
  font_.underline = true;
  setTextFormat(Qt::PlainText);
  setContentsMargins(0, 0, 2, 0);  // room for the italic slant past the last advance
  setAttribute(Qt::WA_TranslucentBackground);
  setCursor(platform::applicationCursor(1));
  applyFont();
}

void THyperLink::applyFont() {
  QLabel::setFont(font_.toQFont());
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, font_.color);
  setPalette(pal);
  if (autoSize_) adjustSize();
}

// Takes the larger of the upright and the italic extent, so the label keeps its size when the
// mouse turns it italic. The margins are added on top.
QSize THyperLink::sizeHint() const {
  const QString text = platform::toQString(caption_);
  QSize size;
  for (bool italic : {false, true}) {
    platform::Font f = font_;
    f.italic = italic;
    size = size.expandedTo(QFontMetrics(f.toQFont()).size(Qt::TextSingleLine, text));
  }
  const QMargins m = contentsMargins();
  return size.grownBy(m);
}

void THyperLink::setCaption(const std::string& caption) {
  caption_ = caption;
  setText(platform::toQString(caption));
  if (autoSize_) adjustSize();
}

void THyperLink::setFont(const platform::Font& font) {
  font_ = font;
  applyFont();
}

void THyperLink::setAutoSize(bool on) {
  autoSize_ = on;
  if (on) adjustSize();
}

void THyperLink::Click() {
  // OnClick is raised only when there is no URL; with neither set, the user gets an error box.
  if (url_.empty()) {
    if (OnClick)
      OnClick(this);
    else
      platform::showMessage("Keine URL angegeben!", "Fehler", platform::MsgIcon::Error);
    return;
  }
  if (!platform::shellOpen(url_))
    platform::showMessage("Konnte keinen Internet-Browser finden!", "Fehler!", platform::MsgIcon::Error);
}

void THyperLink::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) pressed_ = true;
}

void THyperLink::mouseReleaseEvent(QMouseEvent* e) {
  // A press that is dragged off the label and released elsewhere does not count as a click.
  bool click = e->button() == Qt::LeftButton && pressed_ && rect().contains(e->position().toPoint());
  if (e->button() == Qt::LeftButton) pressed_ = false;
  if (click) Click();
}

void THyperLink::enterEvent(QEnterEvent*) {
  font_.italic = true;
  applyFont();
}

void THyperLink::leaveEvent(QEvent*) {
  font_.italic = false;
  applyFont();
}
