// Typesets one HTML page (UTF-8, with a style sheet of its own) into an A4 PDF.
// Used at build time for the product catalogue; runs on Qt's offscreen platform.
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

namespace {

int fail(const QString& text) {
  std::fprintf(stderr, "html_to_pdf: %s\n", text.toUtf8().constData());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 4) return fail("Aufruf: html_to_pdf QUELLE.html TITEL AUSGABE.pdf");
  const QString source = QString::fromLocal8Bit(argv[1]);
  const QString title = QString::fromUtf8(argv[2]);
  const QString target = QString::fromLocal8Bit(argv[3]);

  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return fail(source + ": " + in.errorString());
  const QString html = QString::fromUtf8(in.readAll());

  // Written beside the target and renamed at the end, so a failed run leaves no broken PDF.
  const QString partial = target + ".part";
  {
    QPdfWriter pdf(partial);
    pdf.setTitle(title);
    pdf.setCreator("Lumo-Software");
    pdf.setResolution(300);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(18, 16, 18, 16), QPageLayout::Millimeter));
    QTextDocument doc;
    doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(source).absoluteFilePath()));
    doc.setHtml(html);
    doc.print(&pdf);
  }
  QFile::remove(target);
  if (!QFile::rename(partial, target)) return fail(target + " kann nicht geschrieben werden.");
  if (QFileInfo(target).size() == 0) return fail(target + " ist leer.");
  return 0;
}
