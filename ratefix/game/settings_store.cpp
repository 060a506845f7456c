#include "ratefix/game/settings_store.h"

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
  return platform::registry::readString(Root::CurrentUser, kSettingsKey, name).value_or("");
}

void WriteSetting(const std::string& name, const std::string& value) {
  platform::registry::writeString(Root::CurrentUser, kSettingsKey, name, value);
}
