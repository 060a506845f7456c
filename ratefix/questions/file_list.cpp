/*
 * Builds the default list; entries not assigned here stay disabled and unnamed.
 */
#include "ratefix/questions/file_list.h"

#include "platform/core/files.h"

namespace ratefix {

FileList DefaultFileList() {
  FileList list;
  list[0] = {true, platform::programFolder() + "Quizfragen.lmq"};
  return list;
}

}  // namespace ratefix
