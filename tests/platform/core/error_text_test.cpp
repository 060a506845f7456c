/*
 * Checks the German wording of system errors, given as Windows-1252 bytes, under settings that
 * supply no German messages of their own. Each loop pass builds its own Locale, so the three
 * variables hold for that pass alone.
 */
#include "platform/core/error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

#include "tests/support/scoped_env.h"

namespace {

// LC_ALL, LC_MESSAGES and LANG for one case.
struct Locale {
  // A null pointer becomes nullopt, which differs from an empty string; the loop tests both.
  explicit Locale(const char* value)
      : all("LC_ALL", value ? std::optional<std::string>(value) : std::nullopt),
        messages("LC_MESSAGES", value ? std::optional<std::string>(value) : std::nullopt),
        lang("LANG", value ? std::optional<std::string>(value) : std::nullopt) {}
  testing_support::ScopedEnv all, messages, lang;
};

TEST(ErrorText, GermanWithoutALocaleAndForAGermanOneTheSystemLacks) {
  // The cast gives the list a single element type, const char*; a bare nullptr would stop the
  // deduction.
  for (const char* locale : {static_cast<const char*>(nullptr), "", "C", "POSIX", "C.UTF-8", "de_XX.UTF-8"}) {
    SCOPED_TRACE(locale ? locale : "(unset)");
    Locale l(locale);
    EXPECT_EQ(platform::localizedErrorText(EACCES), "Keine Berechtigung");
    EXPECT_EQ(platform::localizedErrorText(ENOSPC), "Auf dem Ger\xE4t ist kein Speicherplatz mehr verf\xFCgbar");
    EXPECT_EQ(platform::localizedErrorText(999999), "Systemfehler 999999");
  }
}

}  // namespace
