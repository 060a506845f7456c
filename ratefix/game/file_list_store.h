#pragma once
// The question-file list as the game keeps it in its settings store.
#include "ratefix/questions/file_list.h"

namespace ratefix {

FileList LoadFileList();
void SaveFileList(const FileList& list);

}  // namespace ratefix
