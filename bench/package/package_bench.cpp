// Loads a generated package of about 512 MiB with 10,000 files and copies every embedded file
// out, as the installer does, against `cat PACKAGE > /dev/null` and `cp -r` of the same files.
// Everything runs in one process tree, page cache warm; medians of several runs.
//
//   bench_package [RUNS]          (default 5; needs about 2 GiB in /tmp, removed afterwards)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "installer/host/package_writer.h"
#include "installer/host/xml.h"
#include "platform/core/files.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kFiles = 10000;
constexpr size_t kTotalBytes = size_t(512) << 20;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void writeAll(const fs::path& p, std::string_view bytes) {
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) std::perror(p.c_str()), std::exit(1);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) std::perror(p.c_str()), std::exit(1);
    done += size_t(n);
  }
  ::close(fd);
}

// Child mode: what the installer does with the package, timed in two phases.
int loadAndCopy(const char* package, const char* outDir) {
  auto start = Clock::now();
  TXML xml;
  xml.LoadFromFile(platform::systemPath(package));
  double loadMs = msSince(start);
  start = Clock::now();
  const TXMLNode* root = xml.Root();
  int count = xml.CountNodes(root, "xml.binfiles.file");
  for (int i = 1; i <= count; ++i) {
    std::string file = "xml.binfiles.file[" + std::to_string(i) + "].";
    std::string id = xml.GetText(root, file + "id");
    const TXMLNode* bin = TXML::FindAttribute(root, file + "bin");
    writeAll(fs::path(outDir) / id, xml.ValueText(bin));
  }
  std::printf("%.3f %.3f %d\n", loadMs, msSince(start), count);
  return 0;
}

struct Child {
  double wallMs;
  long maxRssKiB;
  std::string out;
};

Child runChild(std::vector<std::string> argv, bool discardOutput) {
  int pipeFd[2];
  if (::pipe(pipeFd) != 0) std::perror("pipe"), std::exit(1);
  auto start = Clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    int out = discardOutput ? ::open("/dev/null", O_WRONLY) : pipeFd[1];
    ::dup2(out, 1);
    ::close(pipeFd[0]);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    _exit(127);
  }
  ::close(pipeFd[1]);
  std::string text;
  char buf[256];
  for (ssize_t n; (n = ::read(pipeFd[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
  ::close(pipeFd[0]);
  int status = 0;
  struct rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  double ms = msSince(start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", argv[0].c_str());
    std::exit(1);
  }
  return {ms, usage.ru_maxrss, text};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Sizes from 1 KiB up, averaging the target; contents from a cheap generator.
std::vector<PackagedFile> generateFiles(const fs::path& srcDir) {
  std::vector<PackagedFile> files;
  uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return state;
  };
  size_t mean = kTotalBytes / kFiles;
  for (int i = 0; i < kFiles; ++i) {
    size_t size = 1024 + next() % (2 * (mean - 1024));
    std::string bytes(size, '\0');
    for (size_t k = 0; k + 8 <= size; k += 8) {
      uint64_t v = next();
      std::memcpy(&bytes[k], &v, 8);
    }
    char name[32];
    std::snprintf(name, sizeof name, "datei%05d.bin", i + 1);
    writeAll(srcDir / name, bytes);
    files.push_back({name, std::move(bytes)});
  }
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--load-copy") return loadAndCopy(argv[2], argv[3]);
  int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  if (runs < 1) runs = 1;

  char tmpl[] = "/tmp/lms-bench-package-XXXXXX";
  if (!::mkdtemp(tmpl)) std::perror("mkdtemp"), std::exit(1);
  fs::path dir = tmpl, src = dir / "src", pkg = dir / "setup.lmsp";
  fs::create_directories(src);
  std::printf("generating %d files, %zu MiB, in %s\n", kFiles, kTotalBytes >> 20, dir.c_str());
  writePackageFile(pkg, setupPackage("void main() {}\r\n", generateFiles(src)));
  double pkgMiB = double(fs::file_size(pkg)) / (1 << 20);

  std::string self = fs::read_symlink("/proc/self/exe").string();
  std::vector<double> cat, load, copy, total, cp;
  long peakKiB = 0;
  runChild({"cat", pkg.string()}, true);  // warm the cache
  for (int r = 0; r < runs; ++r) {
    fs::remove_all(dir / "out");
    fs::remove_all(dir / "cp");
    fs::create_directories(dir / "out");
    cat.push_back(runChild({"cat", pkg.string()}, true).wallMs);
    Child c = runChild({self, "--load-copy", pkg.string(), (dir / "out").string()}, false);
    double l = 0, k = 0;
    int n = 0;
    std::sscanf(c.out.c_str(), "%lf %lf %d", &l, &k, &n);
    if (n != kFiles) std::fprintf(stderr, "copied %d files\n", n), std::exit(1);
    load.push_back(l);
    copy.push_back(k);
    total.push_back(c.wallMs);
    peakKiB = std::max(peakKiB, c.maxRssKiB);
    cp.push_back(runChild({"cp", "-r", src.string(), (dir / "cp").string()}, true).wallMs);
  }
  fs::remove_all(dir);

  std::printf("package %.1f MiB, %d runs, medians:\n", pkgMiB, runs);
  std::printf("  cat package > /dev/null   %8.1f ms\n", median(cat));
  std::printf("  load package              %8.1f ms   %.2f x cat\n", median(load), median(load) / median(cat));
  std::printf("  copy files out            %8.1f ms\n", median(copy));
  std::printf("  load + copy (process)     %8.1f ms   %.2f x cp -r\n", median(total), median(total) / median(cp));
  std::printf("  cp -r of the files        %8.1f ms\n", median(cp));
  std::printf("  peak memory               %8.1f MiB  %.3f x package\n", peakKiB / 1024.0,
              peakKiB / 1024.0 / pkgMiB);
  return 0;
}
