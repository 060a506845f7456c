#pragma once
// The pictures of the editor's toolbar buttons, drawn here; white is the transparent colour.
#include <QImage>

namespace ratefix {

enum class EditorPicture { NewFile, Load, Save, Help, Back };

QImage EditorToolbarPicture(EditorPicture which);  // 32 x 16

}  // namespace ratefix
