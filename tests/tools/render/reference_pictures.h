#pragma once
// What each render tool's test checks, per page: every compared picture pixel for pixel as the
// reference of the same name. A differing picture of the run is left beside the build, to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "tools/render/picture_set.h"

namespace render {
void PrintTo(const RenderPage& page, std::ostream* os);
}  // namespace render

namespace testing_support {

class ReferencePictures : public ::testing::TestWithParam<render::RenderPage> {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;

  // `tool` is the program that writes the references anew.
  void expectTheReferences(const std::filesystem::path& references, const std::filesystem::path& differences,
                           const char* tool);
};

// The page's name as the name of its test.
std::string pageName(const ::testing::TestParamInfo<render::RenderPage>& info);

}  // namespace testing_support
