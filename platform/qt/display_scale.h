#pragma once
// Drawing the whole program larger. The pictures of the windows are drawn pixel by pixel at
// their own size; Qt doubles them without smoothing where a window's device pixel ratio is 2,
// while its own widgets (menus, edit fields, message boxes) draw natively at that ratio. The
// factor must be fixed before the application object exists.
#include <optional>
#include <string>
#include <vector>

namespace platform {

inline constexpr int kMaxDisplayScale = 2;

// Takes "--scale N" or "--scale=N" (N from 1 to kMaxDisplayScale) out of `args` and returns N;
// nothing when the option is absent. A missing or bad N throws std::invalid_argument with a
// message for the user.
std::optional<int> takeScaleOption(std::vector<std::string>& args);

// Lives from before the application object is made until just after. Screens scaled by a
// fraction draw at the nearest whole factor, so pixels double cleanly; `scale` multiplies what
// the screen asks for. The environment is restored once the application has read it, so that
// programs started from here do not inherit the factor.
class DisplayScaleSetup {
 public:
  explicit DisplayScaleSetup(int scale);
  ~DisplayScaleSetup();
  DisplayScaleSetup(const DisplayScaleSetup&) = delete;
  DisplayScaleSetup& operator=(const DisplayScaleSetup&) = delete;

  void restoreEnvironment();

 private:
  std::optional<std::string> previous_;
  bool changed_ = false;
};

// Replaces the running process with a fresh start of the same program and `args` (args[0]
// included). Returns only when that fails.
void restartProgram(const std::vector<std::string>& args);

}  // namespace platform
