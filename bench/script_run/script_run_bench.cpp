// Runs three programs in the script language and in Lua 5.4 (the lua5.4 program) alternately and
// prints the median wall time of each and the ratio. Usage: bench_script_run [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "installer/script/c_interpreter.h"
#include "installer/script/c_parser.h"
#include "installer/script/c_scanner.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string readAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Parsing is part of the time, as for Lua, which compiles its source in the measured run too.
double runScript(const std::string& text, int32_t& result) {
  auto t0 = Clock::now();
  script::ScanScript(script::SplitScriptLines(text));
  if (!script::ParseScript(script::FirstToken())) std::exit(1);
  script::TCInterpreterEx interp;
  interp.Prepare(script::ProgramRoot());
  auto v = interp.CallFunction(interp.FindFunction("main"));
  result = v ? v->IntAt(0) : 0;
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

double runLua(const std::string& path) {
  std::string cmd = "lua5.4 -e 'io.write(tostring(dofile(\"" + path + "\")))' > /dev/null";
  auto t0 = Clock::now();
  if (std::system(cmd.c_str()) != 0) std::exit(1);
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
  const char* names[] = {"int_loop", "strings", "fib"};
  std::printf("%-10s %12s %12s %8s %12s\n", "program", "script s", "lua5.4 s", "ratio", "result");
  for (const char* name : names) {
    std::string base = std::string(BENCH_PROGRAM_DIR) + "/" + name;
    std::string text = readAll(base + ".lms");
    std::vector<double> ours, lua;
    int32_t result = 0;
    for (int r = 0; r < rounds; ++r) {
      ours.push_back(runScript(text, result));
      lua.push_back(runLua(base + ".lua"));
    }
    double a = median(ours), b = median(lua);
    std::printf("%-10s %12.4f %12.4f %8.2f %12d\n", name, a, b, a / b, result);
  }
  return 0;
}
