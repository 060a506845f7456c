#include "platform/core/error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets LC_ALL, LC_MESSAGES and LANG for one case and restores them.
class Locale {
 public:
  explicit Locale(const char* value) {
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* old = std::getenv(v);
      saved_[n_++] = old ? std::optional<std::string>(old) : std::nullopt;
      if (value) ::setenv(v, value, 1);
      else ::unsetenv(v);
    }
  }
  ~Locale() {
    int i = 0;
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      if (saved_[i]) ::setenv(v, saved_[i]->c_str(), 1);
      else ::unsetenv(v);
      ++i;
    }
  }

 private:
  std::optional<std::string> saved_[3];
  int n_ = 0;
};

TEST(ErrorText, GermanWithoutALocaleAndForAGermanOneTheSystemLacks) {
  for (const char* locale : {static_cast<const char*>(nullptr), "", "C", "POSIX", "C.UTF-8", "de_XX.UTF-8"}) {
    SCOPED_TRACE(locale ? locale : "(unset)");
    Locale l(locale);
    EXPECT_EQ(platform::localizedErrorText(EACCES), "Keine Berechtigung");
    EXPECT_EQ(platform::localizedErrorText(ENOSPC), "Auf dem Ger\xE4t ist kein Speicherplatz mehr verf\xFCgbar");
    EXPECT_EQ(platform::localizedErrorText(999999), "Systemfehler 999999");
  }
}

}  // namespace
