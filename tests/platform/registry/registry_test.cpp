// Values through the public calls: round trips, names, types, key paths.
#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/registry/registry.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_home.h"

namespace reg = platform::registry;
using reg::Root;
using testing_support::fileBytes;
using testing_support::ScopedHives;

namespace {

// The label only identifies the case in failure output.
struct RoundTrip {
  const char* what;
  std::string key;
  std::string name;
  std::string text;
};

class RegistryValues : public ::testing::Test {
 protected:
  // Constructed anew for each test, so hive contents do not carry over from one to the next.
  ScopedHives hives;
};

TEST_F(RegistryValues, StringsSurviveTheFileUnchanged) {
  // Each case holds characters that mean something in the file format: escapes, brackets, the
  // equals sign, or "@" as a real name next to the default value. The text with a NUL passes its
  // length of 7, since a plain literal would be cut at the NUL.
  const RoundTrip cases[] = {
      {"plain", "Software\\A", "sounds", "Ja"},
      {"backslashes", "Software\\A", "Pfad\\Name", "C:\\Programme\\Lumo\\"},
      {"quotes", "Software\\A", "say \"hi\"", "\"quoted\" \\\" mixed"},
      {"high bytes", "Software\\\xC4rger", "Gr\xF6\xDF" "e", "f\xFCr \x80 \xFF \x9F"},
      {"empty text", "Software\\A", "leer", ""},
      {"default value", "Software\\A", "", "standard"},
      {"name that is an at sign", "Software\\A", "@", "at"},
      {"line breaks and NUL", "Software\\A", "multi", std::string("a\rb\nc\0d", 7)},
      {"equals and brackets", "Software\\[x]", "a=b", "[HKEY_CURRENT_USER\\fake]"},
      {"spaces kept", "Software\\A", " pad ", "  two  "},
  };
  // Most cases share one key, so every write also puts the values stored before it at risk.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reg::writeString(Root::CurrentUser, c.key, c.name, c.text);
    EXPECT_EQ(reg::readString(Root::CurrentUser, c.key, c.name), c.text);
  }
  // All values still there after the later writes rewrote the file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(reg::readString(Root::CurrentUser, c.key, c.name), c.text);
  }
}

// Lookups ignore case in both key paths and value names, and a later write finds the existing
// entry instead of adding a second one.
TEST_F(RegistryValues, NamesIgnoreCaseAndKeepTheFirstSpelling) {
  reg::writeString(Root::CurrentUser, "Software\\Lumo\\Ratefix", "Sounds", "Ja");
  EXPECT_EQ(reg::readString(Root::CurrentUser, "SOFTWARE\\lumo\\RATEFIX", "sOUNDS"), "Ja");
  EXPECT_TRUE(reg::keyExists(Root::CurrentUser, "software\\LUMO"));

  reg::writeString(Root::CurrentUser, "software\\LUMO\\ratefix", "SOUNDS", "Nein");
  EXPECT_EQ(reg::readString(Root::CurrentUser, "Software\\Lumo\\Ratefix", "Sounds"), "Nein");
  // The second write used other spellings, yet the file shows the first ones with the new text.
  EXPECT_EQ(fileBytes(hives.userHive()),
            "REGEDIT4\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Lumo\\Ratefix]\r\n"
            "\"Sounds\"=\"Nein\"\r\n\r\n");
}

TEST_F(RegistryValues, WriteTwiceKeepsOnlyTheSecond) {
  reg::writeString(Root::CurrentUser, "K", "v", "first");
  reg::writeString(Root::CurrentUser, "K", "v", "second");
  EXPECT_EQ(reg::readString(Root::CurrentUser, "K", "v"), "second");
  // The old text must be gone from the file itself, not merely hidden behind a later line.
  EXPECT_EQ(fileBytes(hives.userHive()).find("first"), std::string::npos);
}

// Leading, trailing and doubled backslashes are dropped, so empty path parts do not count.
TEST_F(RegistryValues, KeyPathSpellingsMeanTheSameKey) {
  reg::writeString(Root::CurrentUser, "\\Software\\A\\", "v", "x");
  for (const char* path : {"Software\\A", "\\Software\\A", "Software\\\\A", "Software\\A\\"})
    EXPECT_EQ(reg::readString(Root::CurrentUser, path, "v"), "x") << path;
  // A parent key does not show the values of its child, and "AB" is not taken for "A" because
  // matching goes by whole parts.
  EXPECT_EQ(reg::readString(Root::CurrentUser, "Software", "v"), std::nullopt);
  EXPECT_EQ(reg::readString(Root::CurrentUser, "Software\\AB", "v"), std::nullopt);
}

TEST_F(RegistryValues, ValuesOfTheRootKeyItself) {
  // A path of nothing but backslashes names the root, the same as the empty path.
  reg::writeString(Root::LocalMachine, "\\", "top", "1");
  EXPECT_EQ(reg::readString(Root::LocalMachine, "", "top"), "1");
  // The header for the root has no trailing backslash.
  EXPECT_NE(fileBytes(hives.machineHive()).find("[HKEY_LOCAL_MACHINE]\r\n\"top\"=\"1\""),
            std::string::npos);
}

