/*
 * Checks saving and loading of question files on real files in a temporary folder. Files come
 * either from SaveQuestionFile or from rawFile and writeRaw, which can build damaged or foreign
 * ones. They are read back by LoadQuestionFile, which serves the editor and can refuse a file, and
 * by AppendQuestionFile, which adds to an existing list and reports a missing file in a message
 * box. Both readers and the writer depend on the coding tables, so the fixture calls InitCoding
 * first.
 */
#include "ratefix/questions/question_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/message_recorder.h"
#include "ratefix/questions/coding.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace ratefix {
namespace {

// The texts stand in the order of their lines in the file: the question, then its three answers.
// Tests that look up lines by index rely on this.
const std::vector<TQuizFrage> kTwo = {
    {"Hauptstadt von Frankreich?", "Paris", "Lyon", "Marseille"},
    {"Wie viele Beine hat eine Spinne?", "Acht", "Sechs", "Zehn"},
};

std::vector<std::string> splitCrLf(const std::string& data) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < data.size()) {
    size_t end = data.find("\r\n", pos);
    // A last piece without CR LF is still taken; a closing CR LF adds no empty piece, so
    // "a\r\nb\r\n" gives two. Unlike LineReader, this splits only at the full pair.
    if (end == std::string::npos) end = data.size();
    lines.push_back(data.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

void writeRaw(const std::string& path, const std::string& bytes) {
  testing_support::putFile(platform::nativePath(path), bytes);
}

// A file in the on-disk layout with the given header texts and question lines.
std::string rawFile(const std::string& recognition, const std::string& count,
                    const std::vector<std::string>& questionLines, const std::string& tail = "\r\n") {
  // The first two lines stay plain and the rest go through EncodeText, so InitCoding must have
  // run. The tail replaces only the ending of the last line; an empty tail gives a file without a
  // final CR LF.
  std::string out = std::string(kQuestionFileLine1) + "\r\n" + kQuestionFileLine2 + "\r\n";
  std::vector<std::string> scrambled = {recognition, count, "1.1.2000", "Autor", kUserMark};
  scrambled.insert(scrambled.end(), questionLines.begin(), questionLines.end());
  for (size_t i = 0; i < scrambled.size(); ++i)
    out += EncodeText(scrambled[i]) + (i + 1 < scrambled.size() ? "\r\n" : tail);
  return out;
}

// GoogleTest builds a new fixture object for each test, so the folder and the recorded messages
// are not shared between tests.
class QuestionFileTest : public ::testing::Test {
 protected:
  void SetUp() override { InitCoding(kProgramKey); }
  testing_support::TempFolder folder;
  platform::MessageRecorder boxes;
};

TEST_F(QuestionFileTest, TwoQuestionsGiveFifteenLines) {
  std::string path = folder.file("zwei.lmq");
  SaveQuestionFile(path, kTwo, "A", false);
  std::string data = platform::readFile(path);
  ASSERT_TRUE(data.ends_with("\r\n"));
  auto lines = splitCrLf(data);
  // 2 plain lines, 5 scrambled header lines and 2 questions of 4 lines each make 15. The second
  // question therefore starts at index 11 and its last answer is at 14.
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], kQuestionFileLine1);
  EXPECT_EQ(lines[1], kQuestionFileLine2);
  EXPECT_EQ(DecodeText(lines[2]), kRecognitionText);
  EXPECT_EQ(DecodeText(lines[3]), "2");
  EXPECT_EQ(DecodeText(lines[4]), TodayShortDate());
  EXPECT_EQ(DecodeText(lines[5]), "A");
  EXPECT_EQ(DecodeText(lines[6]), kUserMark);
  EXPECT_EQ(DecodeText(lines[7]), kTwo[0].Frage);
  EXPECT_EQ(DecodeText(lines[14]), kTwo[1].Falsch2);
  // An empty text scrambles to an empty line and would be equal to itself, so this check needs
  // every text to be filled; that is why the author is "A" here.
  for (size_t i = 2; i < lines.size(); ++i) EXPECT_NE(lines[i], DecodeText(lines[i])) << i;
}

TEST_F(QuestionFileTest, EditorRoundTripKeepsMakerMarkAndRenewsVersion) {
  std::string path = folder.file("hersteller.lmq");
  SaveQuestionFile(path, std::vector<TQuizFrage>{{"F", "R", "", ""}}, "", true);
  auto loaded = LoadQuestionFile(path);
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(loaded->VonHersteller);
  EXPECT_EQ(loaded->Autor, "");
  ASSERT_EQ(loaded->Anzahl, 1);
  EXPECT_EQ(loaded->records[0], (TQuizFrage{"F", "R", "", ""}));

  // Saves as the editor would, handing back what was loaded. The maker mark survives only because
  // the loaded flag is passed on.
  SaveQuestionFile(path, loaded->records, loaded->Autor, loaded->VonHersteller);
  auto again = LoadQuestionFile(path);
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->VonHersteller);
}

