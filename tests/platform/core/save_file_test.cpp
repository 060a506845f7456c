// Every writer of a user's file against every kind of place it may be asked to save to: the
// target gets exactly what a save to a plain file gives, and nothing else in the folders changes.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "installer/host/uninstall_record.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "ratefix/game/settings_store.h"
#include "ratefix/questions/coding.h"
#include "ratefix/questions/question_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kUnprivileged = 65534;  // nobody
const std::string kOld = "alter Inhalt\r\n";

using testing_support::fileBytes;
using testing_support::putFile;

// ---- the writers --------------------------------------------------------------------------

struct Writer {
  const char* name;
  const char* fileName;
  std::function<void(const fs::path& folder)> save;  // saves `fileName` in `folder`
  bool makesItsFolder = false;                         // the settings store creates its folder
  const char* sideFile = nullptr;                      // left beside the file by design
};

std::string inFolder(const fs::path& folder, const char* name) {
  return platform::systemPath(folder / name);
}

const std::vector<Writer>& writers() {
  static const std::vector<Writer> all = {
      {"QuestionFile", "fragen.lmq",
       [](const fs::path& folder) {
         const ratefix::TQuizFrage q[] = {{"Wie hei\xDFt die Hauptstadt von Kanada?", "Ottawa",
                                           "Toronto", "Montreal"}};
         ratefix::SaveQuestionFile(inFolder(folder, "fragen.lmq"), q, "Autorin", false);
       }},
      {"SettingsStore", "user.reg",
       [](const fs::path& folder) {
         testing_support::ScopedEnv hive("LMS_HKCU_DIR", folder.string());
         WriteSetting("sounds", "Nein");
       },
       true, "user.reg.lock"},
      {"UninstallRecord", "uninstall.dat",
       [](const fs::path& folder) {
         UninstallRecord record;
         record.Add("dateien", "/opt/Ratefix/ratefix");
         record.Save(inFolder(folder, "uninstall.dat"));
       }},
  };
  return all;
}

// ---- running a save in a child process ------------------------------------------------------

struct Outcome {
  bool saved = false;
  std::string error;  // the AppError's text when not saved
};

struct Limits {
  bool unprivileged = false;  // run as an ordinary user (drops root rights)
  off_t fileSizeLimit = 0;    // RLIMIT_FSIZE in bytes; 0 = none
};

// The child's exit codes besides 0 (saved) and 1 (AppError, text on the pipe).
constexpr int kCannotDrop = 10;
constexpr int kOtherFailure = 11;

