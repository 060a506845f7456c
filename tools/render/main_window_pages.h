#pragma once
#include <memory>

#include "ratefix/game/Unit1.h"
#include "tools/render/picture_set.h"

namespace render {

// The main window as the game sets it up, with its quiz editor's commands on; sounds and the
// blinking right answer are off, they only cost time here.
std::unique_ptr<ratefix::Tform_main> gameMainWindow();

// Anna, Bert and Carla start a game from the window's file list; two right answers put tokens
// on the board, then the pointer stands over the second answer of Carla's question. Raises
// std::runtime_error when the game does not start.
void playIntoAGame(ratefix::Tform_main& w);

void renderMainWindow(PictureSet& out);
void renderGameDialogs(PictureSet& out);
void renderHelp(PictureSet& out);

}  // namespace render
