#pragma once
#include <QDir>
#include <cstdlib>
#include <optional>

namespace testing_support {

// Where a test writes pictures for a person to look at: $LMS_RENDER_DIR, when it names a folder.
inline std::optional<QDir> pictureFolder() {
  const char* dir = std::getenv("LMS_RENDER_DIR");
  if (!dir || !*dir) return std::nullopt;
  return QDir(QString::fromLocal8Bit(dir));
}

}  // namespace testing_support
