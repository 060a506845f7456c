/*
 * Writes a built-in table of German quiz questions to a question file. The table is UTF-8 like
 * this source, so each text is converted to Windows-1252 before it goes into a record.
 */
#include "tools/render/fixed_questions.h"

#include <vector>

#include "platform/core/files.h"
#include "platform/core/text.h"
#include "ratefix/questions/coding.h"
#include "ratefix/questions/question_file.h"

namespace render {

namespace {

// Each row holds the question, then the right answer, then two wrong ones. All four must be given:
// a shorter row would leave null pointers for the conversion. A changed text also changes the
// pictures that show it.
const char* const kQuestions[][4] = {
    {"Wie heißt die Hauptstadt von Australien?", "Canberra", "Sydney", "Melbourne"},
    {"Welcher Fluss fließt durch Köln?", "Rhein", "Elbe", "Donau"},
    {"Wie viele Tage hat ein Schaltjahr?", "366", "365", "364"},
    {"Wer schrieb den „Faust“?", "Johann Wolfgang von Goethe", "Friedrich Schiller", "Heinrich Heine"},
    {"Welches Gas atmen Pflanzen bei der Photosynthese ein?", "Kohlendioxid", "Sauerstoff", "Stickstoff"},
    {"Wie viele Beine hat eine Spinne?", "Acht", "Sechs", "Zehn"},
    {"Welcher Planet ist der Sonne am nächsten?", "Merkur", "Venus", "Mars"},
    {"In welcher Stadt steht das Brandenburger Tor?", "Berlin", "Potsdam", "Hamburg"},
    {"Wie heißt der höchste Berg Deutschlands?", "Zugspitze", "Watzmann", "Feldberg"},
    {"Welches Instrument hat 88 Tasten?", "Klavier", "Akkordeon", "Orgel"},
    {"Wie viele Minuten hat ein Fußballspiel ohne Verlängerung?", "90", "80", "100"},
    {"Welches Metall ist bei Zimmertemperatur flüssig?", "Quecksilber", "Blei", "Zinn"},
};

}  // namespace

std::string writeFixedQuestionFile(const std::filesystem::path& folder, const std::string& name) {
  std::vector<ratefix::TQuizFrage> records;
  for (const auto& q : kQuestions)
    records.push_back({platform::utf8ToWin1252(q[0]), platform::utf8ToWin1252(q[1]), platform::utf8ToWin1252(q[2]),
                       platform::utf8ToWin1252(q[3])});
  ratefix::InitCoding(ratefix::kProgramKey);
  const std::string path = platform::systemPath(folder / name);
  // The date is a constant and not today's, so that a picture showing it does not change with the
  // day.
  ratefix::SaveQuestionFileDated(path, records, platform::utf8ToWin1252("Jürgen Müller"), true, "01.04.2024");
  return path;
}

}  // namespace render
