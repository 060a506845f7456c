#include "ratefix/game/settings_store.h"

#include "platform/core/error_report.h"
#include "platform/core/errors.h"
#include "platform/registry/registry.h"

namespace {

using platform::registry::Root;

constexpr const char* kSettingsKey = "Software\\Lumo-Software\\Ratefix\\Daten";

}  // namespace

std::string ReadSetting(const std::string& name) {
  // Opening the key creates it; a store that cannot be written still reads, so that failure
  // is no reason to lose the value.
  try {
    if (!platform::registry::keyExists(Root::CurrentUser, kSettingsKey))
      platform::registry::createKey(Root::CurrentUser, kSettingsKey);
  } catch (const platform::AppError&) {
  }
  // Every setting is read while the game starts: ending that action would keep the game from
  // ever opening, with a hand edit of the store as the only way out. The error is shown and
  // the value reads as missing, so its default applies and the next write mends the store.
  try {
    return platform::registry::readString(Root::CurrentUser, kSettingsKey, name).value_or("");
  } catch (const platform::AppError& e) {
    platform::reportError(e.what());
    return "";
  }
}

void WriteSetting(const std::string& name, const std::string& value) {
  platform::registry::writeString(Root::CurrentUser, kSettingsKey, name, value);
}
