// Runs each program of programs/ in the script language and in Lua 5.4 (lua5.4), both as whole
// processes started the same way, alternately, checks that both print the same result and prints
// the median wall time of each side and their ratio.
//   bench_script_run [rounds] [program ...]   compare (default 7 rounds, every program)
//   bench_script_run run FILE                 run FILE's main and print its INT result
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/script_run/whole_process.h"
#include "installer/host/builtin_table.h"
#include "installer/script/c_interpreter.h"
#include "installer/script/c_parser.h"
#include "installer/script/c_scanner.h"

namespace {

std::string readAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The side measured: scan, parse, prepare with the installer's built-ins and run main, as
// lua5.4 compiles and runs its file.
int runOne(const std::string& path) {
  script::ScanScriptText(readAll(path));
  if (!script::ParseScript(script::FirstToken())) return 1;
  script::TCInterpreterEx interp;
  interp.OnInitialize = [](script::TCInterpreterEx& i) { installer::registerBuiltins(i); };
  TXML package;
  UninstallRecord uninstall;
  installer::BuiltinHost host(package, uninstall);
  interp.OnExecuteCustomFunction = [&](script::TCInterpreterEx& i, const std::string& name,
                                       script::TScriptVar* args) -> std::unique_ptr<script::TScriptVar> {
    const installer::BuiltinDef* def = installer::findBuiltin(name);
    if (!def || def->kind != installer::BuiltinKind::Pure) return nullptr;
    return installer::runBuiltin(*def, i, args, host);
  };
  interp.Prepare(script::ProgramRoot());
  if (!interp.PreCheck()) return 1;
  auto v = interp.CallFunction(interp.FindFunction("main"));
  std::printf("%d\n", v ? v->IntAt(0) : 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "run") return runOne(argv[2]);
  int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
  if (rounds < 1) rounds = 7;
  std::vector<std::string> names;
  for (int i = 2; i < argc; ++i) names.push_back(argv[i]);
  if (names.empty()) names = {"fib", "int_loop", "arrays", "calls", "strings", "replace", "inttostr"};
  std::printf("%-10s %10s %10s %7s  %s\n", "program", "script s", "lua5.4 s", "ratio", "result");
  for (const std::string& name : names) {
    const std::string base = std::string(BENCH_PROGRAM_DIR) + "/" + name;
    std::vector<double> ours, lua;
    std::string ourOut, luaOut;
    for (int r = 0; r < rounds; ++r) {
      const bench::Run a = bench::runCommand({"/proc/self/exe", "run", base + ".lms"});
      const bench::Run b = bench::runCommand({"lua5.4", base + ".lua"});
      ours.push_back(a.seconds);
      lua.push_back(b.seconds);
      ourOut = a.output;
      luaOut = b.output;
      if (ourOut != luaOut) {
        std::fprintf(stderr, "%s: results differ: %s vs %s", name.c_str(), ourOut.c_str(), luaOut.c_str());
        return 1;
      }
    }
    if (!ourOut.empty() && ourOut.back() == '\n') ourOut.pop_back();
    double a = bench::median(ours), b = bench::median(lua);
    std::printf("%-10s %10.4f %10.4f %7.2f  %s\n", name.c_str(), a, b, a / b, ourOut.c_str());
  }
  return 0;
}
