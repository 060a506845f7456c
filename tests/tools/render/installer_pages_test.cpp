// The installer's windows as render_installer draws them: pixel for pixel the pictures in
// references/installer/.
#include "tools/render/installer_pages.h"

#include "tests/tools/render/reference_pictures.h"

namespace {

class InstallerPictures : public testing_support::ReferencePictures {};

TEST_P(InstallerPictures, AreTheirReferencesPixelForPixel) {
  expectTheReferences(LMS_RENDER_REFERENCES "/installer", LMS_RENDER_DIFFERENCES "/installer", "render_installer");
}

INSTANTIATE_TEST_SUITE_P(Pages, InstallerPictures,
                         ::testing::ValuesIn(render::installerPages().begin(), render::installerPages().end()),
                         testing_support::pageName);

}  // namespace
