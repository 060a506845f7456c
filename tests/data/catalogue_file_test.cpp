// The product catalogue beside the game: a complete PDF with the catalogue's title.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/file_bytes.h"

TEST(CatalogueFile, IsACompletePdfWithItsTitle) {
  ASSERT_TRUE(std::filesystem::is_regular_file(LMS_CATALOGUE_FILE)) << LMS_CATALOGUE_FILE;
  const std::string pdf = testing_support::fileBytes(LMS_CATALOGUE_FILE);
  ASSERT_GT(pdf.size(), 1000u);
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdf.find("%%EOF", pdf.size() - 32), std::string::npos) << "truncated";
  EXPECT_NE(pdf.find("/Type /Page"), std::string::npos);
  // The title is stored as UTF-16 with a byte-order mark; its ASCII part is enough to find it.
  std::string utf16;
  for (char c : std::string("Produktkatalog")) utf16 += std::string{'\0', c};
  EXPECT_NE(pdf.find(utf16), std::string::npos);
}
