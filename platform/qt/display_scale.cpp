/*
 * Takes --scale out of the argument list and hands the factor to Qt through an environment
 * variable. Qt reads it when the application object is made, so a DisplayScaleSetup must be
 * constructed before that; restoreEnvironment(), run by the destructor at the latest, puts the old
 * value back.
 */
#include "platform/qt/display_scale.h"

#include <QGuiApplication>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace platform {
namespace {

constexpr const char* kScaleVariable = "QT_SCALE_FACTOR";

int parseScale(const std::string& text) {
  if (text.size() == 1 && text[0] >= '1' && text[0] < char('1' + kMaxDisplayScale)) return text[0] - '0';
  throw std::invalid_argument("--scale erwartet 1 oder " + std::to_string(kMaxDisplayScale) + ", nicht \"" +
                              text + "\"");
}

}  // namespace

// Starts after the program name in args[0]. Erasing moves the next argument to index i, so i
// advances only past arguments that stay; of several --scale options the last wins.
std::optional<int> takeScaleOption(std::vector<std::string>& args) {
  std::optional<int> scale;
  for (size_t i = 1; i < args.size();) {
    const std::string& a = args[i];
    if (a == "--scale") {
      if (i + 1 >= args.size()) throw std::invalid_argument("--scale erwartet 1 oder 2");
      scale = parseScale(args[i + 1]);
      args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
    } else if (a.rfind("--scale=", 0) == 0) {
      scale = parseScale(a.substr(8));
      args.erase(args.begin() + long(i));
    } else {
      ++i;
    }
  }
  return scale;
}

DisplayScaleSetup::DisplayScaleSetup(int scale) {
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  if (const char* v = std::getenv(kScaleVariable)) previous_ = v;
  if (scale <= 1) return;
  // A factor the user set for all Qt programs is kept, and multiplied.
  double factor = scale;
  if (previous_) {
    char* end = nullptr;
    // A value that isn't a positive number is ignored; 1.5 with scale 2 gives 3.
    const double given = std::strtod(previous_->c_str(), &end);
    if (end != previous_->c_str() && given > 0) factor *= given;
  }
  ::setenv(kScaleVariable, std::to_string(factor).c_str(), 1);
  changed_ = true;
}

DisplayScaleSetup::~DisplayScaleSetup() { restoreEnvironment(); }

void DisplayScaleSetup::restoreEnvironment() {
  if (!changed_) return;
  // Cleared first, so a later call, such as the destructor's, does nothing.
  changed_ = false;
  if (previous_)
    ::setenv(kScaleVariable, previous_->c_str(), 1);
  else
    ::unsetenv(kScaleVariable);
}

// Returns only if execv fails, since success replaces the running program.
void restartProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv("/proc/self/exe", argv.data());
}

}  // namespace platform
