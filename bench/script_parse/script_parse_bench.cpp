// Scan and parse time of generated install scripts; the complexity fit should come out as O(N).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "installer/script/c_parser.h"
#include "installer/script/c_scanner.h"
#include "platform/core/message_box.h"

namespace {

// A script of about `bytes` bytes in the style of real install scripts: functions with
// declarations, calls, loops, conditions and string building.
std::vector<std::string> typicalScript(size_t bytes) {
  std::vector<std::string> lines;
  size_t size = 0;
  auto add = [&](std::string line) {
    // Two bytes are added per line, as for a line end, so the total tracks the whole script and
    // not just the visible text.
    size += line.size() + 2;
    lines.push_back(std::move(line));
  };
  add("string g_names[], g_target;");
  add("int g_count;");
  // The size is tested only between functions, so the result ends on a complete one and overshoots
  // by less than one function plus the closing main.
  for (int f = 0; size < bytes; ++f) {
    const std::string n = std::to_string(f);
    add("bool step" + n + "(int a, string b) {");
    add("  int i, j;");
    add("  string s;");
    add("  s = \"Schritt \" + inttostr(a) + #13 + b;  // Fortschritt");
    add("  for (i = 0; i < 10; i++) {");
    add("    if ((i % 2) == 0 && a > $10) g_count += i * (a - 1);");
    add("    else { j = j + 1; g_names[i] = s + \"-\" + inttostr(j); }");
    add("  }");
    add("  while (j > 0) j--;");
    add("  do { j = j + 2; } while (!(j >= 6))");
    add("  createLabel(\"Label" + n + "\", \"Form1\", s, 10, 20 + a, 200, 17);");
    add("  if (askYesNo(\"Weiter?\", g_target) == TRUE) return TRUE;");
    add("  return FALSE;");
    add("}");
  }
  // The two global lines count as 43 bytes, so step0 exists only when more than 43 bytes are asked
  // for; the sizes used below are far larger.
  add("void main() { step0(1, \"x\"); }");
  return lines;
}

// Many statements nested close to the depth limit: brackets and blocks, no exponential retry.
std::vector<std::string> nestedScript(size_t bytes) {
  std::vector<std::string> lines{"void main() {"};
  size_t size = 0;
  const std::string deep = "x = " + std::string(150, '(') + "a + 1" + std::string(150, ')') + ";";
  const std::string blocks = [] {
    std::string s;
    for (int i = 0; i < 60; ++i) s += "if (a) { ";
    s += "y = 1;";
    for (int i = 0; i < 60; ++i) s += " }";
    return s;
  }();
  for (size_t i = 0; size < bytes; ++i) {
    // Even lines are blocks and odd lines are brackets. A pair counts as 668 + 312 = 980 bytes, so
    // 128 KiB takes 134 pairs.
    const std::string& line = i % 2 ? deep : blocks;
    lines.push_back(line);
    size += line.size() + 2;
  }
  lines.push_back("}");
  return lines;
}

// A well-formed script followed by one function whose error sits behind nested "!" operands,
// the case where a failing operand is met again by every enclosing "!".
std::vector<std::string> failingScript(size_t bytes) {
  std::vector<std::string> lines = typicalScript(bytes);
  std::string last = "void z() { x = 1";
  // None of the 90 calls is closed, so the stray "+ ;" added below lies inside all of them.
  for (int i = 0; i < 90; ++i) last += " + f(! a <= b";
  // The failing tail stays near 1.2 KB whatever size is asked for, so growth in time comes from
  // the well-formed part in front of it.
  lines.push_back(last + " + ; }");
  return lines;
}

// Releases the previous iteration's tokens and tree outside the timing.
void releaseOutsideTiming(benchmark::State& state) {
  // The scanner and parser keep their last result between calls, which is why FirstToken() needs
  // no argument. Without this step, freeing the old result would be charged to the next iteration.
  state.PauseTiming();
  script::ScanScriptText("");
  script::ParseScript(nullptr);
  state.ResumeTiming();
}

void quietBoxes() {
  // Message boxes raised during a benchmark are answered at once, so nothing waits for a user. The
  // handler stays set for the rest of the process.
  platform::setMessageBoxHandler(
      [](const platform::MessageBoxRequest&) { return platform::MsgResult::Ok; });
}

void BM_Scan(benchmark::State& state) {
  const auto lines = typicalScript(size_t(state.range(0)));
  for (auto _ : state) {
    releaseOutsideTiming(state);
    script::ScanScript(lines);
  }
  // Throughput is based on the requested size; the generated text is slightly longer.
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}

void BM_Parse(benchmark::State& state) {
  quietBoxes();
  // Scanned once, because only parsing is timed here. Each iteration parses the same tokens again,
  // so the loop must drop the tree alone and must not call releaseOutsideTiming, which scans an
  // empty text and so replaces them.
  script::ScanScript(typicalScript(size_t(state.range(0))));
  for (auto _ : state) {
    state.PauseTiming();
    script::ParseScript(nullptr);  // the previous tree goes outside the timing
    state.ResumeTiming();
    if (!script::ParseScript(script::FirstToken())) state.SkipWithError("parse failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}

void BM_ScanAndParse(benchmark::State& state) {
  quietBoxes();
  const auto lines = typicalScript(size_t(state.range(0)));
  for (auto _ : state) {
    releaseOutsideTiming(state);
    script::ScanScript(lines);
    if (!script::ParseScript(script::FirstToken())) state.SkipWithError("parse failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}

void BM_ScanAndParseNested(benchmark::State& state) {
  quietBoxes();
  const auto lines = nestedScript(size_t(state.range(0)));
  for (auto _ : state) {
    releaseOutsideTiming(state);
    script::ScanScript(lines);
    if (!script::ParseScript(script::FirstToken())) state.SkipWithError("parse failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}

void BM_ScanAndParseFailing(benchmark::State& state) {
  quietBoxes();
  const auto lines = failingScript(size_t(state.range(0)));
  for (auto _ : state) {
    releaseOutsideTiming(state);
    script::ScanScript(lines);
    // The check is the reverse of the other benchmarks: a successful parse means the script no
    // longer reaches the failing case, and its time would say nothing.
    if (script::ParseScript(script::FirstToken())) state.SkipWithError("parse succeeded");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}

// Doubling from 128 KiB to 8 MiB gives seven sizes for the complexity fit.
constexpr int64_t kMin = 128 << 10;
constexpr int64_t kMax = 8 << 20;

// Complexity() without an argument lets the library choose the best-fitting curve, so a result
// other than O(N) can show up instead of being forced into a linear fit.
BENCHMARK(BM_Scan)->RangeMultiplier(2)->Range(kMin, kMax)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Parse)->RangeMultiplier(2)->Range(kMin, kMax)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ScanAndParse)->RangeMultiplier(2)->Range(kMin, kMax)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ScanAndParseFailing)->RangeMultiplier(2)->Range(kMin, kMax)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ScanAndParseNested)->RangeMultiplier(2)->Range(kMin, kMax)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
