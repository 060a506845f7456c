// The compiled help file: the game opens its topics by name inside it, and the help window
// resolves links and the style sheet inside it too.
#include <chm_lib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>

namespace {

class HelpFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    chmFile* chm = chm_open(LMS_HELP_FILE);
    ASSERT_NE(chm, nullptr) << "chmlib cannot open " << LMS_HELP_FILE;
    chm_enumerate(chm, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES,
                  [](chmFile* h, chmUnitInfo* ui, void*) {
                    std::string content(ui->length, '\0');
                    chm_retrieve_object(h, ui, reinterpret_cast<unsigned char*>(content.data()), 0,
                                        LONGINT64(ui->length));
                    (*files)[ui->path] = content;
                    return CHM_ENUMERATOR_CONTINUE;
                  },
                  nullptr);
    chm_close(chm);
  }
  static inline std::map<std::string, std::string>* files = new std::map<std::string, std::string>;

  static bool has(const std::string& path) { return files->count(path) > 0; }
};

TEST_F(HelpFile, HoldsTheTopicsTheProgramsOpen) {
  for (const char* topic : {"hauptue", "editor"}) EXPECT_TRUE(has(std::string("/") + topic + ".html")) << topic;
}

TEST_F(HelpFile, HoldsEveryPageAndStyleSheetOfItsSources) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(LMS_HELP_SOURCES)) {
    std::string ext = entry.path().extension().string();
    if (ext != ".html" && ext != ".css") continue;
    ++count;
    std::string name = "/" + entry.path().filename().string();
    ASSERT_TRUE(has(name)) << name;
    EXPECT_GT(files->at(name).size(), 0u) << name;
  }
  EXPECT_GT(count, 2);
}

// Pages are plain ASCII with entities, so no viewer can get their umlauts wrong; and every link,
// picture and style sheet they name, and every entry of the contents and the index, is inside.
TEST_F(HelpFile, PagesAreAsciiAndEveryReferenceResolvesInside) {
  const std::regex reference(R"re((?:href|src|value)\s*=\s*"([^"]*)")re", std::regex::icase);
  int references = 0;
  for (const auto& [path, content] : *files) {
    bool page = path.ends_with(".html"), sitemap = path.ends_with(".hhc") || path.ends_with(".hhk");
    if (!page && !sitemap) continue;
    SCOPED_TRACE(path);
    for (unsigned char c : content) {
      ASSERT_LT(c, 0x80) << "non-ASCII byte";
    }
    if (page) {
      EXPECT_NE(content.find("<title>"), std::string::npos);
    }
    for (auto m = std::sregex_iterator(content.begin(), content.end(), reference); m != std::sregex_iterator();
         ++m) {
      std::string target = (*m)[1];
      if (sitemap && !target.ends_with(".html")) continue;  // names and styles of the entries
      if (target.rfind("http:", 0) == 0 || target.rfind("https:", 0) == 0 || target.rfind("mailto:", 0) == 0 ||
          target.empty() || target[0] == '#')
        continue;
      target = target.substr(0, target.find('#'));
      ++references;
      EXPECT_TRUE(has("/" + target)) << "missing " << target;
    }
  }
  EXPECT_GT(references, 10);
}

}  // namespace
