// Checks install scripts of about 1 MB with `lmsp check` and Lua files of the same shape with
// `luac5.4 -p`, both as whole processes, alternately; prints the median wall times, their ratio
// and lmsp's peak memory per script byte above its peak for a tiny script.
//   bench_script_check [rounds] [shape ...]   shapes: globals, long_function, typical
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/script_run/whole_process.h"

namespace {

// Builds pairs of equivalent texts, one install script and one Lua file, and compares how long two
// command-line checkers take over them. Each shape grows until its script side reaches kBytes, and
// the Lua side gets the same number of constructs rather than the same number of bytes. main first
// measures a tiny script for the memory floor, then writes each wanted pair to a temporary folder,
// runs both commands in turn, prints one table row and deletes the pair.
constexpr size_t kBytes = 1 << 20;

struct Shape {
  std::string name;
  std::string script, lua;
};

// 100,000 or so global declarations.
Shape globals() {
  Shape s{"globals", {}, {}};
  // Only the script's size ends the loop. The Lua text comes out shorter, since "int g0;" and its
  // newline take 8 bytes and "g0 = 0" with its newline takes 7.
  for (int i = 0; s.script.size() < kBytes; ++i) {
    s.script += "int g" + std::to_string(i) + ";\n";
    s.lua += "g" + std::to_string(i) + " = 0\n";
  }
  s.script += "void main() { }\n";
  return s;
}

// One function of some 40,000 statements.
Shape longFunction() {
  Shape s{"long_function", "void main() {\n  int total, i;\n", "function main()\n  local total, i = 0, 0\n"};
  // A script statement is 25 bytes with its newline, so 1,048,576 bytes take about 41,900 of them.
  while (s.script.size() < kBytes) {
    s.script += "  total = total + i * 3;\n";
    s.lua += "  total = total + i * 3\n";
  }
  s.script += "}\n";
  s.lua += "end\n";
  return s;
}

// Functions as install scripts have them (fewer than 500, some 2.8 KB each): declarations, calls,
// loops, conditions, texts.
Shape typical() {
  Shape s{"typical", "string g_names[], g_target;\nint g_count;\n", "g_names, g_target, g_count = {}, '', 0\n"};
  for (int f = 0; s.script.size() < kBytes; ++f) {
    const std::string n = std::to_string(f);
    s.script += "bool step" + n + "(int a, string b) {\n  int i, j;\n  string s;\n";
    s.lua += "function step" + n + "(a, b)\n  local i, j = 0, 0\n  local s\n";
    for (int round = 0; round < 7; ++round) {
      // Function and round number together keep each label distinct, for example Label3_0 and
      // Label3_1 in step3.
      const std::string label = "Label" + n + "_" + std::to_string(round);
      s.script +=
          "  s = \"Schritt \" + inttostr(a) + #13 + b;  // Fortschritt\n"
          "  for (i = 0; i < 10; i++) {\n"
          "    if ((i % 2) == 0 && a > $10) g_count += i * (a - 1);\n"
          "    else { j = j + 1; g_names[i] = s + \"-\" + inttostr(j); }\n"
          "  }\n"
          "  while (j > 0) j--;\n"
          "  do { j = j + 2; } while (!(j >= 6))\n"
          "  createLabel(\"" + label + "\", \"Form1\", s, 10, 20 + a, 200, 17);\n"
          "  if (askYesNo(\"Weiter?\", g_target) == TRUE) return TRUE;\n";
      // Mirrors the script block statement by statement, so a change there needs its match here.
      // The bound i < 10 becomes the inclusive 9, $10 becomes 0x10, #13 becomes "\r", and do ...
      // while (!(j >= 6)) becomes repeat ... until j >= 6.
      s.lua +=
          "  s = \"Schritt \" .. tostring(a) .. \"\\r\" .. b  -- Fortschritt\n"
          "  for i = 0, 9 do\n"
          "    if (i % 2) == 0 and a > 0x10 then g_count = g_count + i * (a - 1)\n"
          "    else j = j + 1; g_names[i] = s .. \"-\" .. tostring(j) end\n"
          "  end\n"
          "  while j > 0 do j = j - 1 end\n"
          "  repeat j = j + 2 until j >= 6\n"
          "  createLabel(\"" + label + "\", \"Form1\", s, 10, 20 + a, 200, 17)\n"
          "  if askYesNo(\"Weiter?\", g_target) == true then return true end\n";
    }
    s.script += "  return FALSE;\n}\n";
    s.lua += "  return false\nend\n";
  }
  // step0 is there to be called because the loop above runs at least once.
  s.script += "void main() { step0(1, \"x\"); }\n";
  return s;
}

void write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
  // atoi gives 0 for text that is not a number, so a shape name in first place counts as the
  // rounds and falls back to 7. Shapes are read from the second argument on.
  if (rounds < 1) rounds = 7;
  std::vector<std::string> wanted;
  for (int i = 2; i < argc; ++i) wanted.push_back(argv[i]);
  char dirTemplate[] = "/tmp/bench_script_check.XXXXXX";
  const char* dirName = mkdtemp(dirTemplate);
  if (!dirName) return 2;
  const std::string dir = dirName;

  write(dir + "/tiny.lms", "void main() { }\n");
  std::vector<double> floor;
  // The peak for a nearly empty script stands for what the process needs anyway; it is subtracted
  // below so that B/byte shows only what grows with the script.
  for (int r = 0; r < rounds; ++r) floor.push_back(bench::runCommand({BENCH_LMSP, "check", dir + "/tiny.lms"}).peakMiB);
  const double floorMiB = bench::median(floor);

  std::printf("%-14s %8s %10s %10s %7s %9s %9s\n", "shape", "MB", "lmsp s", "luac s", "ratio", "peak MiB", "B/byte");
  // All three shapes are generated before the first one is measured, even when only some are
  // wanted. A name that matches no shape selects nothing, leaving just the header line.
  for (const Shape& s : {globals(), longFunction(), typical()}) {
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), s.name) == wanted.end()) continue;
    const std::string lms = dir + "/" + s.name + ".lms", lua = dir + "/" + s.name + ".lua";
    write(lms, s.script);
    write(lua, s.lua);
    std::vector<double> ours, theirs, peak;
    for (int r = 0; r < rounds; ++r) {
      // Both commands run within each round, so a slow drift in machine load touches both sides
      // alike.
      const bench::Run a = bench::runCommand({BENCH_LMSP, "check", lms}, true);
      const bench::Run b = bench::runCommand({"luac5.4", "-p", lua});
      ours.push_back(a.seconds);
      theirs.push_back(b.seconds);
      peak.push_back(a.peakMiB);
    }
    const double a = bench::median(ours), b = bench::median(theirs), p = bench::median(peak);
    // MB here means 1,000,000 bytes, while the peak is in MiB. A peak of 55 MiB over a floor of 5
    // MiB for a 1,000,000-byte script gives 50 * 1048576 / 1000000 = 52.4 bytes per byte.
    std::printf("%-14s %8.2f %10.4f %10.4f %7.2f %9.1f %9.1f\n", s.name.c_str(), double(s.script.size()) / 1e6, a, b,
                a / b, p, (p - floorMiB) * 1048576.0 / double(s.script.size()));
    std::remove(lms.c_str());
    std::remove(lua.c_str());
  }
  std::remove((dir + "/tiny.lms").c_str());
  // rmdir removes only an empty folder, so each file written above has to be deleted first.
  rmdir(dir.c_str());
  return 0;
}
