/*
 * Checks file access against real temporary folders: path conversion, two ways of writing,
 * reading, and the test for write permission. writeFileAtomically must leave either the old or the
 * new content and no extra file, while saveFile must also preserve the mode and owner of the file
 * it replaces. Failures are expected as AppError. Steps that depend on permissions look at the
 * effective user first, because root is not held back by them.
 */
#include "platform/core/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/core/errors.h"
#include "tests/support/temp_folder.h"

using namespace platform;
namespace fs = std::filesystem;

TEST(Files, BackslashesAreFolderSeparators) {
  EXPECT_EQ(nativePath("a\\b/c").string(), "a/b/c");
  // The byte FC is ü in Windows-1252; the path holds it as UTF-8.
  EXPECT_EQ(nativePath("\xFC").string(), "ü");
}

TEST(Files, DriveLettersAreRefused) {
  EXPECT_THROW(nativePath("C:\\Programme"), AppError);
  EXPECT_THROW(nativePath("c:"), AppError);
  // A colon in second place is refused after a letter, not after a digit.
  EXPECT_NO_THROW(nativePath("1:x"));
}

TEST(Files, AtomicWriteReplacesAndKeepsNoTemporary) {
  testing_support::TempFolder t;
  std::string p = t.file("q.lmq");
  writeFileAtomically(p, "old");
  // The length counts the zero byte: 3 + 1 + 4 = 8. Without it the string would end at "new".
  writeFileAtomically(p, std::string("new\0data", 8));
  EXPECT_EQ(readFile(p), std::string("new\0data", 8));
  // One entry is the target itself; a leftover temporary would make it two.
  EXPECT_EQ(std::distance(fs::directory_iterator(t.path()), fs::directory_iterator()), 1);
}

TEST(Files, FailedWriteLeavesTheOldFile) {
  testing_support::TempFolder t;
  std::string p = t.file("keep");
  writeFileAtomically(p, "old");
  EXPECT_THROW(writeFileAtomically(t.file("missing/x"), "y"), AppError);
  if (::geteuid() != 0) {  // root writes into read-only folders anyway
    ::chmod(t.path().c_str(), 0500);
    // The file itself is still writable, but mode 0500 lets no new entry into the folder, so the
    // write must fail rather than fall back to overwriting in place.
    EXPECT_THROW(writeFileAtomically(p, "new"), AppError);
    ::chmod(t.path().c_str(), 0700);
  }
  EXPECT_EQ(readFile(p), "old");
}

TEST(Files, ASaveKeepsRightsAndOwnerOfTheFile) {
  testing_support::TempFolder t;
  std::string p = t.file("fragen.lmq");
  writeFileAtomically(p, "old");
  ::chmod(p.c_str(), 0640);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);  // another user's file, saved by root
  }
  saveFile(p, "new");
  struct stat st{};
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(st.st_uid, 65534u);
  }
  EXPECT_EQ(readFile(p), "new");
}

TEST(Files, MayWriteTellsWhetherThisUserMayWriteThere) {
  testing_support::TempFolder t;
  std::string p = t.file("q.lmq");
  EXPECT_FALSE(mayWrite(p)) << "nothing there yet";
  writeFileAtomically(p, "x");
  EXPECT_TRUE(mayWrite(p));
  EXPECT_TRUE(mayWrite(t.file("")));
  if (::geteuid() != 0) {  // root may write read-only files anyway
    ::chmod(fs::path(t.path() / "q.lmq").c_str(), 0400);
    EXPECT_FALSE(mayWrite(p));
  }
}

TEST(Files, ReadingAMissingFileNamesIt) {
  try {
    readFile("/nonexistent/datei");
    // Reached if readFile returns, so a missing file cannot pass as an empty one.
    FAIL();
  } catch (const AppError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/datei"), std::string::npos);
  }
}

TEST(Files, ProgramFolderEndsWithSlash) {
  std::string f = programFolder();
  // Must stop the test here, since back() on an empty string is undefined.
  ASSERT_FALSE(f.empty());
  EXPECT_EQ(f.back(), '/');
  EXPECT_TRUE(fs::is_directory(nativePath(f)));
}
