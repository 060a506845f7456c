/*
 * Pins down how UninstallRecord gathers lines under bracketed section headings and how Save turns
 * them into a file. Entries go in through Add, the newest on top of its section; Lines() shows
 * them in memory, and the record can still grow after a Save. Save also looks at what the path
 * already holds and merges an earlier record's entries into the file, but not into Lines(). The
 * tests compare whole texts, so order, headings and line ends all count.
 */
#include "installer/host/uninstall_record.h"

#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "tests/support/temp_folder.h"

using testing_support::TempFolder;
using Lines = std::vector<std::string>;

namespace {

// Even a record without entries has these three lines. The empty third one sets them off from the
// first section, so the first heading is found at index 3 of Lines().
const Lines kHeader = {"// Informationen zur Deinstallation", "// Automatisch erzeugt von Lumo-Setup 2.0", ""};

Lines withHeader(const Lines& rest) {
  Lines all = kHeader;
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

}  // namespace

// Sections are passed bare and come out in brackets. An entry goes right below the line equal to
// its heading; without such a line, heading and entry are appended. The search sees entries too:
// once "[zweite]" stands as an entry under eigene, adding "x" to zweite puts "x" below that entry
// and creates no new heading.
TEST(UninstallRecord, AddingFollowsTheSectionRules) {
  struct Step {
    const char* section;
    const char* line;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    Lines expected;
  } cases[] = {
      {"new sections append in order of their first entry",
       {{"dateien", "/opt/a"}, {"registry", "HKEY_CURRENT_USER\\\\Software\\x"}},
       {"[dateien]", "/opt/a", "[registry]", "HKEY_CURRENT_USER\\\\Software\\x"}},
      {"newest entry first; folders added outermost first list the innermost first",
       {{"ordner", "/opt/p/"}, {"ordner", "/opt/p/a/"}, {"ordner", "/opt/p/a/b/"}, {"dateien", "/opt/p/a/b/f"}},
       {"[ordner]", "/opt/p/a/b/", "/opt/p/a/", "/opt/p/", "[dateien]", "/opt/p/a/b/f"}},
      {"a script line goes below the installer's own header",
       {{"dateien", "/opt/a"}, {"registry", "r"}, {"dateien", "/opt/b"}},
       {"[dateien]", "/opt/b", "/opt/a", "[registry]", "r"}},
      {"an entry reading like a later header catches that section's entries",
       {{"eigene", "[zweite]"}, {"zweite", "x"}},
       {"[eigene]", "[zweite]", "x"}},
      {"headers compare case-sensitively; repeated lines stay",
       {{"Ordner", "a"}, {"ordner", "b"}, {"ordner", "b"}},
       {"[Ordner]", "a", "[ordner]", "b", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UninstallRecord record;
    for (const Step& s : c.steps) record.Add(s.section, s.line);
    EXPECT_EQ(record.Lines(), withHeader(c.expected));
  }
}

TEST(UninstallRecord, SavesWindows1252LinesWithCrLfAndCanSaveAgain) {
  const TempFolder t;
  UninstallRecord record;
  record.Save(t.file("leer.txt"));
  EXPECT_EQ(platform::readFile(t.file("leer.txt")),
            "// Informationen zur Deinstallation\r\n// Automatisch erzeugt von Lumo-Setup 2.0\r\n\r\n");

  // The literal is split because a hex escape swallows all hex digits behind it: unsplit, the "e"
  // would become part of \xDF. Save must write these bytes unconverted.
  record.Add("dateien", "/opt/Gr\xFC\xDF" "e");
  record.Save(t.file("deinst.txt"));
  Lines before = record.Lines();
  record.Add("dateien", "/opt/zwei");
  record.Save(t.file("deinst.txt"));
  EXPECT_EQ(platform::readFile(t.file("deinst.txt")),
            "// Informationen zur Deinstallation\r\n// Automatisch erzeugt von Lumo-Setup 2.0\r\n\r\n"
            "[dateien]\r\n/opt/zwei\r\n/opt/Gr\xFC\xDF" "e\r\n");
  // Index 3 holds "[dateien]", so 4 is the slot of its newest entry. Equality also shows that
  // saving left the lines in memory as they were.
  before.insert(before.begin() + 4, "/opt/zwei");
  EXPECT_EQ(record.Lines(), before);
}

TEST(UninstallRecord, FailedSaveReportsTheCreationErrorAndChangesNothing) {
  const TempFolder t;
  UninstallRecord record;
  record.Add("dateien", "/opt/a");
  std::string target = t.file("deinst.txt");
  platform::writeFileAtomically(target, "old");

  std::string missing = t.file("fehlt/deinst.txt");
  try {
    record.Save(missing);
    ADD_FAILURE() << "no error";
  } catch (const platform::AppError& e) {
    std::string text = e.what();
    EXPECT_NE(text.find("kann nicht erstellt werden"), std::string::npos) << text;
    EXPECT_NE(text.find(missing), std::string::npos) << text;
  }
  EXPECT_EQ(platform::readFile(target), "old");
  EXPECT_EQ(record.Lines(), withHeader({"[dateien]", "/opt/a"}));
}

// Installing again into the same folder: the earlier record's entries stay named, behind this
// run's, each once.
TEST(UninstallRecord, SavingOverAnEarlierRecordKeepsItsEntries) {
  const TempFolder t;
  UninstallRecord first;
  first.Add("ordner", "/opt/Ratefix/");
  first.Add("dateien", "/opt/Ratefix/ratefix");
  first.Add("dateien", "/opt/Ratefix/alt.txt");
  first.Add("programm", "Ratefix");
  const std::string path = t.file("uninstall.dat");
  first.Save(path);

  UninstallRecord second;  // the folder exists now: not created, not recorded
  second.Add("dateien", "/opt/Ratefix/ratefix");
  second.Add("dateien", "/opt/Ratefix/neu.txt");
  second.Add("registry", "HKEY_CURRENT_USER\\\\Software\\Lumo");
  second.Save(path);
  second.Save(path);  // a second save in the same run adds nothing
  // This run's sections come first, then those found just in the earlier record. Within [dateien]
  // the earlier alt.txt follows this run's entries, and ratefix, named by both runs, appears once.
  EXPECT_EQ(platform::readFile(path),
            "// Informationen zur Deinstallation\r\n// Automatisch erzeugt von Lumo-Setup 2.0\r\n\r\n"
            "[dateien]\r\n/opt/Ratefix/neu.txt\r\n/opt/Ratefix/ratefix\r\n/opt/Ratefix/alt.txt\r\n"
            "[registry]\r\nHKEY_CURRENT_USER\\\\Software\\Lumo\r\n"
            "[ordner]\r\n/opt/Ratefix/\r\n"
            "[programm]\r\nRatefix\r\n");
  EXPECT_EQ(second.Lines(), withHeader({"[dateien]", "/opt/Ratefix/neu.txt", "/opt/Ratefix/ratefix", "[registry]",
                                        "HKEY_CURRENT_USER\\\\Software\\Lumo"}));

  // Any other file at the path is replaced, not merged.
  platform::writeFileAtomically(path, "[dateien]\r\n/etc/passwd\r\n");
  second.Save(path);
  EXPECT_EQ(platform::readFile(path).find("/etc/passwd"), std::string::npos);
}

// Many entries in a few sections: each Add finds its header at once.
TEST(UninstallRecord, ManyEntriesKeepTheirOrder) {
  UninstallRecord record;
  for (int i = 0; i < 100000; ++i) record.Add(i % 2 ? "dateien" : "ordner", std::to_string(i));
  Lines lines = record.Lines();
  ASSERT_EQ(lines.size(), 3u + 2 + 100000);
  // 0 is even, so [ordner] is created first. Its 50000 entries fill indexes 4 to 50003, from 99998
  // down to 0; [dateien] follows at 50004, and its oldest entry, 1, ends the list.
  EXPECT_EQ(lines[3], "[ordner]");
  EXPECT_EQ(lines[4], "99998");
  EXPECT_EQ(lines[3 + 50000], "0");
  EXPECT_EQ(lines[3 + 50001], "[dateien]");
  EXPECT_EQ(lines.back(), "1");
}
