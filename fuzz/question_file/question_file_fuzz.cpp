// Both readers of question files on arbitrary bytes: the editor's (with its recognition check)
// and the game's (without), each bounded by a small capacity.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/message_box.h"
#include "ratefix/questions/coding.h"
#include "ratefix/questions/question_file.h"

namespace {

const std::string& scratchFile() {
  static const std::string path = [] {
    ratefix::InitCoding(ratefix::kProgramKey);
    platform::setMessageBoxHandler([](const platform::MessageBoxRequest&) { return platform::MsgResult::Ok; });
    return "/tmp/fuzz-question-file-" + std::to_string(::getpid()) + ".lmq";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = scratchFile();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  // A file starting with a valid recognition line reaches the records of the editor's reader.
  if (size > 0 && data[0] == '!')
    bytes = std::string("a\r\nb\r\n") + ratefix::EncodeText(ratefix::kRecognitionText) + "\r\n" + bytes.substr(1);
  platform::writeFileAtomically(path, bytes);
  try {
    if (auto content = ratefix::LoadQuestionFile(path, 50))
      if (content->records.size() > 50) __builtin_trap();
  } catch (const platform::AppError&) {
  }
  std::vector<ratefix::TQuizFrage> pool;
  try {
    ratefix::AppendQuestionFile(path, pool, 50);
  } catch (const platform::AppError&) {
  }
  if (pool.size() > 50) __builtin_trap();
  return 0;
}
