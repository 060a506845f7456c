// Several processes at once, and writers without the rights for the machine hive.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/core/errors.h"
#include "platform/registry/hive.h"
#include "platform/registry/registry.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_home.h"

namespace reg = platform::registry;
using reg::Root;

namespace {

// Runs `body` in a child process; its result is the child's exit status (0 = all well).
pid_t startChild(const std::function<int()>& body) {
  // fork() returns in both processes. The child runs the body and ends with _exit, so it never
  // gets back into the test runner and runs no destructors of the parent's objects, such as the
  // removal of the temporary hives.
  pid_t pid = ::fork();
  if (pid == 0) {
    // 99 stays as the exit status when the body throws, so an escaped exception differs from the
    // codes the bodies return themselves.
    int rc = 99;
    try {
      rc = body();
    } catch (...) {
    }
    ::_exit(rc);
  }
  return pid;
}

int waitChild(pid_t pid) {
  int status = 0;
  // -1 marks a failed wait or a child ended by a signal. An exit status lies between 0 and 255, so
  // -1 can't be mistaken for one.
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(RegistryWriters, TwoProcessesWritingAtOnceLoseNoValue) {
  testing_support::ScopedHives hives;
  constexpr int kWrites = 1000;
  const char* key = "Software\\Lumo-Software\\Ratefix\\Daten";
  auto writer = [&](char tag) {
    // Copies tag and key, because tag is a parameter of the outer lambda and is gone by the time
    // the child runs this one.
    return [=] {
      for (int i = 0; i < kWrites; ++i) {
        // The tag keeps the two sets of names apart: for i = 3 one process writes "a3" and the
        // other "b3", both with the data "21". A value missing later was therefore lost and not
        // overwritten by the other writer.
        reg::writeString(Root::CurrentUser, key, tag + std::to_string(i), std::to_string(i * 7));
        // Both also fight over one shared value.
        if (i % 10 == 0) reg::writeString(Root::CurrentUser, key, "shared", std::string(1, tag));
      }
      return 0;
    };
  };
  // Both children are started before either is waited for, so that their writes overlap.
  pid_t a = startChild(writer('a'));
  pid_t b = startChild(writer('b'));
  // After a failed fork the pid is -1, and waitpid would take that as "any child".
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_EQ(waitChild(a), 0);
  EXPECT_EQ(waitChild(b), 0);

  // One parse of the final file instead of thousands of reads.
  const auto hive = reg::Hive::parse(testing_support::fileBytes(hives.userHive()));
  const std::string fullKey = std::string("HKEY_CURRENT_USER\\") + key;
  int missing = 0;
  for (char tag : {'a', 'b'})
    for (int i = 0; i < kWrites; ++i) {
      const reg::Value* v = hive.findValue(fullKey, tag + std::to_string(i));
      if (!v || v->data != std::to_string(i * 7)) ++missing;
    }
  EXPECT_EQ(missing, 0);
  auto shared = reg::readString(Root::CurrentUser, key, "shared");
  // Either process may write last, so both tags are right; a mixed or empty text is not.
  EXPECT_TRUE(shared == "a" || shared == "b");
  // No temporary file is left behind.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(hives.userHive().parent_path())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 2);  // user.reg and user.reg.lock
}

TEST(RegistryWriters, MachineHiveRefusesAnOrdinaryUser) {
  testing_support::ScopedHives hives;
  const bool root = ::geteuid() == 0;
  // Written before any rights are dropped or taken away, so the hive exists and holds a value the
  // child can try to change.
  reg::writeString(Root::LocalMachine, "Software\\A", "v", "admin");
  const std::string before = testing_support::fileBytes(hives.machineHive());
  if (!root) {
    // Without root rights to drop, read-only rights stand in for the system's folder and file.
    std::filesystem::permissions(hives.machineHive(), std::filesystem::perms(0444));
    std::filesystem::permissions(hives.machineHive().parent_path(), std::filesystem::perms(0555));
  }
  // The child may run under another user id, so the folder of its own hive has to exist and be
  // open for writing to everyone.
  std::filesystem::create_directories(hives.userHive().parent_path());
  std::filesystem::permissions(hives.userHive().parent_path(), std::filesystem::perms(0777));
  // Set before the fork, because the child inherits the environment; the folder expected for
  // ProgramFilesDir below starts with it.
  testing_support::ScopedEnv home("HOME", "/home/tester");
  pid_t child = startChild([&] {
    // The group goes first: once the user id is dropped, the process may no longer change its
    // group. Each exit code names the step that failed, 10 for the dropping of rights and 1 to 5
    // for the checks below.
    if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 10;
    try {
      reg::writeString(Root::LocalMachine, "Software\\A", "v", "user");
      return 1;
    } catch (const platform::AppError&) {
    }
    try {
      reg::createKey(Root::LocalMachine, "Software\\B");
      return 2;
    } catch (const platform::AppError&) {
    }
    // Refused writes must not hinder reading, and the old value has to show.
    if (reg::readString(Root::LocalMachine, "Software\\A", "v") != "admin") return 3;
    if (reg::readString(Root::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion",
                        "ProgramFilesDir") != "/home/tester/.local/opt")
      return 4;
    // The user's own hive stays writable.
    reg::writeString(Root::CurrentUser, "Software\\A", "v", "user");
    return reg::readString(Root::CurrentUser, "Software\\A", "v") == "user" ? 0 : 5;
  });
  ASSERT_GT(child, 0);
  EXPECT_EQ(waitChild(child), 0);
  // Compares the whole file, so a refused write that still changed some other byte would be
  // noticed.
  EXPECT_EQ(testing_support::fileBytes(hives.machineHive()), before);
  // Deleting a file needs write rights on its folder, so they come back before the temporary
  // folder is removed.
  std::filesystem::permissions(hives.machineHive().parent_path(), std::filesystem::perms(0755));
}

TEST(RegistryWriters, AFirstMachineWriteByAnOrdinaryUserFailsToo) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to drop rights";
  testing_support::ScopedHives hives;
  // Unlike the test above, nothing has created the machine hive yet, so the failure comes while it
  // would be made.
  pid_t child = startChild([&] {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 10;
    try {
      reg::writeString(Root::LocalMachine, "Software\\A", "v", "user");
      return 1;
    } catch (const platform::AppError& e) {
      // The error has to name the file concerned; 2 means it was raised without doing so.
      return std::string(e.what()).find("machine.reg") != std::string::npos ? 0 : 2;
    }
  });
  ASSERT_GT(child, 0);
  EXPECT_EQ(waitChild(child), 0);
  EXPECT_FALSE(std::filesystem::exists(hives.machineHive()));
}

TEST(RegistryWriters, RootMakesTheMachineHiveReadableForEveryone) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root creates the machine hive";
  testing_support::ScopedHives hives;
  // With this mask a plain creation would give at most 0700 for the folder and 0600 for the file.
  // The modes expected below thus come out only if they are set regardless of the mask.
  const mode_t old = ::umask(077);
  reg::writeString(Root::LocalMachine, "Software\\A", "v", "admin");
  ::umask(old);
  using std::filesystem::perms;
  auto mode = [](const std::filesystem::path& p) { return std::filesystem::status(p).permissions(); };
  EXPECT_EQ(mode(hives.machineHive().parent_path()), perms(0755));
  EXPECT_EQ(mode(hives.machineHive()), perms(0644));
}

}  // namespace
