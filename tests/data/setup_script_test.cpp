// The game's install script, driven page by page through an in-memory host.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/data/fake_setup_host.h"

namespace {

using namespace setup_test;
using platform::MsgResult;

// Where the fake host's default folder lies. It ends in the separator, so tests append a file name
// directly: kTarget + "ratefix" is "/opt/Ratefix/ratefix".
const char* const kTarget = "/opt/Ratefix/";

// Packed in another order than the script installs them, with contents of their own.
std::vector<PackagedFile> gameFiles() {
  // The catalogue must stay first, because the test for a missing file erases the first entry. The
  // bytes of "ratefix" are split into two literals since a hex escape takes each hex digit after
  // it, and the E of ELF is one.
  return {{"lumo-produkte.pdf", "%PDF-catalogue"},
          {"ratefix.chm", "ITSF-help"},
          {"ratefix.desktop", "[Desktop Entry]"},
          {"Quizfragen.lmq", "questions"},
          {"ratefix.png", "\x89PNG"},
          {"ratefix", "\x7F" "ELF-game"}};
}

// Joins runs of clicks into one sequence, left before right. A braced list cannot be an operand of
// +, which is why the tests spell out std::vector<UserAction>{...} around single actions.
std::vector<UserAction> operator+(std::vector<UserAction> a, const std::vector<UserAction>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One constant per page, holding what a user does to leave it forwards with the defaults. Tests
// put them together in page order and slip their own actions in before the page's constant.
const std::vector<UserAction> kWelcome = {click("willkommen", "willkommenWeiter")};
// The box has to be ticked before "Weiter" works. When a test comes back to this page it clicks
// only "lizenzWeiter", as the tick is still there.
const std::vector<UserAction> kLicence = {click("lizenz", "lizenzOk"), click("lizenz", "lizenzWeiter")};
const std::vector<UserAction> kFolder = {click("ordner", "ordnerWeiter")};
const std::vector<UserAction> kReady = {click("bereit", "bereitWeiter")};
const std::vector<UserAction> kFinish = {click("fertig", "fertigWeiter")};
// Must stay below the constants it is built from: globals of one source file are initialized from
// top to bottom, and an earlier place would join vectors not yet filled.
const std::vector<UserAction> kAllDefaults = kWelcome + kLicence + kFolder + kReady + kFinish;

// Holds no state between tests; each run gets a fresh host, so links, registry and messages of one
// case cannot leak into the next.
class SetupScript : public ::testing::Test {
 protected:
  // Queues the actions but does not start the script. Tests set answers, existing folders or free
  // space on the returned host first and then call run().
  std::unique_ptr<FakeSetupHost> host(const std::vector<UserAction>& actions,
                                      std::vector<PackagedFile> files = gameFiles()) {
    auto h = std::make_unique<FakeSetupHost>(LMS_SETUP_SCRIPT, files);
    h->user.assign(actions.begin(), actions.end());
    return h;
  }
};

// Compares whole lines, not parts of them. So "/opt/Ratefix" is found only as a line of its own,
// not through the paths of the files below it.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(SetupScript, InstallsEveryFileWithShortcutsSettingsAndRecord) {
  // The first click on "Weiter" of the licence page comes before the box is ticked: it must do
  // nothing, or the next action would meet the wrong page.
  auto h = host(kWelcome + std::vector<UserAction>{click("lizenz", "lizenzWeiter")} + kLicence + kFolder + kReady +
                kFinish);
  // A true result means the script ran to its end, not that the game was installed: the cancelled
  // runs further down expect true as well. What happened must be read from the host's fields.
  ASSERT_TRUE(h->run());

  // The licence page stands here once although "Weiter" was clicked twice on it, so the first
  // click left it open. The copy page is missing because it is not shown as a modal form.
  EXPECT_EQ(h->modalForms, (std::vector<std::string>{"willkommen", "lizenz", "ordner", "bereit", "fertig"}));
  std::map<std::string, std::string> expected;
  for (const auto& f : gameFiles()) expected[kTarget + f.id] = f.bytes;
  // Comparing the whole maps also catches a file too many or one with another file's bytes. The
  // record is not among them; the host keeps it in savedRecordPath and savedRecord.
  EXPECT_EQ(h->installed, expected);
  EXPECT_EQ(h->control("kopieBalken")->progress, 100);
  EXPECT_FALSE(h->control("kopie")->visible);

  // Both shortcuts point at the program. The link for removing the game is kept apart in
  // uninstallLinks and has its own test.
  EXPECT_EQ(h->links, (std::vector<std::pair<std::string, std::string>>{
                          {"/home/spieler/.local/share/applications/Ratefix/Ratefix.lnk", "/opt/Ratefix/ratefix"},
                          {"/home/spieler/Schreibtisch/Ratefix.lnk", "/opt/Ratefix/ratefix"}}));
  // The host files a setting under root, key and value name joined by backslashes, hence the one
  // at the end: key + "sounds" is the full name of a setting.
  const std::string key = "HKEY_CURRENT_USER\\Software\\Lumo-Software\\Ratefix\\Daten\\";
  EXPECT_EQ(h->registry, (std::map<std::string, std::string>{{key + "sounds", "Ja"}, {key + "richtigeant", "Ja"}}));

  // Saved after every change, so the record names all of them, itself first among the files.
  EXPECT_EQ(h->savedRecordPath, "/opt/Ratefix/uninstall.dat");
  const auto& rec = h->savedRecord;
  auto files = std::find(rec.begin(), rec.end(), "[dateien]");
  // Ends the test when the section is missing, because the next line reads the entry after the
  // header and must not start from end().
  ASSERT_NE(files, rec.end());
  EXPECT_EQ(*(files + 1), "/opt/Ratefix/uninstall.dat");
  for (const auto& [target, bytes] : expected) EXPECT_TRUE(contains(rec, target)) << target;
  for (const auto& [shortcut, target] : h->links) EXPECT_TRUE(contains(rec, shortcut)) << shortcut;
  // The record writes two backslashes after the root name, where the registry map above has one,
  // and it names the key without its values.
  EXPECT_TRUE(contains(rec, "HKEY_CURRENT_USER\\\\Software\\Lumo-Software\\Ratefix\\Daten"));
  EXPECT_TRUE(contains(rec, "[programm]"));
  EXPECT_TRUE(contains(rec, "/opt/Ratefix"));

  // The host joins program, parameters and working folder with "|". The empty middle part shows
  // that the game is started without parameters.
  EXPECT_EQ(h->started, std::vector<std::string>{"/opt/Ratefix/ratefix||/opt/Ratefix/"});
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(h->messages.shown.empty()) << h->messages.shown.front().text;
}

TEST_F(SetupScript, UncheckedOptionsWriteNeinAndMakeNoShortcutsAndStartNothing) {
  // These boxes are ticked when their page opens, so one click turns each off. The clicks have to
  // come before the page's own constant, which leaves the page.
  auto h = host(kWelcome + kLicence +
                std::vector<UserAction>{click("ordner", "ordnerStartmenue"), click("ordner", "ordnerDesktop")} +
                kFolder +
                std::vector<UserAction>{click("bereit", "bereitSounds"), click("bereit", "bereitAntwort")} +
                kReady + std::vector<UserAction>{click("fertig", "fertigStart")} + kFinish);
  ASSERT_TRUE(h->run());
  EXPECT_EQ(h->installed.size(), 6u);
  EXPECT_TRUE(h->links.empty());
  const std::string key = "HKEY_CURRENT_USER\\Software\\Lumo-Software\\Ratefix\\Daten\\";
  // A box that is off is written as "Nein" rather than left out, so both values exist after either
  // choice.
  EXPECT_EQ(h->registry, (std::map<std::string, std::string>{{key + "sounds", "Nein"}, {key + "richtigeant", "Nein"}}));
  EXPECT_TRUE(h->started.empty());
}

TEST_F(SetupScript, CancellingAsksAndEndsWithoutChangesOnlyWhenConfirmed) {
  const std::string cancelled = "Das Setup wurde abgebrochen. Ratefix wurde nicht installiert.";
  struct Case {
    const char* what;
    std::vector<UserAction> actions;
    std::vector<MsgResult> answers;
    // Forms in the order they were shown. A form that is shown again appears again, which is how
    // the cases tell a page that stayed open from one that was reopened.
    std::vector<std::string> pages;
    bool installs;
  };
  // With the button declined the welcome page is still open, so it is listed once and the default
  // clicks simply go on from there.
  const std::vector<Case> cases = {
      {"button, confirmed", {click("willkommen", "willkommenAbbrechen")}, {MsgResult::Yes}, {"willkommen"}, false},
      {"close box, confirmed", kWelcome + kLicence + std::vector<UserAction>{closeBox("ordner")}, {MsgResult::Yes},
       {"willkommen", "lizenz", "ordner"}, false},
      {"button, declined", std::vector<UserAction>{click("willkommen", "willkommenAbbrechen")} + kAllDefaults,
       {MsgResult::No}, {"willkommen", "lizenz", "ordner", "bereit", "fertig"}, true},
      // The close box has already shut the window: declining shows the page again.
      {"close box, declined", std::vector<UserAction>{closeBox("willkommen")} + kAllDefaults, {MsgResult::No},
       {"willkommen", "willkommen", "lizenz", "ordner", "bereit", "fertig"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto h = host(c.actions);
    // One answer per case: each run asks a single time. The answers must be in place before run(),
    // since the question comes up in the middle of it.
    h->messages.answers.assign(c.answers.begin(), c.answers.end());
    ASSERT_TRUE(h->run());
    EXPECT_EQ(h->modalForms, c.pages);
    ASSERT_FALSE(h->messages.shown.empty());
    EXPECT_EQ(h->messages.shown[0].caption, "Frage");
    EXPECT_NE(h->messages.shown[0].text.find("wirklich abbrechen"), std::string::npos);
    EXPECT_EQ(h->installed.size(), c.installs ? 6u : 0u);
    if (!c.installs) {
      // The notice comes last, after the question checked above. The three checks below it show
      // that cancelling before the copying leaves no settings, shortcuts or record behind.
      EXPECT_EQ(h->messages.shown.back().text, cancelled);
      EXPECT_TRUE(h->registry.empty());
      EXPECT_TRUE(h->links.empty());
      EXPECT_TRUE(h->savedRecordPath.empty());
    }
  }
}

TEST_F(SetupScript, BackKeepsWhatThePageHeld) {
  // Back from the folder page: the licence stays accepted, so "Weiter" goes on at once.
  auto h = host(kWelcome + kLicence +
                std::vector<UserAction>{type("ordner", "ordnerEdit", "/srv/spiele"), click("ordner", "ordnerZurueck"),
                                        click("lizenz", "lizenzWeiter")} +
                kFolder + std::vector<UserAction>{click("bereit", "bereitZurueck")} + kFolder + kReady + kFinish);
  ASSERT_TRUE(h->run());
  // Both ways back show a form anew: from the folder page to the licence, and from the ready page
  // to the folder. That makes nine entries, with "ordner" three times.
  EXPECT_EQ(h->modalForms, (std::vector<std::string>{"willkommen", "lizenz", "ordner", "lizenz", "ordner", "bereit",
                                                     "ordner", "bereit", "fertig"}));
  // The folder was typed before going back and is not typed again, so this path proves that the
  // field kept it through both returns.
  EXPECT_EQ(h->installed.count("/srv/spiele/ratefix"), 1u);
}

TEST_F(SetupScript, TargetFolderFromDefaultBrowsingOrTyping) {
  struct Case {
    const char* what;
    std::vector<UserAction> onFolderPage;
    // What the folder dialog returns, in order; an empty string is a dialog the user cancelled.
    std::vector<std::string> dialogAnswers;
    std::string target;  // ends in a backslash
  };
  // Targets are given as the host sees them, with "/" at the end. Only a browsed folder gets
  // "Ratefix" added, and only if it is not already called that; a typed one is used as it stands,
  // apart from its separators.
  const std::vector<Case> cases = {
      {"default", {}, {}, kTarget},
      {"browsed parent gets a Ratefix folder", {click("ordner", "ordnerWahl")}, {"/home/spieler/Spiele\\"},
       "/home/spieler/Spiele/Ratefix/"},
      {"browsed Ratefix folder is taken as it is", {click("ordner", "ordnerWahl")}, {"/home/spieler/Ratefix\\"},
       "/home/spieler/Ratefix/"},
      {"browsing cancelled keeps the default", {click("ordner", "ordnerWahl")}, {""}, kTarget},
      {"typed with a trailing slash", {type("ordner", "ordnerEdit", "/srv/spiele/")}, {}, "/srv/spiele/"},
      {"typed with doubled separators", {type("ordner", "ordnerEdit", "/srv\\\\spiele\\\\")}, {}, "/srv/spiele/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto h = host(kWelcome + kLicence + c.onFolderPage + kFolder + kReady + kFinish);
    h->folderDialogAnswers.assign(c.dialogAnswers.begin(), c.dialogAnswers.end());
    ASSERT_TRUE(h->run());
    EXPECT_EQ(h->installed.count(c.target + "ratefix"), 1u);
    EXPECT_EQ(h->savedRecordPath, c.target + "uninstall.dat");
    // The ready page shows the folder without its last separator: "/srv/spiele/" is shown as
    // "/srv/spiele".
    EXPECT_EQ(h->control("bereitOrdner")->caption, c.target.substr(0, c.target.size() - 1));
    EXPECT_EQ(h->started, std::vector<std::string>{c.target + "ratefix||" + c.target});
  }
}

TEST_F(SetupScript, RejectedTargetFolderKeepsThePageOpen) {
  struct Case {
    const char* what;
    std::string typed;
    std::string message;  // part of the first message
  };
  const std::vector<Case> cases = {
      {"empty", "", "Bitte geben Sie einen Zielordner an."},
      {"drive letter", "C:\\Spiele\\Ratefix", "ohne Laufwerksbuchstaben"},
      {"network share", "\\\\server\\spiele", "ohne Laufwerksbuchstaben"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first click on "Weiter" meets the refused text. If the script accepted it, the typing
    // that follows would meet the ready page instead of the folder field.
    auto h = host(kWelcome + kLicence +
                  std::vector<UserAction>{type("ordner", "ordnerEdit", c.typed), click("ordner", "ordnerWeiter"),
                                          type("ordner", "ordnerEdit", "/srv/ratefix")} +
                  kFolder + kReady + kFinish);
    ASSERT_TRUE(h->run());
    ASSERT_FALSE(h->messages.shown.empty());
    EXPECT_NE(h->messages.shown[0].text.find(c.message), std::string::npos) << h->messages.shown[0].text;
    // Counts how often the form was shown, not the tries: a refusal leaves the window open, so the
    // second try happens in the same showing.
    EXPECT_EQ(std::count(h->modalForms.begin(), h->modalForms.end(), "ordner"), 1);
    EXPECT_EQ(h->installed.count("/srv/ratefix/ratefix"), 1u);
  }
}

// Every path the script builds asks for the separator; the failure must be shown only once.
TEST_F(SetupScript, ProgramFolderThatCannotBeFoundIsReportedOnce) {
  // The folder is typed so that the target does not hang on the program folder, which this run
  // cannot find.
  auto h = host(kWelcome + kLicence + std::vector<UserAction>{type("ordner", "ordnerEdit", "/srv/ratefix")} + kFolder +
                kReady + kFinish);
  h->programFilesDirFails = true;
  ASSERT_TRUE(h->run());
  EXPECT_EQ(h->messageTexts(), std::vector<std::string>{"Konnte Programm-Ordner nicht finden!"});
  EXPECT_EQ(h->installed.size(), 6u);
  // Without a known program folder the script falls back to the backslash and turns the typed
  // "/srv/ratefix" into that form too.
  EXPECT_EQ(h->savedRecordPath, "\\srv\\ratefix\\uninstall.dat");  // the separator of an unknown system
}

TEST_F(SetupScript, ExistingTargetFolderIsUsedOnlyAfterAsking) {
  // Needs the folder click twice: the first is answered with No and stays on the page, the second
  // with Yes and goes on.
  auto h = host(kWelcome + kLicence + kFolder + kFolder + kReady + kFinish);
  // Given without a separator at the end, unlike kTarget.
  h->existingFolders = {"/opt/Ratefix"};
  h->messages.answers = {MsgResult::No, MsgResult::Yes};
  ASSERT_TRUE(h->run());
  ASSERT_EQ(h->messages.shown.size(), 2u);
  for (const auto& m : h->messages.shown) {
    EXPECT_EQ(m.caption, "Frage");
    EXPECT_NE(m.text.find("existiert bereits"), std::string::npos);
  }
  EXPECT_EQ(std::count(h->modalForms.begin(), h->modalForms.end(), "ordner"), 1);
  EXPECT_EQ(h->installed.size(), 6u);
}

TEST_F(SetupScript, FileMissingFromThePackageIsReportedInsteadOfFinishing) {
  auto files = gameFiles();
  files.erase(files.begin());  // no catalogue
  // The actions stop at the ready page, because the finish page is not reached when a file is
  // missing.
  auto h = host(kWelcome + kLicence + kFolder + kReady, files);
  ASSERT_TRUE(h->run());
  // The other five files are still copied: a missing one is reported and does not stop the
  // copying.
  EXPECT_EQ(h->installed.size(), 5u);
  EXPECT_EQ(h->installed.count(std::string(kTarget) + "lumo-produkte.pdf"), 0u);
  auto texts = h->messageTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "Die Datei lumo-produkte.pdf fehlt im Setup-Paket.");
  // Messages are compared in the script's single-byte encoding, where \xE4 is the a with two dots;
  // a UTF-8 literal would not match.
  EXPECT_NE(texts[1].find("nicht vollst\xE4ndig installiert"), std::string::npos);
  EXPECT_EQ(std::count(h->modalForms.begin(), h->modalForms.end(), "fertig"), 0);
  EXPECT_TRUE(h->started.empty());
}

}  // namespace

namespace {

// The first message whose text holds `part`; "" when none does.
std::string messageWith(const FakeSetupHost& h, const std::string& part) {
  // Gives back the whole message, so callers can compare its full wording. An empty `part` is
  // found in any text and would return the first message.
  for (const auto& t : h.messageTexts())
    if (t.find(part) != std::string::npos) return t;
  return "";
}

}  // namespace

// A relative folder is taken in the user's home, said so, and shown in the field; "~" is the home.
TEST_F(SetupScript, RelativeTargetFolderIsTakenInTheHome) {
  const std::pair<const char*, const char*> cases[] = {
      {"Spiele/Ratefix", "/home/spieler/Spiele/Ratefix/"},
      {"~/Spiele", "/home/spieler/Spiele/"},
      {"~", "/home/spieler/"},
  };
  for (const auto& [typed, target] : cases) {
    SCOPED_TRACE(typed);
    auto h = host(kWelcome + kLicence + std::vector<UserAction>{type("ordner", "ordnerEdit", typed)} + kFolder + kReady +
                  kFinish);
    ASSERT_TRUE(h->run());
    EXPECT_NE(messageWith(*h, "pers\xF6nlichen Ordner"), "");
    std::string field = h->control("ordnerEdit")->text;
    // The field may show the folder with or without its last separator; both are accepted by
    // adding one where it is missing.
    EXPECT_EQ(field.back() == '/' ? field : field + "/", target);
    EXPECT_EQ(h->savedRecordPath, std::string(target) + "uninstall.dat");
    // Besides blank lines, section headers, registry keys and the game's name, a line of the
    // record has to begin with "/". A relative path would mean another place whenever the
    // uninstaller runs from a different folder.
    for (const auto& line : h->savedRecord)
      if (!line.empty() && line[0] != '[' && line[0] != '/' && line.rfind("HKEY_", 0) != 0 && line != "Ratefix")
        ADD_FAILURE() << "not absolute: " << line;
  }
}

// Folders the installed paths would not fit into, or without room for the files, keep the page
// open with a message that says why; the next folder is taken.
TEST_F(SetupScript, TargetFolderTooLongOrTooFullIsRefused) {
  // The name has 17 characters. `fits` is a slash and 236 letters, 237 in all; with the separator
  // and this name a path has 255. The case with one more letter reaches 256 and is refused.
  const std::string longest = "lumo-produkte.pdf";
  // A folder of 255 - 17 characters with its separator still takes every file; one more does not.
  const std::string fits = "/" + std::string(255 - longest.size() - 2, 'a');
  struct Case {
    const char* what;
    std::string typed;
    int32_t freeKiB;      // in the typed folder; elsewhere plenty
    std::string refusal;  // part of the message, "" when the folder is taken
  };
  const std::vector<Case> cases = {
      {"longest path just fits", fits, 1 << 30, ""},
      {"one character too long", fits + "b", 1 << 30, "zu lang"},
      {"cut by the language", "/" + std::string(300, 'a'), 1 << 30, "zu lang"},
      {"too little room", "/srv/ratefix", 10, "es fehlen"},
      {"room unknown", "/srv/ratefix", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One click is enough for a folder that is taken. After a refusal the page is still open, so
    // another folder is typed and clicked on the next line.
    std::vector<UserAction> folder = {type("ordner", "ordnerEdit", c.typed), click("ordner", "ordnerWeiter")};
    if (!c.refusal.empty()) folder = folder + std::vector<UserAction>{type("ordner", "ordnerEdit", "/srv/anders")} + kFolder;
    auto h = host(kWelcome + kLicence + folder + kReady + kFinish);
    // Compares only the beginning, so a query for the typed folder with something after it gets
    // the small number too. 1 << 30 KiB is 1 TiB and still fits into int32_t; -1 stands for
    // unknown room, which does not hold up the setup.
    h->freeKiBIn = [&](const std::string& dir) { return dir.rfind(c.typed, 0) == 0 ? c.freeKiB : 1 << 30; };
    ASSERT_TRUE(h->run());
    // The empty case is handled here because messageWith would find "" in any message and report a
    // refusal that did not happen.
    std::string refusal = c.refusal.empty() ? "" : messageWith(*h, c.refusal);
    EXPECT_EQ(refusal.empty(), c.refusal.empty()) << ::testing::PrintToString(h->messageTexts());
    EXPECT_EQ(std::count(h->modalForms.begin(), h->modalForms.end(), "ordner"), 1);
    EXPECT_EQ(h->installed.count((c.refusal.empty() ? c.typed : "/srv/anders") + "/ratefix"), 1u);
  }
}

// How much is missing is said in the sizes a user reads.
TEST_F(SetupScript, MissingRoomIsSaid) {
  auto h = host(kWelcome + kLicence +
                    std::vector<UserAction>{type("ordner", "ordnerEdit", "/srv/ratefix"), click("ordner", "ordnerWeiter"),
                                            type("ordner", "ordnerEdit", "/srv/anders")} +
                    kFolder + kReady + kFinish,
                {{"ratefix", std::string(3 << 20, 'x')}, {"Quizfragen.lmq", "q"}, {"ratefix.chm", "h"},
                 {"lumo-produkte.pdf", "p"}, {"ratefix.png", "i"}, {"ratefix.desktop", "d"}});
  // Only the first folder is short of room, so the second one typed is accepted and the run can
  // end.
  h->freeKiBIn = [](const std::string& dir) { return dir.rfind("/srv/ratefix", 0) == 0 ? 2000 : 1 << 30; };
  ASSERT_TRUE(h->run());
  // 3072 KB and a block of 4 KB for each of the six files, 64 KB for record and links
  EXPECT_EQ(messageWith(*h, "nicht genug Platz"),
            "Im Zielordner ist nicht genug Platz frei.\rRatefix braucht 3,0 MB, frei sind 1,9 MB: es fehlen "
            "1,1 MB. Bitte w\xE4hlen Sie einen anderen Ordner oder schaffen Sie Platz.");
}

// Cancelling on the copy page asks once, removes what was copied, says so and ends.
TEST_F(SetupScript, CancellingWhileCopyingUndoesTheCopies) {
  for (MsgResult answer : {MsgResult::Yes, MsgResult::No}) {
    SCOPED_TRACE(answer == MsgResult::Yes ? "confirmed" : "declined");
    // The cancel click is queued for the copy window, after the ready page has started the
    // copying. Only a declined question leads on to the finish page, so only then are its clicks
    // added.
    auto h = host(kWelcome + kLicence + kFolder + kReady + std::vector<UserAction>{click("kopie", "kopieAbbrechen")} +
                  (answer == MsgResult::No ? kFinish : std::vector<UserAction>{}));
    h->messages.answers = {answer};
    ASSERT_TRUE(h->run());
    ASSERT_FALSE(h->messages.shown.empty());
    EXPECT_NE(h->messages.shown[0].text.find("Installation wirklich abbrechen"), std::string::npos);
    EXPECT_EQ(h->undone, answer == MsgResult::Yes);
    // Declining must cost nothing: the copying goes on and all six files arrive.
    EXPECT_EQ(h->installed.size(), answer == MsgResult::Yes ? 0u : 6u);
    EXPECT_EQ(std::count(h->modalForms.begin(), h->modalForms.end(), "fertig"), answer == MsgResult::Yes ? 0 : 1);
    if (answer == MsgResult::Yes) {
      EXPECT_EQ(h->messages.shown.back().text, "Das Setup wurde abgebrochen. Ratefix wurde nicht installiert.");
      // No record may stay after the undo, as it would list files that are gone.
      EXPECT_TRUE(h->savedRecordPath.empty());
      EXPECT_TRUE(h->registry.empty());
    }
  }
}

// Every page: Enter is "Weiter" (or what it became), Esc "Abbrechen"; the copy page cancels too.
// Removing the game is offered in the start menu, for the record in the target folder.
TEST_F(SetupScript, PagesNameTheirKeysAndTheUninstallerIsLinked) {
  auto h = host(kAllDefaults);
  ASSERT_TRUE(h->run());
  for (const char* page : {"willkommen", "lizenz", "ordner", "bereit", "fertig"}) {
    // The control names are the page name plus "Weiter" or "Abbrechen". A page whose buttons are
    // named differently would need its own check, like the copy page below.
    EXPECT_EQ(h->defaultButtons.count(std::string(page) + "Weiter"), 1u) << page;
    EXPECT_EQ(h->cancelButtons.count(std::string(page) + "Abbrechen"), 1u) << page;
  }
  EXPECT_EQ(h->cancelButtons.count("kopieAbbrechen"), 1u);
  // The link is given the record and not a program; the host is told only which record to use.
  EXPECT_EQ(h->uninstallLinks, (std::vector<std::pair<std::string, std::string>>{
                                   {"/home/spieler/.local/share/applications/Ratefix/Ratefix entfernen.lnk",
                                    "/opt/Ratefix/uninstall.dat"}}));
}
