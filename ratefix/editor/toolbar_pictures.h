#pragma once
// The pictures of the editor's toolbar buttons, drawn here; white is the transparent colour.
#include <QImage>

namespace ratefix {

enum class EditorPicture { NewFile, Load, Save, Help, Back };

QImage EditorToolbarPicture(EditorPicture which);  // 32 x 16

// The small buttons beside the question number.
enum class QuestionPicture { Insert, Delete, MoveUp, MoveDown };

QImage EditorQuestionPicture(QuestionPicture which);  // 14 x 12

}  // namespace ratefix
