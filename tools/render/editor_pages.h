/*
 * Declares the page functions that picture the quiz editor and its dialogs.
 */
#pragma once
#include "tools/render/picture_set.h"

namespace render {

void renderQuizEditor(PictureSet& out);
void renderEditorDialogs(PictureSet& out);

}  // namespace render
