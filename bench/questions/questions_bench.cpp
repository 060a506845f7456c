// Loading a full pool and building the scrambler tables, against plain reads of the same files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/files.h"
#include "platform/core/message_box.h"
#include "ratefix/questions/coding.h"
#include "ratefix/questions/question_pool.h"

namespace {

// Times filling a question pool from five generated files and rebuilding the coding tables, with
// plain reads of the same five files as the yardstick. The fixture folder is made once, on first
// use, and both file benchmarks take their paths from its list, so they work on identical data.
struct Files {
  std::filesystem::path folder;
  ratefix::FileList list;
  Files() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "lmsbenchXXXXXX").string();
    folder = ::mkdtemp(tmpl.data());
    ratefix::InitCoding(ratefix::kProgramKey);
    // 5 files of 2,000 questions make the 10,000 that the pool benchmark checks for, so these
    // bounds and that check must change together.
    for (int f = 0; f < 5; ++f) {
      std::vector<ratefix::TQuizFrage> q;
      for (int i = 0; i < 2000; ++i)
        q.push_back({"Frage Nummer " + std::to_string(i) + " der Datei " + std::to_string(f) +
                         ": Wie hei\xDFt die Hauptstadt von irgendwo?",
                     "Die richtige Antwort", "Eine falsche Antwort", "Noch eine falsche Antwort"});
      std::string path = (folder / ("f" + std::to_string(f) + ".lmq")).string();
      ratefix::SaveQuestionFile(path, q, "Bench", false);
      list[f] = {true, path};
    }
  }
  ~Files() { std::filesystem::remove_all(folder); }
};

// The function-local static is built on the first call and destroyed at normal process exit, which
// removes the folder.
Files& files() {
  static Files f;
  return f;
}

// Each benchmark builds the files before its timed loop.
void BM_ReloadPool10000From5Files(benchmark::State& state) {
  const ratefix::FileList& list = files().list;
  ratefix::QuestionPool pool;
  for (auto _ : state) {
    pool.ReloadPool(list);
    benchmark::DoNotOptimize(pool.count());
  }
  // With more than one iteration this also catches a reload that adds to the old questions instead
  // of replacing them.
  if (pool.count() != 10000) state.SkipWithError("pool not full");
}
BENCHMARK(BM_ReloadPool10000From5Files)->Unit(benchmark::kMillisecond);

void BM_PeerReadFiveFiles(benchmark::State& state) {
  const ratefix::FileList& list = files().list;
  for (auto _ : state)
    for (auto& e : list) benchmark::DoNotOptimize(platform::readFile(e.Datei));
}
BENCHMARK(BM_PeerReadFiveFiles)->Unit(benchmark::kMillisecond);

void BM_InitCoding(benchmark::State& state) {
  for (auto _ : state) {
    ratefix::InitCoding(ratefix::kProgramKey);
    benchmark::DoNotOptimize(ratefix::EncodeTable);
  }
}
BENCHMARK(BM_InitCoding)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
