/*
 * Checks packages from two sides: their bytes against pieces put together by hand in the fixture,
 * and their content by loading the file through TXML. writeSetupPackageFile takes its embedded
 * files from disk and ends the package with a digest, so its output is compared with packageBytes
 * passed through withDigest.
 */
#include "installer/host/package_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "installer/host/xml.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "tests/installer/host/package_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

using namespace package_fixtures;
namespace fs = std::filesystem;

TEST(PackageFormat, WriterProducesTheDocumentedBytesWithZeroReservedFields) {
  std::string bin;
  // Every byte value occurs once, so a zero byte or a line end changed on the way would show.
  for (int b = 0; b < 256; ++b) bin += char(b);
  EXPECT_EQ(packageBytes(setupPackage(kScript, {{"ratefix", bin}})), examplePackage(kScript, "ratefix", bin));
}

TEST(PackageFormat, WrittenFileReadsBackByteForByte) {
  const testing_support::TempFolder folder;
  const fs::path& dir = folder.path();
  std::string big(300000, '\0');
  // The term i / 251 shifts the pattern, so neighbouring blocks of 256 bytes differ: byte 0 is 0,
  // byte 256 is 1793 mod 256 = 1.
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7 + i / 251);
  writePackageFile(dir / "setup.lmsp", setupPackage(kScript, {{"a", big}, {"leer", ""}, {"\xC4", "x"}}));
  TXML xml;
  xml.LoadFromFile(platform::systemPath(dir / "setup.lmsp"));
  EXPECT_EQ(xml.GetText(xml.Root(), "xml.program.text"), kScript);
  EXPECT_EQ(xml.GetStream(xml.Root(), "xml.binfiles.file[1].bin"), big);
  EXPECT_EQ(xml.GetStream(xml.Root(), "xml.binfiles.file[2].bin"), "");
  EXPECT_EQ(xml.GetText(xml.Root(), "xml.binfiles.file[3].id"), "\xC4");
}

TEST(PackageDigest, SetupLayoutReadFromDiskIsTheLayoutBuiltInMemory) {
  const testing_support::TempFolder folder;
  const fs::path& dir = folder.path();
  std::string big(70000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 13);
  testing_support::putFile(dir / "a", big);
  testing_support::putFile(dir / "leer", "");
  auto written = [&](const std::vector<PackagedSource>& files) {
    writeSetupPackageFile(dir / "p.lmsp", kScript, files);
    return testing_support::fileBytes(dir / "p.lmsp");
  };
  EXPECT_EQ(written({{"a", dir / "a"}, {"\xC4", dir / "leer"}}),
            withDigest(packageBytes(setupPackage(kScript, {{"a", big}, {"\xC4", ""}}))));
  EXPECT_EQ(written({}), withDigest(packageBytes(setupPackage(kScript, {}))));
  EXPECT_THROW(writeSetupPackageFile(dir / "p.lmsp", kScript, {{"x", dir / "fehlt"}}), platform::AppError);
  EXPECT_EQ(written({}), withDigest(packageBytes(setupPackage(kScript, {}))));  // the failure left it as it was
  // The three are a, leer and p.lmsp.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);  // no temporary file left
}
