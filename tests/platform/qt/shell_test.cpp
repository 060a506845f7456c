/*
 * Checks how a target is classified and what gets started for it: addresses and documents go to
 * xdg-open, executables run directly, and anything else fails. The fixture replaces the process
 * starter with one that records its arguments, so no real program runs. Each test calls shellOpen
 * and then inspects the recorded starts.
 */
#include "platform/qt/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_app.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct Started {
  QString program;
  QStringList arguments;
  QString folder;
};

class ShellOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::testApp();
    // The lambda captures this fixture, so TearDown has to put the previous starter back before
    // the fixture is destroyed. It reads startSucceeds at call time, which lets a test switch to
    // failure later.
    previous = setProcessStarter([this](const QString& p, const QStringList& a, const QString& f) {
      started.push_back({p, a, f});
      return startSucceeds;
    });
  }
  void TearDown() override { setProcessStarter(previous); }
  // The execute bit is what separates a program from a document here; the content is the same for
  // both.
  std::string file(const std::string& name, bool executable) {
    fs::path p = dir / name;
    testing_support::putFile(p, "#!/bin/sh\n");
    if (executable) ::chmod(p.c_str(), 0755);
    return p.string();
  }

  testing_support::TempFolder folder;
  // Initialised from folder, so it must stay declared after it.
  const fs::path dir = folder.path();
  std::vector<Started> started;
  bool startSucceeds = true;
  ProcessStarter previous;
};

}  // namespace

TEST_F(ShellOpen, AddressesGoToTheDesktopOpenerAsOneArgument) {
  struct Case { const char* target; const char* handedOn; };
  const Case cases[] = {
      {"http://www.beispiel.de/a b;rm -rf", "http://www.beispiel.de/a b;rm -rf"},
      {"https://x.de", "https://x.de"},
      {"www.beispiel.de", "http://www.beispiel.de"},
      {"mailto:info@beispiel.de", "mailto:info@beispiel.de"},
  };
  for (const Case& c : cases) {
    // The record is emptied for each case so that the count of one and index 0 refer to this call.
    started.clear();
    EXPECT_TRUE(shellOpen(c.target)) << c.target;
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, "xdg-open");
    EXPECT_EQ(started[0].arguments, QStringList{QString::fromUtf8(c.handedOn)});
  }
}

TEST_F(ShellOpen, MissingFilesAndDriveLettersFailWithoutStartingAnything) {
  EXPECT_FALSE(shellOpen((dir / "fehlt.pdf").string()));
  EXPECT_FALSE(shellOpen("C:\\Programme\\x.exe"));
  EXPECT_FALSE(shellOpen(""));
  // A target with a leading dash must not reach the opener, which could take it for an option.
  EXPECT_FALSE(shellOpen("-rf"));
  EXPECT_TRUE(started.empty());
}

TEST_F(ShellOpen, DocumentsOpenWithTheirAbsolutePath) {
  file("katalog.pdf", false);
  // The relative name is resolved against the folder in the third argument, and the parameters are
  // dropped for a document.
  EXPECT_TRUE(shellOpen("katalog.pdf", "ignored", dir.string()));
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].program, "xdg-open");
  EXPECT_EQ(started[0].arguments, QStringList{QString::fromStdString((dir / "katalog.pdf").string())});
}

TEST_F(ShellOpen, ProgramsStartDirectlyWithSplitParametersInTheirFolder) {
  std::string prog = file("setup.sh", true);
  EXPECT_TRUE(shellOpen(prog, "-a \"zwei Worte\" $(x)", dir.string()));
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].program, QString::fromStdString(prog));
  // Quotes group words and are removed, while "$(x)" stays literal because no shell evaluates it.
  EXPECT_EQ(started[0].arguments, (QStringList{"-a", "zwei Worte", "$(x)"}));
  EXPECT_EQ(started[0].folder, QString::fromStdString(dir.string()));
}

TEST_F(ShellOpen, BackslashPathsAreAccepted) {
  file("a.txt", false);
  std::string win = dir.string() + "\\a.txt";
  EXPECT_TRUE(shellOpen(win));
}

TEST_F(ShellOpen, AFailedStartIsReported) {
  startSucceeds = false;
  EXPECT_FALSE(shellOpen("http://x.de"));
  std::string prog = file("p.sh", true);
  EXPECT_FALSE(shellOpen(prog));
}

TEST(ShellAddress, WhatCountsAsAnAddress) {
  EXPECT_TRUE(isAddress("HTTP://X.DE"));
  EXPECT_TRUE(isAddress("WWW.x.de"));
  EXPECT_FALSE(isAddress("/home/a://b"));
  EXPECT_FALSE(isAddress("://x"));
  EXPECT_FALSE(isAddress("datei.txt"));
}