TEST_F(QuestionFileTest, SaveWritesTodayNotTheLoadedVersion) {
  std::string path = folder.file("alt.lmq");
  // The file is built by hand because SaveQuestionFile takes no date, so it could not produce the
  // old version 1.1.2000.
  writeRaw(path, rawFile(kRecognitionText, "1", {"F", "R", "F1", "F2"}));
  auto loaded = LoadQuestionFile(path);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Version, "1.1.2000");
  SaveQuestionFile(path, loaded->records, loaded->Autor, loaded->VonHersteller);
  EXPECT_EQ(LoadQuestionFile(path)->Version, TodayShortDate());
}

TEST_F(QuestionFileTest, ADatedSaveWritesItsDateAndTheSameBytesEachTime) {
  struct Case {
    std::time_t t;
    const char* date;
  };
  // The dates are those of UTC, with day and month padded to two digits. 1797638399 is one second
  // short of 20806 full days, so it is 23:59:59 on 18.12.2026; a local time ahead of UTC would
  // already give the 19th.
  for (Case c : {Case{0, "01.01.1970"}, Case{1797638399, "18.12.2026"},
                 Case{1709164800, "29.02.2024"}, Case{253402300799, "31.12.9999"}})
    EXPECT_EQ(GermanShortDate(c.t), c.date) << c.t;

  std::string first = folder.file("eins.lmq"), second = folder.file("zwei.lmq");
  SaveQuestionFileDated(first, kTwo, "A", true, "18.12.2026");
  SaveQuestionFileDated(second, kTwo, "A", true, "18.12.2026");
  EXPECT_EQ(LoadQuestionFile(first)->Version, "18.12.2026");
  // The bytes may depend only on the arguments: the path, the clock or an earlier save must leave
  // no trace in them.
  EXPECT_EQ(platform::readFile(first), platform::readFile(second));
}

TEST_F(QuestionFileTest, RecognitionLineDecidesOnlyForTheEditor) {
  std::string path = folder.file("fremd.lmq");
  writeRaw(path, rawFile("Erkennung: Lumo-Ratemax 1.1", "1", {"F", "R", "F1", "F2"}));
  // The editor gets an empty result, not an exception. AppendQuestionFile takes the same file
  // without looking at the recognition text and shows no message.
  EXPECT_FALSE(LoadQuestionFile(path));
  std::vector<TQuizFrage> pool;
  AppendQuestionFile(path, pool);
  ASSERT_EQ(pool.size(), 1u);
  EXPECT_EQ(pool[0], (TQuizFrage{"F", "R", "F1", "F2"}));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(QuestionFileTest, CountLine) {
  struct Case {
    const char* count;
    // Only digits with an optional leading minus are a number; blanks, a plus sign and a hex
    // prefix are errors. A negative count reads no questions, and 99999999999 is an error because
    // it does not fit into 32 bits.
    int expected;  // -1: conversion error
  } cases[] = {{"0", 0}, {"2", 2}, {"-3", 0}, {"abc", -1}, {"", -1}, {" 2", -1},
               {"2 ", -1}, {"+2", -1}, {"0x2", -1}, {"99999999999", -1}, {"-", -1}};
  std::string path = folder.file("anzahl.lmq");
  for (const Case& c : cases) {
    // Eight question lines are enough for the largest valid count, 2 questions of 4 lines.
    writeRaw(path, rawFile(kRecognitionText, c.count, {"a", "b", "c", "d", "e", "f", "g", "h"}));
    // One record is already there, so the test can tell appending from replacing: count 2 must
    // give 3 records, and an error must leave 1.
    std::vector<TQuizFrage> pool = {{"alt", "", "", ""}};
    if (c.expected < 0) {
      EXPECT_THROW(LoadQuestionFile(path), platform::AppError) << c.count;
      EXPECT_THROW(AppendQuestionFile(path, pool), platform::AppError) << c.count;
      EXPECT_EQ(pool.size(), 1u) << "records before the error stay: " << c.count;
    } else {
      EXPECT_EQ(LoadQuestionFile(path)->Anzahl, c.expected) << c.count;
      AppendQuestionFile(path, pool);
      EXPECT_EQ(pool.size(), size_t(1 + c.expected)) << c.count;
    }
  }
}

TEST_F(QuestionFileTest, ShortFilesReadMissingLinesAsEmpty) {
  struct Case {
    const char* name;
    std::string data;
  } cases[] = {
      {"truncated", rawFile(kRecognitionText, "3", {"F", "R", "F1", "F2", "G", "S"})},
      {"no final CR LF", rawFile(kRecognitionText, "3", {"F", "R", "F1", "F2", "G", "S"}, "")},
      {"Ctrl-Z after the data",
       rawFile(kRecognitionText, "3", {"F", "R", "F1", "F2", "G", "S"}) + "\x1A" +
           EncodeText("verborgen") + "\r\n"},
  };
  // The count of 3 decides how many records come back, not the lines present. Six lines fill the
  // first record and half of the second; the rest is empty. If Ctrl-Z did not end the data,
  // "verborgen" would become the third text of the second record.
  const std::vector<TQuizFrage> expected = {
      {"F", "R", "F1", "F2"}, {"G", "S", "", ""}, {"", "", "", ""}};
  std::string path = folder.file("kurz.lmq");
  for (const Case& c : cases) {
    writeRaw(path, c.data);
    auto loaded = LoadQuestionFile(path);
    ASSERT_TRUE(loaded) << c.name;
    EXPECT_EQ(loaded->records, expected) << c.name;
    std::vector<TQuizFrage> pool;
    AppendQuestionFile(path, pool);
    EXPECT_EQ(pool, expected) << c.name;
  }
}

TEST_F(QuestionFileTest, ReadersNeverPassTheirCapacity) {
  std::string path = folder.file("gross.lmq");
  // Announces far more than is there: the readers stop at their capacity.
  writeRaw(path, rawFile(kRecognitionText, "2000000000", {"F", "R", "F1", "F2"}));
  auto loaded = LoadQuestionFile(path);
  ASSERT_TRUE(loaded);
  // The count 2000000000 still fits into a 32-bit int, so it is cut to the capacity and is no
  // conversion error. Anzahl must be cut along with the records, or it would point past their end.
  EXPECT_EQ(loaded->Anzahl, int(kEditorCapacity));
  EXPECT_EQ(loaded->records.size(), kEditorCapacity);
  EXPECT_EQ(loaded->records[0].Frage, "F");

  // Leaves room for two records: the first new one holds the real question, the second is already
  // an empty one made from missing lines.
  std::vector<TQuizFrage> pool(kPoolCapacity - 2);
  AppendQuestionFile(path, pool);
  EXPECT_EQ(pool.size(), kPoolCapacity);
  EXPECT_EQ(pool[kPoolCapacity - 2].Frage, "F");
}

TEST_F(QuestionFileTest, EmptyTextsRoundTrip) {
  std::string path = folder.file("leer.lmq");
  std::vector<TQuizFrage> records = {{"", "", "", ""}, {"x", "", "y", ""}};
  SaveQuestionFile(path, records, "", false);
  auto loaded = LoadQuestionFile(path);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->records, records);
  EXPECT_EQ(loaded->Autor, "");
}

