/*
 * Runs the pack, list and verify subcommands in process against a temporary folder and checks exit
 * code, captured output and the bytes on disk. Tests of list and verify first make a package,
 * mostly with lmspPack itself, so a broken pack shows there too. Throughout, 0 means success, 1 a
 * file that is missing, damaged or unusable, and 2 a wrong call. Texts change encoding on the way:
 * arguments and console output are UTF-8, while scripts and ids are Windows-1252 inside the
 * package. One test starts the built program through the shell instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "installer/host/package_writer.h"
#include "installer/host/xml.h"
#include "platform/core/files.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "tools/lmsp/commands.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder with one script and three small files for each test. `folder` has to stay
// declared before `dir`, because members are initialised in that order and `dir` is taken from it.
struct Workspace {
  testing_support::TempFolder folder;
  const fs::path dir = folder.path();
  Workspace() {
    fs::create_directories(dir / "daten");
    // The byte FC is a Windows-1252 ü, which is not valid UTF-8, so the tests notice where the
    // script is converted and where it is kept as it is.
    put("setup.c", "void main() {\r\n  // f\xFCr alle\r\n}\r\n");
    // The explicit length is needed: the first byte is zero, and a plain literal would end there
    // and give an empty file.
    put("daten/a.bin", std::string("\0\x01\x02\xFF", 4));
    put("daten/b.txt", "zweite");
    put("c.txt", "dritte");
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  void put(const std::string& name, const std::string& bytes) const {
    testing_support::putFile(dir / name, bytes);
  }
  std::string get(const std::string& name) const { return testing_support::fileBytes(dir / name); }
};

struct Outcome {
  int code;
  std::string out, err;
};

// Calls a command with both streams captured. Fetching the text also ends the capture, so both
// must be fetched before the next call; googletest allows one capture per stream at a time.
Outcome run(int (*command)(const LmspArgs&), const LmspArgs& args) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int code = command(args);
  std::string out = testing::internal::GetCapturedStdout();
  return {code, out, testing::internal::GetCapturedStderr()};
}

}  // namespace

TEST(LmspPack, WritesWhatTheInstallerReadsBack) {
  Workspace w;
  // The manifest mixes CRLF and LF and has a comment and a blank line to be skipped. One path is
  // relative and must be found from the manifest's folder, since the test never changes the
  // working directory; the other is absolute.
  w.put("liste.txt", "# Bilder und Daten\r\nlogo=daten/a.bin\r\n\r\nBild-\xC3\xA4=" + w.path("daten/b.txt") + "\n");
  Outcome r = run(lmspPack, {"-o", w.path("setup.lmsp"), "--script", w.path("setup.c"), "--manifest",
                         w.path("liste.txt"), "drei=" + w.path("c.txt")});
  ASSERT_EQ(r.code, 0) << r.err;

  TXML xml;
  xml.LoadFromFile(platform::systemPath(w.dir / "setup.lmsp"));
  const TXMLNode* root = xml.Root();
  EXPECT_EQ(xml.GetText(root, "xml.program.text"), w.get("setup.c"));
  // Asserted, not just expected, because the loop below reads exactly three entries.
  ASSERT_EQ(xml.CountNodes(root, "xml.binfiles.file"), 3);
  // Manifest entries come first, then those of the command line. The UTF-8 id ending in C3 A4 is
  // stored as the single byte E4.
  struct Expected {
    std::string id, bytes;
  } files[] = {{"logo", w.get("daten/a.bin")}, {"Bild-\xE4", "zweite"}, {"drei", "dritte"}};
  for (int i = 0; i < 3; ++i) {
    // Node indexes start at 1, so i = 0 reads "xml.binfiles.file[1].id" and its "bin".
    std::string file = "xml.binfiles.file[" + std::to_string(i + 1) + "].";
    EXPECT_EQ(xml.GetText(root, file + "id"), files[i].id);
    EXPECT_EQ(xml.GetStream(root, file + "bin"), files[i].bytes);
  }
}

// Every case must be refused as a wrong call: code 2, the usage text on stderr and no package. The
// cases share one workspace, so a package written by one would also fail the ones after it.
TEST(LmspPack, RefusesBadCommandLinesWithoutWriting) {
  Workspace w;
  std::string out = w.path("setup.lmsp"), script = w.path("setup.c"), file = "a=" + w.path("c.txt");
  struct Case {
    const char* name;
    LmspArgs args;
  } cases[] = {
      {"no package", {"--script", script, file}},
      {"no script", {"-o", out, file}},
      {"option without value", {"--script", script, "-o"}},
      {"unknown option", {"-o", out, "--script", script, "--zip"}},
      {"entry without =", {"-o", out, "--script", script, w.path("c.txt")}},
      {"empty id", {"-o", out, "--script", script, "=" + w.path("c.txt")}},
      {"empty file", {"-o", out, "--script", script, "a="}},
      {"duplicate id", {"-o", out, "--script", script, file, file}},
      {"id outside Windows-1252", {"-o", out, "--script", script, "\xE6\x97\xA5=" + w.path("c.txt")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome r = run(lmspPack, c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("lmsp pack -o PAKET"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
  }
}

// The old package must survive whether reading the input or writing the output fails, so its
// content is compared after each case.
TEST(LmspPack, FailuresLeaveAnExistingPackageAlone) {
  Workspace w;
  w.put("setup.lmsp", "old");
  std::string out = w.path("setup.lmsp"), script = w.path("setup.c");
  // Sparse: one byte more than a block can announce, without writing 2 GiB.
  fs::resize_file((w.put("riesig.bin", ""), w.dir / "riesig.bin"), uintmax_t(1) << 31);
  w.put("liste.txt", "a=fehlt.bin\n");
  struct Case {
    const char* name;
    LmspArgs args;
    const char* message;
  } cases[] = {
      {"missing script", {"-o", out, "--script", w.path("fehlt.c")}, "fehlt"},
      {"missing file", {"-o", out, "--script", script, "a=" + w.path("fehlt.bin")}, "fehlt"},
      {"missing manifest file", {"-o", out, "--script", script, "--manifest", w.path("liste.txt")}, "fehlt"},
      {"file too large", {"-o", out, "--script", script, "a=" + w.path("riesig.bin")}, "zu gro"},
      {"output folder missing", {"-o", w.path("nichts/setup.lmsp"), "--script", script}, "nichts/setup.lmsp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome r = run(lmspPack, c.args);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(w.get("setup.lmsp"), "old");
  }
}

TEST(LmspList, ShowsScriptLinesAndEmbeddedFiles) {
  Workspace w;
  ASSERT_EQ(run(lmspPack, {"-o", w.path("setup.lmsp"), "--script", w.path("setup.c"),
                           "logo=" + w.path("daten/a.bin"), "Bild-\xC3\xA4=" + w.path("c.txt")})
                .code,
            0);
  Outcome all = run(lmspList, {w.path("setup.lmsp")});
  EXPECT_EQ(all.code, 0) << all.err;
  // The line break at the end of the script does not start a fourth line. The four bytes of a.bin
  // are counted past its leading zero. The literals are split after \xBC because the following "f"
  // is a hex digit and would be read as part of the escape.
  EXPECT_EQ(all.out,
            "Skript: 3 Zeilen\n"
            "     1  void main() {\n"
            "     2    // f\xC3\xBCr alle\n"
            "     3  }\n"
            "Dateien: 2\n"
            "   Nr.         Bytes  Kennung\n"
            "     1             4  logo\n"
            "     2             6  Bild-\xC3\xA4\n"
            "Pr\xC3\xBC" "fsumme: SHA-256 (lmsp verify pr\xC3\xBC" "ft sie)\n");
  Outcome first = run(lmspList, {w.path("setup.lmsp"), "--lines", "1"});
  // Only the part before the file table is compared. The heading still gives all 3 lines although
  // one is printed, and "..." marks the rest.
  EXPECT_EQ(first.out.substr(0, first.out.find("Dateien")), "Skript: 3 Zeilen\n     1  void main() {\n        ...\n");
}

TEST(LmspList, DamagedOrMissingPackagesFail) {
  Workspace w;
  ASSERT_EQ(run(lmspPack, {"-o", w.path("setup.lmsp"), "--script", w.path("setup.c"), "a=" + w.path("c.txt")}).code, 0);
  std::string bytes = w.get("setup.lmsp");
  // Cutting three bytes off the end leaves a file that starts like a good package but is
  // incomplete.
  w.put("kurz.lmsp", bytes.substr(0, bytes.size() - 3));
  Outcome damaged = run(lmspList, {w.path("kurz.lmsp")});
  EXPECT_EQ(damaged.code, 1);
  EXPECT_NE(damaged.err.find("besch\xC3\xA4" "digt"), std::string::npos) << damaged.err;
  EXPECT_EQ(run(lmspList, {w.path("fehlt.lmsp")}).code, 1);
  EXPECT_EQ(run(lmspList, {}).code, 2);
  EXPECT_EQ(run(lmspList, {w.path("setup.lmsp"), "--lines", "x"}).code, 2);
}

TEST(LmspVerify, AcceptsOnlyAWholePackageWithItsDigest) {
  Workspace w;
  ASSERT_EQ(run(lmspPack, {"-o", w.path("setup.lmsp"), "--script", w.path("setup.c"), "a=" + w.path("c.txt")}).code, 0);
  std::string bytes = w.get("setup.lmsp");
  std::string changed = bytes;
  // "dritte" becomes "Dritte": same length, so every size in the package still fits and only the
  // digest gives the change away.
  changed[changed.find("dritte")] = 'D';
  w.put("geaendert.lmsp", changed);
  w.put("alt.lmsp", packageBytes(setupPackage("void main() { }", {})));  // as older writers wrote it
  struct Case {
    std::string package;
    int code;
    const char* text;  // in the output (0) or the error (1, 2)
  } cases[] = {
      {w.path("setup.lmsp"), 0, "in Ordnung"},
      {w.path("geaendert.lmsp"), 1, "Pr\xC3\xBC" "fsumme stimmt nicht"},
      {w.path("alt.lmsp"), 1, "keine Pr\xC3\xBC" "fsumme"},
      {w.path("fehlt.lmsp"), 1, "kann nicht gelesen werden"},
      {"", 2, "lmsp verify PAKET"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.package);
    // An empty package name stands for a call without arguments, which has to answer with the
    // usage.
    Outcome r = run(lmspVerify, c.package.empty() ? LmspArgs{} : LmspArgs{c.package});
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE((c.code == 0 ? r.out : r.err).find(c.text), std::string::npos) << r.out << r.err;
  }
}

// The program knows the command: lmsp verify, and lmsp help verify.
TEST(LmspVerify, IsACommandOfTheProgram) {
  Workspace w;
  ASSERT_EQ(run(lmspPack, {"-o", w.path("setup.lmsp"), "--script", w.path("setup.c")}).code, 0);
  const std::string lmsp = LMS_LMSP_PROGRAM;
  // The single quotes keep the shell from splitting the path. Only stdout is dropped, so an error
  // message still shows in the test log.
  EXPECT_EQ(std::system((lmsp + " verify '" + w.path("setup.lmsp") + "' >/dev/null").c_str()), 0);
  EXPECT_EQ(std::system((lmsp + " help verify >/dev/null").c_str()), 0);
}

// Builds a package by hand that pack would not write: foreign nodes between the files, upper-case
// attribute names, a file without content and no script. Only "file" nodes are numbered, so the
// second and fourth child become 1 and 2.
TEST(LmspList, NumbersFilesAsTheInstallerAddressesThem) {
  Workspace w;
  auto node = [](std::string name, std::vector<std::pair<std::string, std::string>> attributes) {
    PackageNode n;
    n.name = std::move(name);
    for (auto& [key, value] : attributes) {
      PackageNode a;
      a.name = key;
      a.value = value;
      n.attributes.push_back(std::move(a));
    }
    return n;
  };
  PackageNode binfiles = node("binfiles", {});
  binfiles.children = {node("other", {{"id", "o"}, {"bin", "ooo"}}), node("file", {{"ID", "a"}, {"BIN", "xy"}}),
                       node("other", {}), node("file", {{"id", "b"}})};
  PackageNode xml = node("xml", {});
  xml.children.push_back(std::move(binfiles));
  // The outermost node stays without a name and only holds "xml" as its child.
  PackageNode root;
  root.children.push_back(std::move(xml));
  writePackageFile(w.dir / "setup.lmsp", root);

  Outcome r = run(lmspList, {w.path("setup.lmsp")});
  EXPECT_EQ(r.code, 0) << r.err;
  // A file without "bin" is listed as "fehlt" instead of with 0 bytes, and keeps its number. The
  // last line shows that writePackageFile adds the digest itself.
  EXPECT_EQ(r.out,
            "Skript: 0 Zeilen\n"
            "Dateien: 2\n"
            "   Nr.         Bytes  Kennung\n"
            "     1             2  a\n"
            "     2         fehlt  b\n"
            "Pr\xC3\xBC" "fsumme: SHA-256 (lmsp verify pr\xC3\xBC" "ft sie)\n");
}
