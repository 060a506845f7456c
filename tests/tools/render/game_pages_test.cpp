// The game's windows as render_game draws them: pixel for pixel the pictures in references/game/.
#include "tools/render/game_pages.h"

#include "tests/tools/render/reference_pictures.h"

namespace {

class GamePictures : public testing_support::ReferencePictures {};

TEST_P(GamePictures, AreTheirReferencesPixelForPixel) {
  expectTheReferences(LMS_RENDER_REFERENCES "/game", LMS_RENDER_DIFFERENCES "/game", "render_game");
}

INSTANTIATE_TEST_SUITE_P(Pages, GamePictures,
                         ::testing::ValuesIn(render::gamePages().begin(), render::gamePages().end()),
                         testing_support::pageName);

}  // namespace