TEST_F(QuestionFileTest, MissingFileShowsMessageAndLeavesListAlone) {
  for (std::string path : {folder.file("fehlt.lmq"), std::string(), std::string("C:\\x.lmq")}) {
    // Each path must give exactly one message, so those of the round before are dropped.
    boxes.shown.clear();
    std::vector<TQuizFrage> pool = {{"alt", "", "", ""}};
    AppendQuestionFile(path, pool);
    EXPECT_EQ(pool.size(), 1u);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Fehler beim Laden!");
    EXPECT_EQ(boxes.shown[0].icon, platform::MsgIcon::Error);
    EXPECT_EQ(boxes.shown[0].buttons, platform::MsgButtons::Ok);
    // The text is compared byte by byte: \xFC is the single-byte form of the umlaut, and a lone CR
    // separates the two sentences.
    EXPECT_EQ(boxes.shown[0].text,
              "Die Quizdatei \"" + path +
                  "\" kann nicht gefunden werden!\rAktualisieren Sie bitte die Liste der "
                  "verwendeten Fragen (Men\xFCpunkt \"Verwendete Fragen\" im Men\xFC \"Extras\").");
  }
}

TEST_F(QuestionFileTest, FailedSaveRaisesAndKeepsOldFile) {
  std::string path = folder.file("bleibt.lmq");
  SaveQuestionFile(path, kTwo, "A", false);
  std::string before = platform::readFile(path);
  // The save must fail because the folder "kein" does not exist.
  EXPECT_THROW(SaveQuestionFile(folder.file("kein/ordner.lmq"), kTwo, "A", false),
               platform::AppError);
  // A save that cannot replace the target (a folder in its place) leaves nothing behind.
  std::filesystem::create_directory(folder.path() / "ordner.lmq");
  EXPECT_THROW(SaveQuestionFile(folder.file("ordner.lmq"), kTwo, "A", false), platform::AppError);
  EXPECT_EQ(platform::readFile(path), before);
  int entries = 0;
  // Each entry adds 1, so a temporary file left by the failed save would raise the sum to 3.
  for (auto& e : std::filesystem::directory_iterator(folder.path())) entries += bool(e.path().has_filename());
  EXPECT_EQ(entries, 2);  // bleibt.lmq and the folder, no temporary file
}

}  // namespace
}  // namespace ratefix