TEST_F(RegistryValues, RootsAreSeparate) {
  // The same key and name go to both roots, so a shared file or cache would let the second write
  // overwrite the first.
  reg::writeString(Root::CurrentUser, "Software\\A", "v", "user");
  reg::writeString(Root::LocalMachine, "Software\\A", "v", "machine");
  EXPECT_EQ(reg::readString(Root::CurrentUser, "Software\\A", "v"), "user");
  EXPECT_EQ(reg::readString(Root::LocalMachine, "Software\\A", "v"), "machine");
}

TEST_F(RegistryValues, MissingThingsReadAsAbsent) {
  // The key is missing as well as the value; reads report both in the same way, with nullopt.
  EXPECT_FALSE(reg::keyExists(Root::CurrentUser, "Software\\A"));
  EXPECT_EQ(reg::readString(Root::CurrentUser, "Software\\A", "v"), std::nullopt);
  EXPECT_EQ(reg::readDword(Root::CurrentUser, "Software\\A", "v"), std::nullopt);
  EXPECT_TRUE(reg::keyExists(Root::CurrentUser, "\\"));  // the root always exists
  EXPECT_FALSE(std::filesystem::exists(hives.userHive()));  // reading wrote nothing
}

TEST_F(RegistryValues, CreateKeyMakesTheKeyAndTheKeysAboveIt) {
  reg::createKey(Root::CurrentUser, "Software\\A\\B\\C");
  for (const char* path : {"Software", "Software\\A", "Software\\A\\B", "software\\a\\b\\c"})
    EXPECT_TRUE(reg::keyExists(Root::CurrentUser, path)) << path;
  EXPECT_FALSE(reg::keyExists(Root::CurrentUser, "Software\\A\\B\\C\\D"));
  // "Cx" begins with the name of an existing key, which must not be enough for a match.
  EXPECT_FALSE(reg::keyExists(Root::CurrentUser, "Software\\A\\B\\Cx"));
  const std::string before = fileBytes(hives.userHive());
  // "Software\A" exists only as a parent of the key created above, and that suffices: the file
  // stays identical byte for byte.
  reg::createKey(Root::CurrentUser, "Software\\A");  // exists: nothing to change
  EXPECT_EQ(fileBytes(hives.userHive()), before);
}

TEST_F(RegistryValues, TypesAreKeptAndCheckedOnReading) {
  reg::writeDword(Root::CurrentUser, "K", "count", 10);
  // The top bit is set, so a signed conversion on the way to the file or back would show.
  reg::writeDword(Root::CurrentUser, "K", "big", 0xFEDCBA98u);
  reg::writeString(Root::CurrentUser, "K", "text", "10");
  EXPECT_EQ(reg::readDword(Root::CurrentUser, "K", "count"), 10u);
  EXPECT_EQ(reg::readDword(Root::CurrentUser, "K", "big"), 0xFEDCBA98u);
  // A wrong type throws, unlike a missing value, which gives nullopt. The text "10" is not
  // converted to a number either.
  EXPECT_THROW(reg::readString(Root::CurrentUser, "K", "count"), platform::AppError);
  EXPECT_THROW(reg::readDword(Root::CurrentUser, "K", "text"), platform::AppError);

  // The length is passed because the first byte is a NUL, which would otherwise end the string at
  // once.
  reg::Value binary{reg::ValueType::Binary, std::string("\x00\x01\xFF", 3)};
  reg::writeValue(Root::CurrentUser, "K", "bin", binary);
  EXPECT_EQ(reg::readValue(Root::CurrentUser, "K", "bin"), binary);
  EXPECT_THROW(reg::readString(Root::CurrentUser, "K", "bin"), platform::AppError);

  reg::Value expand{reg::ValueType::ExpandString, "%HOME%\\x"};
  reg::writeValue(Root::CurrentUser, "K", "exp", expand);
  EXPECT_EQ(reg::readValue(Root::CurrentUser, "K", "exp"), expand);
  // readString accepts the expandable type too, but returns the text with %HOME% unexpanded.
  EXPECT_EQ(reg::readString(Root::CurrentUser, "K", "exp"), "%HOME%\\x");

  // A write of another type replaces the value, type included.
  reg::writeString(Root::CurrentUser, "K", "count", "zehn");
  EXPECT_EQ(reg::readString(Root::CurrentUser, "K", "count"), "zehn");

  // "count" changed from a number to text yet keeps its first place. Binary data is written
  // without a terminator, while the eight characters of "%HOME%\x" become nine bytes with the
  // closing 00.
  EXPECT_EQ(fileBytes(hives.userHive()),
            "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n"
            "\"count\"=\"zehn\"\r\n"
            "\"big\"=dword:fedcba98\r\n"
            "\"text\"=\"10\"\r\n"
            "\"bin\"=hex:00,01,ff\r\n"
            "\"exp\"=hex(2):25,48,4f,4d,45,25,5c,78,00\r\n\r\n");
}

