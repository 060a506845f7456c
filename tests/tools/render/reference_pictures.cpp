/*
 * Renders one page and compares its pictures with the stored PNG files, reporting how far each
 * differing one is off. The suite setup prepares the environment and the application once; SetUp
 * then skips a test where the default font would shift all text. Failures do not end the loop, so
 * one run reports all the pictures of a page.
 */
#include "tests/tools/render/reference_pictures.h"

#include <QApplication>
#include <QFontInfo>
#include <string>

#include "tests/support/test_app.h"
#include "tools/render/render_session.h"

namespace render {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// RenderPage.
void PrintTo(const RenderPage& page, std::ostream* os) { *os << page.name; }
}  // namespace render

namespace testing_support {

namespace {

namespace fs = std::filesystem;

// How many pixels differ, and the box around them.
std::string difference(const QImage& reference, const QImage& picture) {
  // The loop below reads both pictures at the same coordinates, which needs equal sizes.
  if (reference.size() != picture.size())
    return "the size is " + std::to_string(picture.width()) + "x" + std::to_string(picture.height()) +
           " instead of " + std::to_string(reference.width()) + "x" + std::to_string(reference.height());
  int count = 0;
  QRect box;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) != reference.pixel(x, y)) {
        ++count;
        // A null box united with a pixel gives that pixel's box. Differences at 3,4 and 10,6 end
        // as 2 pixels within 8x3 at 3,4.
        box |= QRect(x, y, 1, 1);
      }
  return std::to_string(count) + " pixels differ, within " + std::to_string(box.width()) + "x" +
         std::to_string(box.height()) + " at " + std::to_string(box.x()) + "," + std::to_string(box.y());
}

}  // namespace

void ReferencePictures::SetUpTestSuite() {
  render::prepareRenderEnvironment();
  testApp();
}

void ReferencePictures::SetUp() {
  // Another default face moves every text; that says nothing about the windows.
  const QString face = QFontInfo(QApplication::font()).family();
  if (face != "DejaVu Sans")
    GTEST_SKIP() << "the references are drawn with DejaVu Sans as Qt's default face, here it is "
                 << face.toStdString();
}

void ReferencePictures::expectTheReferences(const fs::path& references, const fs::path& differences,
                                            const char* tool) {
  const std::string ifIntended = std::string("\nIf the change is intended: build/bin/") + tool +
                                 " --update-references, look at the new pictures and commit them.";
  const render::PictureSet pictures = render::renderPage(GetParam());
  for (const render::Picture& p : pictures.pictures()) {
    if (!p.compared) continue;
    const fs::path file = references / (p.name + ".png");
    // QImage's comparison also looks at the format, and a PNG may load in another one. A file that
    // cannot be loaded stays null through the conversion and is caught below.
    const QImage reference = QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
    if (reference.isNull()) {
      ADD_FAILURE() << p.name << ": there is no reference " << file << ifIntended;
      continue;
    }
    if (reference == p.image) continue;
    const fs::path kept = differences / (p.name + ".png");
    fs::create_directories(differences);
    p.image.save(QString::fromStdString(kept.string()));
    ADD_FAILURE() << p.name << ": " << difference(reference, p.image) << "; this run's picture is " << kept
                  << ifIntended;
  }
}

std::string pageName(const ::testing::TestParamInfo<render::RenderPage>& info) { return info.param.name; }

}  // namespace testing_support
