/*
 * Checks the readable text form of a question file, which is UTF-8 while the questions in memory
 * hold one byte per character. ReadQuestionText turns such text into an optional author, an
 * optional maker mark and the questions, or throws a QuestionTextError that names a line.
 * WriteQuestionText produces the text from a loaded file. Several tests send texts through both,
 * since what is written must read back unchanged.
 */
#include "ratefix/questions/question_text.h"

#include <gtest/gtest.h>

namespace ratefix {
namespace {

TEST(QuestionText, ParsesHeaderCommentsAndBlocks) {
  // One sample mixes what a source may contain: a byte order mark, CR LF and plain LF, blanks and
  // tabs around values, a remark inside a block, an empty answer and a last line without an end.
  auto src = ReadQuestionText(
      "\xEF\xBB\xBF# Kopf\r\n"
      "Autor:  Lumo Team \r\n"
      "Hersteller: ja\r\n"
      "\r\n"
      "Frage: Wie heißt die Hauptstadt von Österreich?\r\n"
      "Richtig:\tWien\r\n"
      "# mitten im Block\r\n"
      "Falsch: Graz\r\n"
      "Falsch: Linz\r\n"
      "\n\n"
      "Frage: Leer?\n"
      "Richtig:\n"
      "Falsch: a\n"
      "Falsch: b");
  EXPECT_EQ(src.author, "Lumo Team");
  EXPECT_EQ(src.maker, true);
  ASSERT_EQ(src.questions.size(), 2u);
  EXPECT_EQ(src.questions[0], (TQuizFrage{
                                  "Wie hei\xDF" "t die Hauptstadt von \xD6sterreich?", "Wien",
                                  "Graz", "Linz"}));
  EXPECT_EQ(src.questions[1], (TQuizFrage{"Leer?", "", "a", "b"}));
}

TEST(QuestionText, WithoutHeaderNothingIsSet) {
  auto src = ReadQuestionText("");
  // Unset differs from empty: the caller can tell a missing "Autor:" line from one without a name.
  EXPECT_FALSE(src.author);
  EXPECT_FALSE(src.maker);
  EXPECT_TRUE(src.questions.empty());
}

TEST(QuestionText, ErrorsNameTheLine) {
  const std::string q = "Frage: a\nRichtig: b\nFalsch: c\nFalsch: d\n";
  struct Case {
    std::string text;
    // An incomplete block is reported at its "Frage:" line, a wrong keyword at its own line. Some
    // texts stop before an umlaut, as only the beginning is compared.
    std::string expected;  // start of the message
  } cases[] = {
      {"Frage: a\nRichtig: b\n\nFalsch: c\n", "Zeile 1: die Frage ist unvollst"},
      {"Frage: a\nRichtig: b\nFalsch: c\n", "Zeile 1: die Frage ist unvollst"},
      {"Frage: a\nFalsch: b\n", "Zeile 2: erwartet wird \"Richtig:\""},
      {"\nRichtig: b\n", "Zeile 2: erwartet wird \"Frage:\""},
      {q + "Autor: x\n", "Zeile 5: \"Autor:\" geh"},
      {q + "\nHersteller: ja\n", "Zeile 6: \"Hersteller:\" geh"},
      {"Hersteller: Ja\n", "Zeile 1: \"Hersteller:\" erwartet ja oder nein"},
      {"# x\nFrage: 日本\n", "Zeile 2: der Text enth"},
      {"Frage: a\x01" "b\n", "Zeile 1: der Text enth\xC3\xA4lt ein Steuerzeichen"},
      {"frage: a\n", "Zeile 1: erwartet wird \"Frage:\""},
  };
  for (const Case& c : cases) {
    try {
      ReadQuestionText(c.text);
      // Reached only if no exception came, which would otherwise pass unnoticed.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const QuestionTextError& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, c.expected.size()), c.expected) << e.what();
    }
  }
}

TEST(QuestionText, MoreQuestionsThanTheCapacityNameTheFirstOneTooMany) {
  const std::string q = "Frage: a\nRichtig: b\nFalsch: c\nFalsch: d\n\n";
  EXPECT_EQ(ReadQuestionText(q + q, 2).questions.size(), 2u);
  try {
    ReadQuestionText(q + q + q, 2);
    ADD_FAILURE() << "a third question was taken";
  } catch (const QuestionTextError& e) {
    // A block takes five lines with its empty line, so the third question starts at 2 * 5 + 1 =
    // 11. Exactly two questions are still accepted above.
    EXPECT_EQ(e.line(), 11u);
    EXPECT_EQ(std::string(e.what()), "Zeile 11: mehr als 2 Fragen sind nicht m\xC3\xB6glich");
  }
}

// Every text a question file can hold (bytes 32 to 255) comes back from its written form.
TEST(QuestionText, BlanksAndQuotesAtTheEndsSurviveWritingAndReading) {
  // The reader trims blanks and may take off a pair of quotes, so the writer has to protect each
  // text that would lose something that way.
  const std::string texts[] = {
      " vorn",     "hinten ",       "  beide  ", " ",        "   ",
      "\"Faust\"", "\" x\"",        "\"",       "\"\"",     "\"\"\"",
      "\"a",       "a\"",           "\" \"",     "\"\" a \"\"", "mitten  drin",
      "\x81\x8D",  " \xA0\xFF ",
  };
  for (const std::string& t : texts) {
    QuestionFileContent file;
    file.Autor = t;
    file.records = {{t, t, "x", t}};
    QuestionText back = ReadQuestionText(WriteQuestionText(file));
    ASSERT_EQ(back.questions.size(), 1u) << "[" << t << "]";
    EXPECT_EQ(back.questions[0], file.records[0]) << "[" << t << "]";
    EXPECT_EQ(back.author, t) << "[" << t << "]";
  }
}

// Sources written before quoting existed keep their meaning.
TEST(QuestionText, QuotesAreTakenOffOnlyWhereTheyKeepSomething) {
  // In these cases the outer quotes go only if the text inside has blanks at its ends, as in " 42
  // ", or is itself in quotes, as with Faust. Otherwise they belong to the text.
  struct Case {
    const char* value;
    const char* text;
  } cases[] = {
      {"\"Die R\xC3\xA4uber\"", "\"Die R\xE4uber\""},  // a title in quotes stays quoted
      {"\"\"", "\"\""},
      {"\"", "\""},
      {"  \" 42 \"  ", " 42 "},
      {"\"\"Faust\"\"", "\"Faust\""},
      {"\"a\" und \"b\"", "\"a\" und \"b\""},
  };
  for (const Case& c : cases) {
    auto src = ReadQuestionText(std::string("Frage: ") + c.value + "\nRichtig: r\nFalsch: f\nFalsch: g\n");
    ASSERT_EQ(src.questions.size(), 1u);
    EXPECT_EQ(src.questions[0].Frage, c.text) << c.value;
  }
}

TEST(QuestionText, FormattedFileParsesToTheSameQuestions) {
  QuestionFileContent file;
  file.Anzahl = 2;
  file.Version = "18.12.2026";
  file.Autor = "M\xFCller";
  file.VonHersteller = true;
  // Texts that look like syntax must stay texts: only the first colon of a line ends the keyword,
  // and a # after a keyword starts no remark.
  file.records = {{"Frage: mit Doppelpunkt?", "\x80 5", "", "#keine Bemerkung"},
                  {"\xE4\xF6\xFC\xDF", "Falsch: nein", "a", "b"}};
  std::string text = WriteQuestionText(file);
  // Version and count are written as remarks, so reading the text back ignores them.
  EXPECT_TRUE(text.starts_with(
            "# Version: 18.12.2026\n# Anzahl: 2\nAutor: M\xC3\xBCller\nHersteller: ja\n\n"
            "Frage: Frage: mit"))
      << text;
  auto src = ReadQuestionText(text);
  EXPECT_EQ(src.questions, file.records);
  EXPECT_EQ(src.author, std::optional<std::string>("M\xFCller"));
}

}  // namespace
}  // namespace ratefix
