/*
 * Serves pages of a help file to a text browser under an address scheme of its own. showTopic
 * stores the file and sets a chm address; the browser then asks loadResource for that page and for
 * the pictures and style sheets it names, and each is read from file_. So file_ has to be set
 * before setSource. Clicks arrive in followLink because the browser's own link opening is switched
 * off.
 */
#include "ratefix/game/help_window.h"

#include <QStringDecoder>
#include <QTextDocument>

#include "platform/qt/qt_text.h"
#include "platform/qt/shell.h"

namespace ratefix {
namespace {

const char* kScheme = "chm";

QString decodePage(const QByteArray& data) {
  QStringDecoder decoder = QStringDecoder::decoderForHtml(data);
  // When Qt has no decoder for the page, or decoding meets invalid bytes, the raw bytes go through
  // platform::toQString instead.
  if (decoder.isValid()) {
    QString text = decoder.decode(data);
    if (!decoder.hasError()) return text;
  }
  return platform::toQString(std::string_view(data.constData(), size_t(data.size())));
}

}  // namespace

THelpWindow::THelpWindow(QWidget* parent) : QTextBrowser(parent) {
  setWindowTitle(platform::toQString("Ratefix - Hilfe"));
  // An open help window must not keep the game running once the main window has closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(720, 540);
  setOpenLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, &THelpWindow::followLink);
}

void THelpWindow::showTopic(std::shared_ptr<const platform::HelpFile> file, const std::string& page) {
  file_ = std::move(file);
  QUrl url;
  url.setScheme(kScheme);
  url.setPath(QString::fromStdString(page));
  // Another file may hold other pages under the same names.
  document()->clear();
  setSource(url, QTextDocument::HtmlResource);
  // setSource does not load again when the address is unchanged, so reload is what fetches the
  // page from the new file.
  if (source() == url) reload();
}

void THelpWindow::followLink(const QUrl& link) {
  QUrl url = link.isRelative() ? source().resolved(link) : link;
  if (url.scheme() == kScheme) {
    setSource(url, QTextDocument::HtmlResource);
    return;
  }
  platform::shellOpen(platform::fromQString(url.toString()));
}

QVariant THelpWindow::loadResource(int type, const QUrl& name) {
  QUrl url = name.isRelative() ? source().resolved(name) : name;
  if (url.scheme() != kScheme) return {};
  if (!file_) return {};
  std::optional<QByteArray> data = file_->read(url.path().toStdString());
  if (!data) return {};
  // Text is decoded here; pictures and other data go back as raw bytes.
  if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
    return decodePage(*data);
  return *data;
}

}  // namespace ratefix
