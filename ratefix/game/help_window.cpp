#include "ratefix/game/help_window.h"

#include <QStringDecoder>
#include <QTextDocument>
#include <chm_lib.h>
#include <dlfcn.h>

#include "platform/qt/qt_text.h"
#include "platform/qt/shell.h"

namespace ratefix {
namespace {

const char* kScheme = "chm";

QString decodePage(const QByteArray& data) {
  QStringDecoder decoder = QStringDecoder::decoderForHtml(data);
  if (decoder.isValid()) {
    QString text = decoder.decode(data);
    if (!decoder.hasError()) return text;
  }
  return platform::toQString(std::string_view(data.constData(), size_t(data.size())));
}

}  // namespace

ChmArchive::ChmArchive(void* library, ChmFunctions functions, chmFile* file)
    : library_(library), fn_(functions), file_(file) {}

ChmArchive::~ChmArchive() {
  if (file_) fn_.close(file_);
  if (library_) dlclose(library_);
}

std::optional<QByteArray> ChmArchive::read(const std::string& path) const {
  if (!file_) return std::nullopt;
  chmUnitInfo info{};
  if (fn_.resolve(file_, path.c_str(), &info) != CHM_RESOLVE_SUCCESS) return std::nullopt;
  // Help pages and their pictures are small; anything absurd is refused rather than allocated.
  if (info.length > 64u * 1024 * 1024) return std::nullopt;
  QByteArray data(qsizetype(info.length), Qt::Uninitialized);
  long long got = fn_.retrieve(file_, &info, reinterpret_cast<unsigned char*>(data.data()), 0,
                               (long long)info.length);
  if (got < 0 || (unsigned long long)got != info.length) return std::nullopt;
  return data;
}

THelpWindow::THelpWindow(QWidget* parent) : QTextBrowser(parent) {
  setWindowTitle(platform::toQString("Ratefix - Hilfe"));
  // An open help window must not keep the game running once the main window has closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(720, 540);
  setOpenLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, &THelpWindow::followLink);
}

void THelpWindow::showTopic(std::shared_ptr<ChmArchive> archive, const std::string& page) {
  archive_ = std::move(archive);
  QUrl url;
  url.setScheme(kScheme);
  url.setPath(QString::fromStdString(page));
  // A new archive may hold other pages under the same names.
  document()->clear();
  setSource(url, QTextDocument::HtmlResource);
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
  if (!archive_) return {};
  std::optional<QByteArray> data = archive_->read(url.path().toStdString());
  if (!data) return {};
  if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
    return decodePage(*data);
  return *data;
}

}  // namespace ratefix
