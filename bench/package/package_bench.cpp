// Installing from a package through the real installer path against the plain tools doing the
// same work, whole processes, alternating, medians of several runs:
//
//   install   lmsp run install.c --package P --root R    against   cp -r SRC DST
//             (install.c installs every file as the game's setup does and saves the record)
//   load      lmsp run leer.c --package P                against   cat P > /dev/null
//             and in process: the package document loading P   against   reading P in 128 KiB pieces
//             (with and without checking its digest, as the installer and lmsp run load it)
//   memory    peak of that load, and of lmsp pack writing P, against the size of P
//
// for two packages: 512 MiB in 10,000 files, and 100,000 tiny files (1 to 1,000 bytes), each
// in folders of 100. Output folders are removed between runs, outside the timing.
//
//   bench_package [RUNS] [--cold] [--only big|tiny] [--keep DIR]
//
// RUNS defaults to 5. --cold empties the page cache before every timed command (needs root).
// Needs about 3 GiB below /tmp (or $TMPDIR); everything is removed afterwards, except with
// --keep: the generated files and packages stay in DIR and are used again by the next call.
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
#include <fstream>
#include <string>
#include <vector>

#include "installer/host/xml.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Case {
  const char* name;
  int files;
  size_t minSize, maxSize;
};

const Case kCases[] = {
    {"big", 10000, 1024, (size_t(512) << 20) / 10000 * 2 - 1024},  // mean 512 MiB / 10,000
    {"tiny", 100000, 1, 1000},
};

const char* const kInstallScript =
    "void main() {\n"
    "  int n; int i; string ziel; string datei;\n"
    "  ziel = getProgramFilesDir() + \"/Bench/\";\n"
    "  n = getTokenNumber(\"xml.binfiles.file\");\n"
    "  for (i = 1; i <= n; i++) {\n"
    "    datei = \"xml.binfiles.file[\" + inttostr(i) + \"]\";\n"
    "    installFile(datei + \".bin\", ziel + getStringFromXML(datei + \".id\"));\n"
    "  }\n"
    "  saveUninstallData(ziel + \"uninstall.dat\");\n"
    "}\n";

const char* const kEmptyScript = "void main() { }\n";

struct Run {
  double ms;
  long peakKiB;
};

// Runs argv with standard output to `out` (or /dev/null); exits when it fails.
Run run(const std::vector<std::string>& argv, const char* out = "/dev/null") {
  auto start = Clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    int fd = ::open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "failed: %s\n", argv[0].c_str());
    std::exit(1);
  }
  return {ms, usage.ru_maxrss};
}

