// Runs the built lmq program as a user would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>

#include "platform/core/files.h"
#include "ratefix/questions/coding.h"
#include "ratefix/questions/question_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace {

// Result of one program run. A status of -1 means that the pipe could not be opened or that the
// command did not end by a normal exit, so it cannot be mistaken for one of the program's own exit
// codes.
struct LmqRun {
  int status;
  std::string out;
};

// Standard output and error together, unless `redirect` says otherwise.
LmqRun lmq(const std::string& args, const char* redirect = "2>&1") {
  // The shell parses this line, so file names in `args` must already be quoted. The redirection
  // comes last and applies to the program itself.
  std::string cmd = std::string(LMQ_PROGRAM) + " " + args + " " + redirect;
  LmqRun r{-1, {}};
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int st = ::pclose(p);
  // pclose gives a wait status, not an exit code, so the code has to be unpacked before a test can
  // compare it with 0 or 1.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// Quotes a word for the shell, which then neither splits nor expands it. The word must not contain
// a single quote itself.
std::string q(const std::string& s) { return "'" + s + "'"; }

class LmqCommand : public ::testing::Test {
 protected:
  // Creates the file through its native path, but returns the spelling of folder.file, which the
  // tests put on the command line.
  std::string write(const std::string& name, const std::string& text) {
    testing_support::putFile(folder.path() / name, text);
    return folder.file(name);
  }
  testing_support::TempFolder folder;
};

// Two complete blocks under a header that sets both fields; the tests rely on the count 2 and on
// the maker flag being "ja".
const char* const kSource =
    "Autor: Quelle\n"
    "Hersteller: ja\n"
    "\n"
    "Frage: Welcher Fluss fließt durch Köln?\n"
    "Richtig: Rhein\n"
    "Falsch: Elbe\n"
    "Falsch: Donau\n"
    "\n"
    "Frage: Wie viele Tage hat ein Schaltjahr?\n"
    "Richtig: 366\n"
    "Falsch: 365\n"
    "Falsch: 364\n";

// Takes a source through encode, show, encode and show. The second listing must equal the first,
// which shows that the printed form loses nothing that encode needs.
TEST_F(LmqCommand, ShowOutputEncodesToTheSameQuestions) {
  std::string src = write("q.txt", kSource);
  std::string out = folder.file("q.lmq");
  ASSERT_EQ(lmq("encode " + q(src) + " " + q(out)).status, 0);
  LmqRun shown = lmq("show " + q(out));
  ASSERT_EQ(shown.status, 0) << shown.out;
  EXPECT_NE(shown.out.find("# Anzahl: 2\nAutor: Quelle\nHersteller: ja\n"), std::string::npos)
      << shown.out;
  EXPECT_NE(shown.out.find("Frage: Welcher Fluss fließt durch Köln?\nRichtig: Rhein\n"),
            std::string::npos);

  std::string again = write("again.txt", shown.out);
  std::string same = folder.file("same.lmq");
  ASSERT_EQ(lmq("encode " + q(again) + " " + q(same)).status, 0);
  EXPECT_EQ(lmq("show " + q(same)).out, shown.out);

  // The options win over the header in the source: the text still says Quelle and ja, yet the new
  // file carries Neu and nein.
  std::string out2 = folder.file("again.lmq");
  ASSERT_EQ(lmq("encode " + q(again) + " " + q(out2) + " --author Neu --user").status, 0);
  LmqRun shown2 = lmq("show " + q(out2));
  ASSERT_EQ(shown2.status, 0);
  // Cuts off the header at the first blank line before a question, because the author and maker
  // lines differ on purpose here. Without such a line, substr would throw.
  auto questionsOnly = [](const std::string& s) { return s.substr(s.find("\n\nFrage")); };
  EXPECT_EQ(questionsOnly(shown2.out), questionsOnly(shown.out));
  EXPECT_NE(shown2.out.find("Autor: Neu\nHersteller: nein\n"), std::string::npos);
}

// What show prints, encode turns into the same questions again, down to the last blank.
TEST_F(LmqCommand, ShowAndEncodeKeepBlanksAndQuotesAtTheEndsOfTexts) {
  // The records are saved and loaded in this process, not by the program, so the coding has to be
  // set up here first.
  ratefix::InitCoding(ratefix::kProgramKey);
  // The fields cover a leading blank, a trailing blank, a text of blanks only, quotes at both
  // ends, a quote followed by a blank, and an empty text.
  const std::vector<ratefix::TQuizFrage> records = {
      {" Wer schrieb", "\"Faust\"", "Schiller ", "  "},
      {"Zitat: \"Sein oder nicht sein\"?", "\" ", "x", ""}};
  std::string original = folder.file("blanks.lmq");
  ratefix::SaveQuestionFile(original, records, " Autorin ", false);
  LmqRun shown = lmq("show " + q(original));
  ASSERT_EQ(shown.status, 0) << shown.out;
  std::string again = folder.file("again.lmq");
  ASSERT_EQ(lmq("encode " + q(write("blanks.txt", shown.out)) + " " + q(again)).status, 0);
  auto back = ratefix::LoadQuestionFile(again);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->records, records) << shown.out;
  EXPECT_EQ(back->Autor, " Autorin ");
  EXPECT_FALSE(back->VonHersteller);
}