std::optional<Outcome> runSave(const std::function<void()>& save, Limits limits) {
  int pipeFd[2];
  if (::pipe(pipeFd) != 0) return std::nullopt;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFd[0]);
    if (limits.unprivileged && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivileged) != 0 ||
         ::setuid(kUnprivileged) != 0))
      ::_exit(kCannotDrop);
    if (limits.fileSizeLimit) {
      ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
      rlimit r{rlim_t(limits.fileSizeLimit), rlim_t(limits.fileSizeLimit)};
      if (::setrlimit(RLIMIT_FSIZE, &r) != 0) ::_exit(kOtherFailure);
    }
    int rc = 0;
    try {
      save();
    } catch (const platform::AppError& e) {
      std::string text = e.what();
      (void)!::write(pipeFd[1], text.data(), text.size());
      rc = 1;
    } catch (...) {
      rc = kOtherFailure;
    }
    ::_exit(rc);
  }
  ::close(pipeFd[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = ::read(pipeFd[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
  ::close(pipeFd[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return std::nullopt;
  if (WEXITSTATUS(status) == kCannotDrop) return Outcome{false, "cannot drop root rights"};
  if (WEXITSTATUS(status) > 1) return std::nullopt;
  return Outcome{WEXITSTATUS(status) == 0, text};
}

// ---- what the folders hold ------------------------------------------------------------------

struct Entry {
  char kind;  // 'f' file, 'l' link, 'p' fifo, 'd' folder, '?' other
  std::string content;  // file bytes or link text
  mode_t mode;
  uid_t uid;
  ino_t inode;
  bool operator==(const Entry&) const = default;
};

void PrintTo(const Entry& e, std::ostream* os) {
  *os << e.kind << " mode " << std::oct << e.mode << std::dec << " uid " << e.uid << " inode "
      << e.inode << " " << e.content.size() << " bytes";
}
using Snapshot = std::map<std::string, Entry>;

Snapshot snapshot(const fs::path& root, const char* ignored) {
  Snapshot s;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path& p = it->path();
    if (ignored && p.filename() == ignored) continue;
    struct stat st{};
    ::lstat(p.c_str(), &st);
    Entry e{'?', {}, st.st_mode & 07777, st.st_uid, st.st_ino};
    if (S_ISREG(st.st_mode)) {
      e.kind = 'f';
      e.content = fileBytes(p);
    } else if (S_ISLNK(st.st_mode)) {
      e.kind = 'l';
      e.content = fs::read_symlink(p).string();
    } else if (S_ISFIFO(st.st_mode)) {
      e.kind = 'p';
    } else if (S_ISDIR(st.st_mode)) {
      e.kind = 'd';
    }
    s[p.lexically_relative(root).string()] = e;
  }
  return s;
}

// ---- the targets ----------------------------------------------------------------------------

// Each case works in a fresh folder with "home" (where the writer is pointed: home/F, F being
// the writer's file name) and "elsewhere" (what links point to).
struct Target {
  const char* name;
  std::function<void(const fs::path& dir, const fs::path& file)> setUp;
  // Paths (relative to the case folder, "F" standing for the file name) that hold the saved
  // bytes afterwards; empty when the save must be refused.
  std::vector<std::string> saved;
  std::optional<std::string> oldContent = kOld;  // what the file the save reaches held before
  Limits limits = {};
  const char* refusal = nullptr;  // part of the error text when refused
  bool sameInode = false;         // the file is written in place
};

void plainFile(const fs::path&, const fs::path& file) { putFile(file, kOld); }

const std::vector<Target>& targets() {
  static const std::vector<Target> all = {
      {"PlainFile", plainFile, {"home/F"}},
      {"SymbolicLink",
       [](const fs::path& dir, const fs::path& file) {
         putFile(dir / "elsewhere/real", kOld);
         fs::create_symlink("../elsewhere/real", file);
       },
       {"elsewhere/real"}},
      {"LinkToALink",
       [](const fs::path& dir, const fs::path& file) {
         putFile(dir / "elsewhere/real", kOld);
         fs::create_symlink("real", dir / "elsewhere/middle");
         fs::create_symlink(dir / "elsewhere/middle", file);
       },
       {"elsewhere/real"}},
      {"LinkToAMissingFile",
       [](const fs::path&, const fs::path& file) { fs::create_symlink("../elsewhere/neu", file); },
       {"elsewhere/neu"},
       std::nullopt},
      {"HardLink",
       [](const fs::path& dir, const fs::path& file) {
         putFile(file, kOld);
         fs::create_hard_link(file, dir / "elsewhere/twin");
       },
       {"home/F", "elsewhere/twin"},
       kOld,
       {},
       nullptr,
       true},
      {"FileInAReadOnlyFolder",
       [](const fs::path& dir, const fs::path& file) {
         putFile(file, kOld);
         fs::permissions(dir / "home", fs::perms(0555));
       },
       {"home/F"},
       kOld,
       {true, 0},
       nullptr,
       true},
      {"WriteProtectedFile",
       [](const fs::path&, const fs::path& file) {
         putFile(file, kOld);
         fs::permissions(file, fs::perms(0444));
       },
       {},
       kOld,
       {true, 0},
       "kann nicht geschrieben werden"},
      {"Device",
       [](const fs::path&, const fs::path& file) { fs::create_symlink("/dev/full", file); },
       {},
       kOld,
       {},
       "keine gew\xF6hnliche Datei"},
      {"Fifo",
       [](const fs::path&, const fs::path& file) { ::mkfifo(file.c_str(), 0644); },
       {},
       kOld,
       {},
       "keine gew\xF6hnliche Datei"},
      {"MissingFolder",
       [](const fs::path& dir, const fs::path&) { fs::remove(dir / "home"); },
       {},
       std::nullopt,
       {},
       "kann nicht erstellt werden"},
      {"FullDisk", plainFile, {}, kOld, {false, 64}, "Schreibfehler"},
      {"HardLinkOnAFullDisk",
       [](const fs::path& dir, const fs::path& file) {
         putFile(file, kOld);
         fs::create_hard_link(file, dir / "elsewhere/twin");
       },
       {},
       kOld,
       {false, 64},
       "Schreibfehler"},
  };
  return all;
}

void PrintTo(const Writer& w, std::ostream* os) { *os << w.name; }
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

// ---- the table ------------------------------------------------------------------------------

class SaveTargets : public ::testing::TestWithParam<std::tuple<Target, Writer>> {
 protected:
  static void SetUpTestSuite() { ratefix::InitCoding(ratefix::kProgramKey); }

  void SetUp() override { fs::permissions(dir_, fs::perms(0755)); }
  // Folders a case made read-only are writable again, so the folder can go.
  void TearDown() override {
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(dir_, ec))
      if (e.is_directory(ec)) fs::permissions(e.path(), fs::perms(0755), ec);
  }

  // What the writer puts into a plain file that held `old` before (none: a new file).
  std::string reference(const Writer& w, const std::optional<std::string>& old) {
    fs::path folder = dir_ / "reference";
    fs::create_directories(folder);
    if (old) putFile(folder / w.fileName, *old);
    w.save(folder);
    std::string bytes = fileBytes(folder / w.fileName);
    fs::remove_all(folder);
    return bytes;
  }

  testing_support::TempFolder folder_;
  const fs::path dir_ = folder_.path();
};

// Ownership for the cases that run as an ordinary user.
void handOver(const fs::path& dir) {
  EXPECT_EQ(::lchown(dir.c_str(), kUnprivileged, kUnprivileged), 0) << dir;
  for (auto& e : fs::recursive_directory_iterator(dir))
    EXPECT_EQ(::lchown(e.path().c_str(), kUnprivileged, kUnprivileged), 0) << e.path();
}

TEST_P(SaveTargets, KeepWhatTheUserHad) {
  const Target& target = std::get<0>(GetParam());
  const Writer& writer = std::get<1>(GetParam());
  const bool refused = target.saved.empty() &&
                       !(writer.makesItsFolder && std::string(target.name) == "MissingFolder");
  std::vector<std::string> saved = target.saved;
  if (!refused && saved.empty()) saved = {"home/F"};  // the store made its folder and its file
  const std::string expected = refused ? "" : reference(writer, target.oldContent);

  auto named = [&](std::string rel) {
    if (auto f = rel.find('F'); f != std::string::npos && f + 1 == rel.size())
      rel.replace(f, 1, writer.fileName);
    return rel;
  };
  fs::create_directories(dir_ / "home");
  fs::create_directories(dir_ / "elsewhere");
  const fs::path file = dir_ / "home" / writer.fileName;
  target.setUp(dir_, file);
  if (target.limits.unprivileged && ::geteuid() == 0) handOver(dir_);
  const Snapshot before = snapshot(dir_, writer.sideFile);

  auto outcome = runSave([&] { writer.save(dir_ / "home"); }, target.limits);
  ASSERT_TRUE(outcome) << "the save crashed or raised something else";
  if (outcome->error == "cannot drop root rights") GTEST_SKIP() << outcome->error;

  Snapshot after = snapshot(dir_, writer.sideFile);
  Snapshot wanted = before;
  if (refused) {
    EXPECT_FALSE(outcome->saved);
    EXPECT_NE(outcome->error.find(target.refusal), std::string::npos) << outcome->error;
    EXPECT_NE(outcome->error.find(platform::systemPath(file)), std::string::npos)
        << "the message names the path as given: " << outcome->error;
  } else {
    EXPECT_TRUE(outcome->saved) << outcome->error;
    for (const std::string& rel : saved) {
      const std::string p = named(rel);
      for (fs::path up = fs::path(p).parent_path(); !up.empty(); up = up.parent_path())
        if (!wanted.count(up.string())) wanted[up.string()] = after[up.string()];
      Entry& e = wanted.count(p) ? wanted[p] : (wanted[p] = after[p]);
      e.content = expected;
      if (!target.sameInode) e.inode = after[p].inode;  // replaced by a rename
    }
  }
  EXPECT_EQ(after, wanted) << "something besides the target changed";
  for (const auto& [p, e] : after)
    EXPECT_NE(fs::path(p).filename().string()[0], '.') << "left over: " << p;
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Target, Writer>>& info) {
  return std::string(std::get<1>(info.param).name) + "_" + std::get<0>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, SaveTargets,
                         ::testing::Combine(::testing::ValuesIn(targets()),
                                            ::testing::ValuesIn(writers())),
                         caseName);

}  // namespace