void dropCaches() {
  ::sync();
  std::ofstream("/proc/sys/vm/drop_caches") << "3\n";
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The files of a case below `src`, and a manifest naming them for lmsp pack.
void generate(const Case& c, const fs::path& src, const fs::path& manifest) {
  uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return state;
  };
  std::ofstream list(manifest);
  std::string bytes;
  for (int i = 0; i < c.files; ++i) {
    char folder[16], name[32];
    std::snprintf(folder, sizeof folder, "d%04d", i / 100);
    std::snprintf(name, sizeof name, "datei%06d.bin", i);
    if (i % 100 == 0) fs::create_directories(src / folder);
    bytes.resize(c.minSize + next() % (c.maxSize - c.minSize + 1));
    for (size_t k = 0; k < bytes.size(); k += 8) {
      uint64_t v = next();
      std::memcpy(&bytes[k], &v, std::min<size_t>(8, bytes.size() - k));
    }
    std::ofstream(src / folder / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    list << folder << "/" << name << "=" << (src / folder / name).string() << "\n";
  }
}

void report(const char* what, const std::vector<double>& a, const char* peer, const std::vector<double>& b) {
  std::vector<double> ratios;
  for (size_t i = 0; i < a.size(); ++i) ratios.push_back(a[i] / b[i]);
  std::printf("  %-34s %9.1f ms   %-22s %9.1f ms   ratio %.2f\n", what, median(a), peer, median(b), median(ratios));
}

// Child modes for the in-process figures: each prints its milliseconds.
int timeInProcess(const std::string& mode, const char* package) {
  auto start = Clock::now();
  TXML xml;  // outlives the timing, as in the installer
  if (mode == "--load" || mode == "--verify") {
    xml.LoadFromNativeFile(package, package, mode == "--verify" ? TXML::Digest::Verify : TXML::Digest::Ignore);
    if (!xml.Root()) return 1;
  } else {
    int fd = ::open(package, O_RDONLY | O_CLOEXEC);
    std::vector<char> buffer(128 * 1024);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
  }
  std::printf("%.3f\n", std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  return 0;
}

double childFigure(const std::vector<std::string>& argv, const fs::path& out) {
  run(argv, out.c_str());
  std::ifstream in(out);
  double ms = 0;
  in >> ms;
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && (std::string(argv[1]) == "--load" || std::string(argv[1]) == "--verify" ||
                    std::string(argv[1]) == "--read"))
    return timeInProcess(argv[1], argv[2]);
  int runs = 5;
  bool cold = false;
  std::string only, keep;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--cold") cold = true;
    else if (a == "--only" && i + 1 < argc) only = argv[++i];
    else if (a == "--keep" && i + 1 < argc) keep = argv[++i];
    else runs = std::max(1, std::atoi(argv[i]));
  }
  const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
  const std::string lmsp = (bin / "lmsp").string();
  const char* tmp = std::getenv("TMPDIR");
  std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/lms-bench-package-XXXXXX";
  if (keep.empty() && !::mkdtemp(templ.data())) std::perror("mkdtemp"), std::exit(1);
  const fs::path dir = keep.empty() ? fs::path(templ) : fs::path(keep);
  fs::create_directories(dir);
  std::ofstream(dir / "install.c") << kInstallScript;
  std::ofstream(dir / "leer.c") << kEmptyScript;

  for (const Case& c : kCases) {
    if (!only.empty() && only != c.name) continue;
    const fs::path src = dir / (std::string("src-") + c.name), pkg = dir / (std::string(c.name) + ".lmsp");
    const fs::path list = dir / (std::string(c.name) + ".txt");
    if (!fs::exists(list)) generate(c, src, list);
    Run pack = run({lmsp, "pack", "-o", pkg.string(), "--script", (dir / "install.c").string(), "--manifest",
                    list.string()});
    const double pkgMiB = double(fs::file_size(pkg)) / (1 << 20);
    std::printf("%s: %d files, package %.1f MiB, %d runs%s, medians\n", c.name, c.files, pkgMiB, runs,
                cold ? ", cold page cache" : ", warm page cache");

    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<double> install, cp, load, cat, loadIn, readIn, verifyIn;
    long loadPeak = 0;
    for (int r = 0; r < runs; ++r) {
      fs::remove_all(dir / "root");
      fs::remove_all(dir / "cp");
      ::sync();
      if (cold) dropCaches();
      install.push_back(run({lmsp, "run", (dir / "install.c").string(), "--package", pkg.string(), "--root",
                             (dir / "root").string()}).ms);
      if (cold) dropCaches();
      cp.push_back(run({"cp", "-r", src.string(), (dir / "cp").string()}).ms);
      if (cold) dropCaches();
      Run l = run({lmsp, "run", (dir / "leer.c").string(), "--package", pkg.string()});
      load.push_back(l.ms);
      loadPeak = std::max(loadPeak, l.peakKiB);
      if (cold) dropCaches();
      cat.push_back(run({"cat", pkg.string()}).ms);
      if (cold) dropCaches();
      loadIn.push_back(childFigure({self, "--load", pkg.string()}, dir / "ms"));
      if (cold) dropCaches();
      readIn.push_back(childFigure({self, "--read", pkg.string()}, dir / "ms"));
      if (cold) dropCaches();
      verifyIn.push_back(childFigure({self, "--verify", pkg.string()}, dir / "ms"));
    }
    report("install (lmsp run --package --root)", install, "cp -r", cp);
    report("load (lmsp run, empty main)", load, "cat", cat);
    report("load in process", loadIn, "read in process", readIn);
    report("load, digest checked (installer)", verifyIn, "read in process", readIn);
    std::printf("  peak memory: load %.1f MiB = %.2f x package, lmsp pack %.1f MiB = %.2f x package\n",
                loadPeak / 1024.0, loadPeak / 1024.0 / pkgMiB, pack.peakKiB / 1024.0, pack.peakKiB / 1024.0 / pkgMiB);
    fs::remove_all(dir / "root");
    fs::remove_all(dir / "cp");
    if (keep.empty()) {
      fs::remove_all(src);
      fs::remove(pkg);
    }
  }
  if (keep.empty()) fs::remove_all(dir);
  return 0;
}
