/*
 * Checks the text form of question files in both directions. Parsing turns UTF-8 source into
 * Windows-1252 fields, and formatting followed by parsing must give back the same records. Faulty
 * sources must raise a SourceError whose message starts with the line concerned.
 */
#include "tools/lmq/question_source.h"

#include <gtest/gtest.h>

namespace lmq {
namespace {

TEST(QuestionSource, ParsesHeaderCommentsAndBlocks) {
  // Mixes a byte order mark, both kinds of line end, a comment inside a block, a tab after the key
  // and a last line without an end.
  auto src = parseQuestionSource(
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
  EXPECT_EQ(src.questions[0], (ratefix::TQuizFrage{
                                  "Wie hei\xDF" "t die Hauptstadt von \xD6sterreich?", "Wien",
                                  "Graz", "Linz"}));
  EXPECT_EQ(src.questions[1], (ratefix::TQuizFrage{"Leer?", "", "a", "b"}));
}

TEST(QuestionSource, WithoutHeaderNothingIsSet) {
  // An unset header field stays distinguishable from an empty author or a "nein".
  auto src = parseQuestionSource("");
  EXPECT_FALSE(src.author);
  EXPECT_FALSE(src.maker);
  EXPECT_TRUE(src.questions.empty());
}

TEST(QuestionSource, ErrorsNameTheLine) {
  const std::string q = "Frage: a\nRichtig: b\nFalsch: c\nFalsch: d\n";
  struct Case {
    std::string text;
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
      parseQuestionSource(c.text);
      // Reached only when nothing was thrown; the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const SourceError& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, c.expected.size()), c.expected) << e.what();
    }
  }
}

TEST(QuestionSource, FormattedFileParsesToTheSameQuestions) {
  ratefix::QuestionFileContent file;
  file.Anzahl = 2;
  file.Version = "18.12.2026";
  file.Autor = "M\xFCller";
  file.VonHersteller = true;
  // These texts look like keys or comments themselves. They survive because only the start of a
  // line decides: "Falsch: #keine Bemerkung" begins with a key, not with #.
  file.records = {{"Frage: mit Doppelpunkt?", "\x80 5", "", "#keine Bemerkung"},
                  {"\xE4\xF6\xFC\xDF", "Falsch: nein", "a", "b"}};
  std::string text = formatQuestionSource(file);
  EXPECT_TRUE(text.starts_with(
            "# Version: 18.12.2026\n# Anzahl: 2\nAutor: M\xC3\xBCller\nHersteller: ja\n\n"
            "Frage: Frage: mit"))
      << text;
  auto src = parseQuestionSource(text);
  EXPECT_EQ(src.questions, file.records);
  EXPECT_EQ(src.author, std::optional<std::string>("M\xFCller"));
}

}  // namespace
}  // namespace lmq