// The file holds 10005 records and 10000 are read. That is worth a message but is no failure, so
// the status stays 0.
TEST_F(LmqCommand, ShowSaysWhenAFileAnnouncesMoreThanItReads) {
  ratefix::InitCoding(ratefix::kProgramKey);
  std::string big = folder.file("gross.lmq");
  ratefix::SaveQuestionFile(big, std::vector<ratefix::TQuizFrage>(10005, {"F", "R", "A", "B"}), "", false);
  // The order of the redirections matters: standard error first joins the pipe, then standard
  // output alone is discarded. The other way round both would vanish.
  LmqRun r = lmq("show " + q(big), "2>&1 >/dev/null");  // standard error only
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("10005 Fragen angek\xC3\xBCndigt, 10000 gelesen"), std::string::npos) << r.out;
}

TEST_F(LmqCommand, FailuresExitNonZeroWithAMessage) {
  std::string notQuiz = write("text.lmq", "Hallo\r\nWelt\r\n");
  std::string badSource = write("bad.txt", "Frage: a\nRichtig: b\n");
  std::string existing = folder.file("keep.lmq");
  ASSERT_EQ(lmq("encode " + q(write("ok.txt", kSource)) + " " + q(existing)).status, 0);
  // Taken after a successful encode, so that the comparison at the end covers a real question file
  // and not an empty one.
  std::string before = platform::readFile(existing);
  struct Case {
    std::string args;
    std::string message;
  } cases[] = {
      {"show " + q(notQuiz), "ist keine Quizdatei"},
      {"show " + q(folder.file("fehlt.lmq")), "fehlt.lmq"},
      {"encode " + q(badSource) + " " + q(existing), "Zeile 1: die Frage ist unvollst"},
      {"encode " + q(folder.file("fehlt.txt")) + " " + q(existing), "fehlt.txt"},
      {"encode " + q(badSource), "encode erwartet"},
      {"frobnicate", "unbekannter Befehl"},
  };
  // Three of the cases name the existing file as their output and fail while reading the source,
  // which must happen before the output is touched.
  for (const Case& c : cases) {
    LmqRun r = lmq(c.args);
    EXPECT_NE(r.status, 0) << c.args;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
  }
  EXPECT_EQ(platform::readFile(existing), before) << "a failed encode must keep the old file";
}

TEST_F(LmqCommand, SourceDateEpochFixesTheVersionLine) {
  std::string src = write("q.txt", kSource);
  std::string a = folder.file("a.lmq"), b = folder.file("b.lmq"), c = folder.file("c.lmq");
  {
    // One second more is 20806 * 86400, so this is the last second of a UTC day. A conversion to
    // local time east of Greenwich would print the following day.
    testing_support::ScopedEnv epoch("SOURCE_DATE_EPOCH", "1797638399");
    ASSERT_EQ(lmq("encode " + q(src) + " " + q(a)).status, 0);
    ASSERT_EQ(lmq("encode " + q(src) + " " + q(b)).status, 0);
  }
  EXPECT_NE(lmq("show " + q(a)).out.find("# Version: 18.12.2026\n"), std::string::npos);
  // With the time fixed, two runs on the same source must give identical bytes.
  EXPECT_EQ(platform::readFile(a), platform::readFile(b));

  // The first setting ended with its block. This one is no number and must stop encode before it
  // creates the output.
  testing_support::ScopedEnv epoch("SOURCE_DATE_EPOCH", "gestern");
  LmqRun r = lmq("encode " + q(src) + " " + q(c));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("SOURCE_DATE_EPOCH=gestern"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(c));
}

TEST_F(LmqCommand, EncodeWritesThroughALinkAndRefusesADevice) {
  std::string src = write("q.txt", kSource);
  std::string real = write("echt.lmq", "alt");
  // The target is relative, so it is resolved from the folder of the link, not from the working
  // directory of the test.
  std::filesystem::create_symlink("echt.lmq", folder.path() / "link.lmq");
  ASSERT_EQ(lmq("encode " + q(src) + " " + q(folder.file("link.lmq"))).status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "link.lmq"));
  // Reads the target by its own name: it held "alt" before, so finding two questions proves that
  // the write went through the link.
  EXPECT_NE(lmq("show " + q(real)).out.find("# Anzahl: 2"), std::string::npos);

  // Through a link, so that a regression could only ever replace the link.
  std::filesystem::create_symlink("/dev/full", folder.path() / "voll.lmq");
  LmqRun r = lmq("encode " + q(src) + " " + q(folder.file("voll.lmq")));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("keine gewöhnliche Datei"), std::string::npos) << r.out;
  EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "voll.lmq"));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST_F(LmqCommand, HelpDescribesTheFormat) {
  LmqRun r = lmq("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Richtig:"), std::string::npos);
}

}  // namespace