TEST_F(RegistryValues, WrongTypeErrorNamesTheValue) {
  reg::writeDword(Root::CurrentUser, "K", "Zahl", 1);
  try {
    reg::readString(Root::CurrentUser, "K", "Zahl");
    // Without this the test would pass when nothing is thrown.
    FAIL() << "no error";
  } catch (const platform::AppError& e) {
    EXPECT_NE(std::string(e.what()).find("'Zahl'"), std::string::npos) << e.what();
  }
}

// Control characters in a value name or key path would break the line format, so they are refused.
// Value text may hold line breaks, as the round trips show; names may not.
TEST_F(RegistryValues, NamesALineCannotHoldAreRefused) {
  EXPECT_THROW(reg::writeString(Root::CurrentUser, "K", "a\r\nb", "x"), platform::AppError);
  EXPECT_THROW(reg::writeString(Root::CurrentUser, "Software\\a\nb", "v", "x"),
               platform::AppError);
  EXPECT_THROW(reg::createKey(Root::CurrentUser, "Software\\a\tb"), platform::AppError);
  // The check comes before any writing, so a refused call does not even create the hive file.
  EXPECT_FALSE(std::filesystem::exists(hives.userHive()));
}

// The value is computed when the machine hive has none, so programs find it without any setup
// step. A stored value takes precedence.
TEST_F(RegistryValues, ProgramFilesDirIsServedUnlessTheHiveHoldsOne) {
  testing_support::ScopedEnv home("HOME", "/home/tester");
  // Root gets the system-wide folder; other users get one under HOME, which is why HOME is fixed
  // above.
  const std::string served = ::geteuid() == 0 ? "/opt" : "/home/tester/.local/opt";
  EXPECT_EQ(reg::defaultProgramFilesDir(), served);

  const char* key = "\\Software\\Microsoft\\Windows\\CurrentVersion";
  EXPECT_EQ(reg::readString(Root::LocalMachine, key, "ProgramFilesDir"), served);
  EXPECT_EQ(reg::readString(Root::LocalMachine, "software\\microsoft\\windows\\currentversion",
                            "programfilesdir"),
            served);
  // The keys leading to the served value have to exist as well, or a caller that checks the key
  // first would never ask for the value.
  for (const char* path : {"Software", "Software\\Microsoft", key})
    EXPECT_TRUE(reg::keyExists(Root::LocalMachine, path)) << path;
  // Only this exact name is served, and only under the machine root.
  EXPECT_EQ(reg::readString(Root::LocalMachine, key, "ProgramFilesDirX"), std::nullopt);
  EXPECT_EQ(reg::readString(Root::CurrentUser, key, "ProgramFilesDir"), std::nullopt);
  // Serving the value must not write it to the hive; otherwise a folder computed for one user
  // would stay fixed for later readers.
  EXPECT_FALSE(std::filesystem::exists(hives.machineHive()));

  reg::writeString(Root::LocalMachine, key, "ProgramFilesDir", "/srv/programme");
  EXPECT_EQ(reg::readString(Root::LocalMachine, key, "ProgramFilesDir"), "/srv/programme");
}

// An empty optional stands for a variable that is not set, as distinct from one set to an empty
// string.
struct LocationCase {
  const char* what;
  std::optional<std::string> hkcu, xdg;
  std::string expected;
};

// The order is LMS_HKCU_DIR, then XDG_CONFIG_HOME, then .config under HOME. The override holds the
// file directly, while the other two add the lumo-registry folder. Empty values and a relative XDG
// path count as not set, so "rel" leads to the folder under HOME.
TEST(RegistryLocation, UserHiveFollowsTheEnvironment) {
  testing_support::ScopedEnv home("HOME", "/home/tester");
  const LocationCase cases[] = {
      {"override wins", "/tmp/h", "/x/config", "/tmp/h/user.reg"},
      {"XDG folder", std::nullopt, "/x/config", "/x/config/lumo-registry/user.reg"},
      {"relative XDG ignored", std::nullopt, "rel", "/home/tester/.config/lumo-registry/user.reg"},
      {"empty values ignored", "", "", "/home/tester/.config/lumo-registry/user.reg"},
  };
  for (const auto& c : cases) {
    // Both variables are set for every case, even to nothing, so the settings of whoever runs the
    // tests have no influence.
    testing_support::ScopedEnv hkcu("LMS_HKCU_DIR", c.hkcu);
    testing_support::ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    EXPECT_EQ(reg::hiveFile(Root::CurrentUser), c.expected) << c.what;
  }
}

TEST(RegistryLocation, MachineHive) {
  {
    // Unset for this block only, to show the fixed system path; the block has to end before the
    // override below is put in place.
    testing_support::ScopedEnv hklm("LMS_HKLM_DIR", std::nullopt);
    EXPECT_EQ(reg::hiveFile(Root::LocalMachine), "/var/lib/lumo-registry/machine.reg");
  }
  testing_support::ScopedEnv hklm("LMS_HKLM_DIR", "/tmp/m");
  EXPECT_EQ(reg::hiveFile(Root::LocalMachine), "/tmp/m/machine.reg");
}

}  // namespace
