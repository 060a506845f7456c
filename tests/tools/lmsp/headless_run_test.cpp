/*
 * Checks the two script commands, checkScript and runScript, by exit code and by the exact text
 * they write. The fixture stores each script as setup.txt in a temporary folder and passes its
 * path on, with string streams for input, output and errors. Exit code 0 stands for success, even
 * with warnings, 1 for a faulty script and 2 for a path that cannot be read as a script.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "tools/lmsp/script/headless_run.h"

namespace {

class ScriptCommands : public ::testing::Test {
 protected:
  // The file name is the same each time, as the position tests look for "setup.txt:line:column". A
  // second call overwrites the first script.
  std::string write(const std::string& bytes) {
    const auto p = dir_ / "setup.txt";
    testing_support::putFile(p, bytes);
    return p.string();
  }
  int check(const std::string& script) { return lmsp::checkScript(write(script), out, err); }
  // Without an input argument the script meets the end of input at its first question.
  int run(const std::string& script, const std::string& input = "") {
    std::istringstream in(input);
    return lmsp::runScript(write(script), in, out, err);
  }

  testing_support::TempFolder folder_;
  const std::filesystem::path dir_ = folder_.path();
  // Both streams keep their text from call to call, so a test that runs several scripts clears
  // them in between.
  std::ostringstream out, err;
};

TEST_F(ScriptCommands, CheckAcceptsScriptUsingBuiltins) {
  EXPECT_EQ(check("void main() {\r\n  createForm(\"f\", 1, 2, 3, 4, \"Setup\");\r\n  showModal(\"f\");\r\n}\r\n"), 0)
      << err.str();
}

TEST_F(ScriptCommands, CheckReportsEachFailure) {
  struct Case {
    const char* script;
    const char* inErr;
  };
  // In the first case column 21 is the closing brace, where the missing semicolon is noticed. The
  // second shows that names are case-sensitive, as createForm is accepted above. The third fails
  // although main never calls helper.
  const Case cases[] = {
      {"void main() { x = 1 }", "Semikolon erwartet\nZeile: 1, Spalte: 21"},
      {"void main() { createform(\"f\"); }", "Funktion createform nicht gefunden!"},
      {"void helper() { nope(); } void main() { }", "PreCheck failed"},
      {"void start() { }", "main"},
      {"void main(int a) { }", "main"},
      {"void main() { s = #x; }", "Zeichencode"},
  };
  for (const auto& c : cases) {
    // Otherwise the message of an earlier case could satisfy the search.
    err.str("");
    EXPECT_EQ(check(c.script), 1) << c.script;
    EXPECT_NE(err.str().find(c.inErr), std::string::npos) << c.script << "\n" << err.str();
  }
}

TEST_F(ScriptCommands, EmptyScriptIsReadAndLacksMain) {
  // An empty file counts as read: the code is 1 for the lacking main, not 2.
  EXPECT_EQ(check(""), 1);
  EXPECT_EQ(err.str().find("kann nicht gelesen werden"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("keine Funktion main"), std::string::npos) << err.str();
}

TEST_F(ScriptCommands, UnreadableScriptOrFolderExitsTwoWithAMessage) {
  std::istringstream in;
  const std::string missing = (dir_ / "missing.txt").string();
  EXPECT_EQ(lmsp::checkScript(missing, out, err), 2);
  EXPECT_NE(err.str().find("kann nicht gelesen werden"), std::string::npos);
  for (bool run : {false, true}) {
    err.str("");
    const int code = run ? lmsp::runScript(dir_.string(), in, out, err) : lmsp::checkScript(dir_.string(), out, err);
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.str().find("ist ein Ordner"), std::string::npos) << err.str();
  }
}

TEST_F(ScriptCommands, CheckReportsFileLineColumnOfTheSource) {
  struct Case {
    const char* script;
    const char* line;  // expected in err after the file name
  };
  const Case cases[] = {
      // the scanner's column counts the line trimmed and with runs of spaces reduced
      {"void main() {\n\t  x   =  1 }\n", ":2:13: Fehler: Semikolon erwartet"},
      {"void main() {\n  int y;\n  y = 1;\n  nope(y);\n}\n", ":4:3: Fehler: Funktion nope nicht gefunden!"},
      // an error at the end token names the end of the last line
      {"void main() {\n  if (TRUE) {\n", ":2:14: Fehler: "},
      {"void main() { s = #x; }", ":1:19: Fehler: '#x' ist kein g"},
      {"void main() {\n  count = 1;\n}\n", ":2:3: Warnung: Variable count wird zugewiesen, aber nirgends deklariert"},
      {"void main() {\n  messageBox(\"Gr\xC3\xB6\xC3\x9F" "e\");\n}\n", ":2:17: Warnung: Das Skript ist als UTF-8"},
  };
  for (const auto& c : cases) {
    err.str("");
    check(c.script);
    EXPECT_NE(err.str().find("setup.txt" + std::string(c.line)), std::string::npos) << c.script << "\n" << err.str();
  }
  // warnings alone do not fail the check; text in Windows-1252 gets no UTF-8 warning
  err.str("");
  EXPECT_EQ(check("int n; void main() { n = 1; messageBox(\"Gr\xF6\xDF" "e\"); }"), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(check("void main() { count = 1; }"), 0);
}

TEST_F(ScriptCommands, RunPositionsErrorsWhoseTextHasNone) {
  // Column 11 is the slash of the division, with the doubled spaces counted.
  EXPECT_EQ(run("void main() {\n  int x;\n  x  =  1 / 0;\n}\n"), 1);
  EXPECT_EQ(err.str(), (dir_ / "setup.txt").string() + ":3:11: Gleitkommadivision durch Null\n");
}

TEST_F(ScriptCommands, RunAnswersReadingBuiltinsForReal) {
  EXPECT_EQ(run("void main() { if (directoryExists(\"" + dir_.string() + "\")) { messageBox(\"da\"); } "
                "messageBox(extractFileDrive(\"C:\\\\x\")); }"), 0) << err.str();
  EXPECT_NE(out.str().find("[Messagebox]\nda\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("[Messagebox]\nC:\n"), std::string::npos) << out.str();
  // No notice of a skipped call may appear, since both builtins really ran.
  EXPECT_EQ(err.str().find("ohne Wirkung"), std::string::npos) << err.str();
}

TEST_F(ScriptCommands, RunPrintsBoxesAndReadsAnswers) {
  // Windows-1252 in the script, UTF-8 on the terminal
  std::string script =
      "void main() {\n"
      "  if (askYesNo(\"Weiter?\")) { messageBox(\"ja \xFC\" + chr(13) + inttostr(rgb(1, 1, 0))); }\n"
      "  if (askYesNo(\"Nochmal?\")) { messageBox(\"falsch\"); } else { messageBox(MD5(\"abc\")); }\n"
      "}\n";
  // rgb puts red in the lowest byte, so rgb(1, 1, 0) is 1 + 256 = 257. The chr(13) comes out as a
  // line feed, and the byte FC as the UTF-8 pair C3 BC.
  EXPECT_EQ(run(script, "j\nn\n"), 0) << err.str();
  EXPECT_EQ(out.str(),
            "[Frage]\nWeiter?\n(j/n)? \n"
            "[Messagebox]\nja \xC3\xBC\n257\n"
            "[Frage]\nNochmal?\n(j/n)? \n"
            "[Messagebox]\n900150983CD24FB0D6963F7D28E17F72\n");
}

TEST_F(ScriptCommands, RunAnswersNoWhenInputEnds) {
  // A single question at the end of input is answered with no, and the run still succeeds.
  EXPECT_EQ(run("void main() { if (askYesNo(\"?\")) { messageBox(\"ja\"); } }"), 0);
  EXPECT_EQ(out.str().find("[Messagebox]"), std::string::npos);
}

TEST_F(ScriptCommands, RunTimeErrorGoesToStandardErrorWithExitOne) {
  // The type error shows only when the statement is reached, so the first box is already printed.
  // Column 47 is the plus sign.
  EXPECT_EQ(run("void main() { messageBox(\"vor\"); int i; i = 1 + \"a\"; messageBox(\"nach\"); }"), 1);
  EXPECT_NE(out.str().find("vor"), std::string::npos);
  EXPECT_EQ(out.str().find("nach"), std::string::npos);
  EXPECT_EQ(err.str(),
            "Laufzeitfehler im C-Interpreter:\nParameter in arithmetischer Anweisung nicht kompatibel "
            "(Zeile 1, Spalte 47).\n");
}

TEST_F(ScriptCommands, RunSkipsWindowBuiltinsWithTypedEmptyResults) {
  // Skipped calls still return a value of their type: isChecked gives false, so the branch is
  // taken, and getCaption gives an empty text that can be appended to "leer:".
  EXPECT_EQ(run("void main() { createForm(\"f\", 0, 0, 1, 1, \"c\"); if (!isChecked(\"x\")) { "
                "messageBox(\"leer:\" + getCaption(\"f\")); } }"), 0);
  EXPECT_NE(out.str().find("[Messagebox]\nleer:\n"), std::string::npos) << out.str();
  EXPECT_NE(err.str().find("createForm"), std::string::npos);
}

TEST_F(ScriptCommands, RunRandomStartsFromSeedZeroEveryTime) {
  const char* script = "void main() { messageBox(inttostr(random(1000)) + \" \" + inttostr(random(1000))); }";
  ASSERT_EQ(run(script), 0);
  std::string first = out.str();
  out.str("");
  // Both runs share one process, so equal numbers mean that the generator starts afresh with each
  // run.
  ASSERT_EQ(run(script), 0);
  EXPECT_EQ(out.str(), first);
  EXPECT_EQ(first, "[Messagebox]\n0 31\n");
}

}  // namespace
