// No application object in this program: the scale must be set up before one exists.
#include "platform/qt/display_scale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "tests/support/scoped_env.h"

namespace platform {
namespace {

using Args = std::vector<std::string>;

// The option is removed from the vector in place, hence the copy per case. When it is repeated the
// last value wins: 2 and then 1 gives 1, and only the program name stays.
TEST(ScaleOption, IsTakenOutOfTheArguments) {
  struct Case {
    Args args;
    std::optional<int> scale;
    Args rest;
  } cases[] = {
      {{"ratefix"}, std::nullopt, {"ratefix"}},
      {{"ratefix", "--scale", "2"}, 2, {"ratefix"}},
      {{"ratefix", "--scale=1", "-platform", "xcb"}, 1, {"ratefix", "-platform", "xcb"}},
      {{"ratefix", "--scale", "2", "--scale", "1"}, 1, {"ratefix"}},
      {{"--scale", "2"}, std::nullopt, {"--scale", "2"}},  // the program's own name is no option
  };
  for (Case& c : cases) {
    Args args = c.args;
    EXPECT_EQ(takeScaleOption(args), c.scale) << c.args.size();
    EXPECT_EQ(args, c.rest);
  }
}

TEST(ScaleOption, RefusesWhatItCannotDraw) {
  for (Args args : {Args{"ratefix", "--scale"}, Args{"ratefix", "--scale", "3"}, Args{"ratefix", "--scale=0"},
                    Args{"ratefix", "--scale", "1.5"}, Args{"ratefix", "--scale="}}) {
    // Covers a missing value, an empty one, numbers outside the accepted range and a fraction.
    EXPECT_THROW(takeScaleOption(args), std::invalid_argument) << args.back();
  }
}

// Copies the text, since a later change to the environment may invalidate getenv's pointer; an
// unset variable stays distinct from an empty one.
std::optional<std::string> scaleVariable() {
  const char* v = std::getenv("QT_SCALE_FACTOR");
  return v ? std::optional<std::string>(v) : std::nullopt;
}

TEST(DisplayScaleSetup, SetsTheFactorOnlyUntilTheApplicationHasReadIt) {
  struct Case {
    std::optional<std::string> before;
    int scale;
    std::optional<double> during;
  } cases[] = {
      {std::nullopt, 1, std::nullopt},
      {std::nullopt, 2, 2.0},
      {"1.5", 2, 3.0},  // the user's own factor for Qt programs is kept and doubled
      {"1.25", 1, 1.25},
      {"kaputt", 2, 2.0},
  };
  for (const Case& c : cases) {
    testing_support::ScopedEnv before("QT_SCALE_FACTOR", c.before);
    {
      DisplayScaleSetup setup(c.scale);
      const std::optional<std::string> during = scaleVariable();
      // Stops here on a mismatch, so the dereference of the expected factor below is never reached
      // with an empty optional.
      ASSERT_EQ(during.has_value(), c.during.has_value());
      if (during) {
        // Compared as numbers, so the spelling of the factor does not matter: 1.5 doubled must
        // read as 3.
        EXPECT_DOUBLE_EQ(std::strtod(during->c_str(), nullptr), *c.during);
      }
      // Restores while the setup object still lives; the check after the block shows that its
      // destructor leaves the value alone. Even \"kaputt\", which counts as no factor, must come
      // back unchanged.
      setup.restoreEnvironment();
      EXPECT_EQ(scaleVariable(), c.before);
    }
    EXPECT_EQ(scaleVariable(), c.before);
  }
}

}  // namespace
}  // namespace platform
