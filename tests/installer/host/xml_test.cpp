/*
 * Exercises TXML, the reader of the binary package format, from raw bytes to answered path
 * queries. The fixtures turn a tree of PackageNode, or records and blocks strung together by hand,
 * into bytes; loading builds linked TXMLNode objects from them, and GetText, GetStream, GetBitmap
 * and CountNodes walk those from a given start node. Loading is all or nothing: damaged input
 * raises AppError and leaves an already loaded tree in place. Values of a package loaded from a
 * file are fetched on request, so a query can still fail after a successful load.
 */
#include "installer/host/xml.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "installer/host/package_writer.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "tests/installer/host/package_fixture.h"
#include "tests/support/temp_folder.h"

using namespace package_fixtures;
namespace fs = std::filesystem;

namespace {

// binfiles holds "file" elements between elements of other names.
PackageNode queryTree() {
  // The three "file" elements are children 2, 4 and 5 of binfiles, so an index that counted all
  // children instead of those with the same name would pick the wrong one.
  return rootOf(elem(
      "xml", {},
      {elem("program", {attr("text", kScript), attr("\xE4nderung", "umlaut")}),
       elem("binfiles", {},
            {elem("other", {attr("id", "o")}), elem("file", {attr("id", "a"), attr("bin", "A")}),
             elem("misc"), elem("file", {attr("id", "b"), attr("bin", "B")}),
             elem("file", {attr("id", "c"), attr("bin", "C")})})}));
}

// Paths given to text and count start at the root node, which has no name; their first component
// therefore names a child of the root, normally "xml".
struct Doc {
  TXML xml;
  explicit Doc(const PackageNode& root) { xml.LoadFromBytes(packageBytes(root), "test.lmsp"); }
  explicit Doc(const std::string& bytes) { xml.LoadFromBytes(bytes, "test.lmsp"); }
  std::string text(const std::string& path) const { return xml.GetText(xml.Root(), path); }
  int count(const std::string& path) const { return xml.CountNodes(xml.Root(), path); }
};

// Returns the error text, or "" when the load succeeds. Each call uses a fresh TXML, so after a
// failure there is no earlier tree to keep and Root() must be null. Other exception types are not
// caught and fail the test.
std::string loadError(const std::string& bytes, TXML::Digest digest = TXML::Digest::Ignore) {
  TXML xml;
  try {
    xml.LoadFromBytes(bytes, "setup.lmsp", digest);
  } catch (const platform::AppError& e) {
    EXPECT_EQ(xml.Root(), nullptr);
    return e.what();
  }
  return "";
}

}  // namespace

TEST(PackageFormat, ReaderFollowsTheDocumentedFileOrder) {
  // Reserved bytes full of junk and flags other than 1 must not matter.
  Doc d(examplePackage(kScript, "ratefix", std::string("\0\x01\xFF", 3), 0x5A, 0x7F));
  EXPECT_EQ(d.text("xml.program.text"), kScript);
  EXPECT_EQ(d.text("xml.binfiles.file[1].id"), "ratefix");
  // The explicit length matters: built from the bare literal, the string would end at its leading
  // zero byte and be empty.
  EXPECT_EQ(d.text("xml.binfiles.file[1].bin"), std::string("\0\x01\xFF", 3));
  EXPECT_EQ(d.count("xml.binfiles.file"), 1);

  const TXMLNode* root = d.xml.Root();
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(root->HasName);
  EXPECT_EQ(root->Parent, nullptr);
  const TXMLNode* xml = root->FirstChild;
  const TXMLNode* program = xml->FirstChild;
  const TXMLNode* binfiles = program->NextSibling;
  const TXMLNode* file = binfiles->FirstChild;
  EXPECT_EQ(TXML::NameText(binfiles), "binfiles");
  EXPECT_EQ(xml->Parent, root);
  EXPECT_EQ(binfiles->Parent, xml);  // a successor has its predecessor's parent
  EXPECT_EQ(program->FirstAttribute->Parent, program);
  EXPECT_EQ(file->FirstAttribute->NextSibling->Parent, file);
  EXPECT_EQ(TXML::NameText(file->FirstAttribute->NextSibling), "bin");
  EXPECT_EQ(file->FirstAttribute->NextSibling->NextSibling, nullptr);
}

// A node with attributes, children and a successor, whose first attribute has a child and a
// successor of its own: the attribute subtree is complete before the children start.
TEST(PackageFormat, AttributeSubtreeComesBeforeChildrenAndChildrenBeforeSuccessor) {
  // Each record announces by flags what follows it: name block, value block, attributes, children,
  // then the successor. Here "a" holds the child "inner", so inner and its attribute "deep" come
  // before a's successor "b", and both attributes of xml are finished before the first "kid".
  // Reading in another order would take one node's record for another's.
  std::string bytes =
      record({.children = true}) +
      record({.name = true, .attributes = true, .children = true}) + block("xml") +
      record({.name = true, .value = true, .children = true, .next = true}) + block("a") + block("1") +
      record({.name = true, .attributes = true}) + block("inner") +
      record({.name = true, .value = true}) + block("deep") + block("D") +
      record({.name = true, .value = true}) + block("b") + block("2") +
      record({.name = true, .attributes = true, .next = true}) + block("kid") +
      record({.name = true, .value = true}) + block("k") + block("K") +
      record({.name = true, .attributes = true}) + block("kid") +
      record({.name = true, .value = true}) + block("k") + block("L");
  Doc d(bytes);
  EXPECT_EQ(d.text("xml.a"), "1");
  EXPECT_EQ(d.text("xml.b"), "2");
  EXPECT_EQ(d.text("xml.kid.k"), "K");
  EXPECT_EQ(d.text("xml.kid[2].k"), "L");
  EXPECT_EQ(d.count("xml.kid"), 2);
  const TXMLNode* xml = d.xml.Root()->FirstChild;
  const TXMLNode* a = xml->FirstAttribute;
  // An attribute node can be the start of a query as well: "inner" is looked up among the children
  // of a, "deep" among the attributes of inner.
  EXPECT_EQ(d.xml.GetText(a, "inner.deep"), "D");
  ASSERT_TRUE(a && a->FirstChild && a->NextSibling && xml->FirstChild);
  EXPECT_EQ(a->FirstChild->Parent, a);
  EXPECT_EQ(a->NextSibling->Parent, xml);
  EXPECT_EQ(xml->FirstChild->NextSibling->Parent, xml);
}

// The last component names an attribute, those before it lead through child elements. A component
// is cut at its first "[" and the text up to "]" is the index, counted from 1. GetText answers ""
// for anything it can't find, so this table can't tell a missing attribute from an empty one;
// GetStream can.
TEST(PathQueries, GetTextFollowsThePathRules) {
  Doc d(queryTree());
  struct Case {
    const char* path;
    std::string expected;
  } cases[] = {
      {"xml.program.text", kScript},
      {"xml.program.TEXT", kScript},            // attribute names ignore case
      {"xml.program.\xC4NDERUNG", "umlaut"},    // ... by ANSI rules, not only ASCII
      {"XML.program.text", ""},                 // element names do not
      {"xml.Program.text", ""},
      {"xml.binfiles.file.id", "a"},            // index 1 by default, other names skipped
      {"xml.binfiles.file[1].id", "a"},
      {"xml.binfiles.file[ 2 ].id", "b"},
      {"xml.binfiles.file[\t3 ].id", "c"},
      {"xml.binfiles.file[+2].id", "b"},
      {"xml.binfiles.file[0].id", ""},
      {"xml.binfiles.file[4].id", ""},
      {"xml.binfiles.file[-1].id", ""},
      {"xml.binfiles.file[2]rest.id", "b"},     // text after "]" is ignored
      {"xml.binfiles.file[2.id", "a"},          // no "]": the index stays 1
      {"xml.binfiles.file]2[.id", ""},          // "]" first: the name is "file]2"
      {"xml.binfiles.other.id", "o"},
      {"xml.binfiles.file[3].bin", "C"},
      {"xml.program.text[1]", ""},              // brackets on the attribute are part of its name
      {"xml.binfiles.file.nothing", ""},
      {"xml.program", ""},                      // "xml" has no attributes
      {"xml.nothing.file[x].id", ""},           // the walk ends before the bad index is read
      {"xml..text", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(d.text(c.path), c.expected);
  }
}

TEST(PathQueries, BadIndexTextFailsWithTheIntegerError) {
  Doc d(queryTree());
  // The message is the one every integer conversion of the system gives, quoting the trimmed text.
  struct Case {
    // Spaces at the ends are trimmed before conversion, spaces inside are not: " 1 2 " is reported
    // as "1 2". Hexadecimal notation and numbers too large for an int are refused in the same way.
    const char* index;
    const char* shown;
  } cases[] = {{"", ""},       {" ", ""},       {"abc", "abc"},
               {"2x", "2x"},   {"0x2", "0x2"},  {" 1 2 ", "1 2"},
               {"99999999999", "99999999999"},  {"-", "-"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    std::string component = std::string("file[") + c.index + "]";
    try {
      d.text("xml.binfiles." + component + ".id");
      ADD_FAILURE() << "no error";
    } catch (const platform::AppError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("'") + c.shown + "' ist kein g\xFCltiger Integerwert");
    }
    // The trailing ".x" is needed: CountNodes takes brackets in the last component literally, so a
    // path ending in the bad index would give 0 instead of an error.
    EXPECT_THROW(d.count("xml.binfiles." + component + ".x"), platform::AppError);
    EXPECT_THROW(TXML::ElementIndex(component), platform::AppError);
  }
}

TEST(PathQueries, CountNodesCountsNamedChildrenOfTheElement) {
  Doc d(queryTree());
  struct Case {
    const char* path;
    int expected;
  } cases[] = {
      {"xml.binfiles.file", 3}, {"xml.binfiles.other", 1}, {"xml.binfiles.File", 0},
      {"xml.binfiles.file[1]", 0},  // brackets are not interpreted on the last component
      {"xml.nothing.file", 0},  {"xml", 1},               {"xml.binfiles", 1},
      {"xml.binfiles.id", 0},       // attributes are no children
      {"xml.binfiles.file[2].id", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(d.count(c.path), c.expected);
  }
  // An element may really be called "file[1]". The count of 1 comes from that literal name; the
  // plain "file" beside it doesn't match.
  Doc bracketed(rootOf(elem("xml", {}, {elem("binfiles", {}, {elem("file[1]"), elem("file")})})));
  EXPECT_EQ(bracketed.count("xml.binfiles.file[1]"), 1);
}

TEST(PathQueries, OneComponentLooksOnTheStartNode) {
  Doc d(queryTree());
  // FindElement stops before the last component, which stands for an attribute or a counted name.
  // "x" is just a filler here, and the result is the program element.
  const TXMLNode* program = TXML::FindElement(d.xml.Root(), TXML::SplitPath("xml.program.x"));
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(d.xml.GetText(program, "Text"), kScript);
  // The root itself has no attributes, and a path of one component doesn't descend, so the
  // attribute of program stays out of reach.
  EXPECT_EQ(d.text("text"), "");
  EXPECT_EQ(d.xml.CountNodes(program->Parent, "binfiles"), 1);
}

TEST(PathQueries, SiblingIndexCountsEarlierNodesOfTheSameName) {
  Doc d(queryTree());
  const TXMLNode* other = TXML::FindChild(TXML::FindChild(TXML::FindChild(d.xml.Root(), "xml"), "binfiles"), "other");
  std::vector<int> indexes;
  for (const TXMLNode* n = other; n; n = n->NextSibling) indexes.push_back(TXML::SiblingIndex(n));
  // The children are other, file, misc, file, file. SiblingIndex counts from 0 while paths count
  // from 1: the last one has index 2 and is addressed as file[3].
  EXPECT_EQ(indexes, (std::vector<int>{0, 0, 0, 1, 2}));
  EXPECT_EQ(TXML::SiblingIndex(d.xml.Root()), 0);
}

TEST(PathQueries, ValuesEmptyMissingAndDuplicated) {
  // This node gets a name but no value, unlike "leer", whose value is set and empty. GetStream
  // gives an empty string for both and nullopt just for the attribute that doesn't exist.
  PackageNode noValue;
  noValue.name = "ohne";
  Doc d(rootOf(elem("xml", {attr("leer", ""), noValue, attr("ID", "first"), attr("id", "second")})));
  EXPECT_EQ(d.text("xml.leer"), "");
  EXPECT_EQ(d.xml.GetStream(d.xml.Root(), "xml.leer"), std::optional<std::string>(""));
  EXPECT_EQ(d.xml.GetStream(d.xml.Root(), "xml.ohne"), std::optional<std::string>(""));
  EXPECT_EQ(d.xml.GetStream(d.xml.Root(), "xml.fehlt"), std::nullopt);
  // Names match without regard to case and the first match wins: "ID" comes before "id", so even
  // the exact spelling "id" gets "first".
  EXPECT_EQ(d.text("xml.id"), "first");
  EXPECT_EQ(d.text("xml.Id"), "first");
}

TEST(PathQueries, GetBitmapHandsBackBmpBytesOnly) {
  // 62 bytes starting with "BM" are accepted and handed back unchanged. The signature alone is not
  // enough, as "kurz" with its two bytes shows, and a missing attribute gives nullopt rather than
  // an error.
  std::string bmp = "BM" + std::string(60, '\x01');
  Doc d(rootOf(elem("xml", {attr("bild", bmp), attr("gif", "GIF89a" + std::string(60, '\0')), attr("kurz", "BM")})));
  EXPECT_EQ(d.xml.GetBitmap(d.xml.Root(), "xml.bild"), bmp);
  EXPECT_EQ(d.xml.GetBitmap(d.xml.Root(), "xml.fehlt"), std::nullopt);
  EXPECT_THROW(d.xml.GetBitmap(d.xml.Root(), "xml.gif"), platform::AppError);
  EXPECT_THROW(d.xml.GetBitmap(d.xml.Root(), "xml.kurz"), platform::AppError);
}

TEST(PathQueries, EmptyDocumentAnswersNothing) {
  TXML xml;
  EXPECT_EQ(xml.GetText(xml.Root(), "xml.program.text"), "");
  EXPECT_EQ(xml.CountNodes(xml.Root(), "xml.binfiles.file"), 0);
  EXPECT_EQ(xml.GetStream(xml.Root(), "xml.program.text"), std::nullopt);
}

TEST(PackageLoading, EveryTruncationFailsAsAWhole) {
  std::string full = examplePackage("s", "id", "bytes");
  for (size_t n = 0; n < full.size(); ++n) {
    SCOPED_TRACE(n);
    // The digest is ignored here, so the error has to come from reading the structure itself. The
    // range starts at 0, which makes the empty input a damaged package too.
    std::string message = loadError(full.substr(0, n));
    EXPECT_NE(message.find("\"setup.lmsp\" ist besch\xE4" "digt"), std::string::npos) << message;
  }
  EXPECT_EQ(loadError(full), "");
  EXPECT_EQ(loadError(full + "trailing bytes"), "");  // the tree is complete; the rest is unread
}

TEST(PackageLoading, BadBlockSizesFailWithoutTrustingThem) {
  std::string full = examplePackage("script", "id", "bytes");
  // A block starts with its length in four little-endian bytes. Overwriting exactly these four
  // leaves the rest of the package where it was, so the announced size is the sole damage.
  size_t scriptBlock = full.find("text") + 4;  // the value block follows the name "text"
  // As signed 32-bit numbers the first three are the maximum, the minimum and -1. The fourth,
  // 65543, looks harmless but exceeds what is left of this small package.
  for (uint32_t announced : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 7u + 0x10000u}) {
    SCOPED_TRACE(announced);
    std::string damaged = full;
    damaged.replace(scriptBlock, 4, le32(announced));
    EXPECT_NE(loadError(damaged), "");
  }
}

TEST(PackageLoading, FailedReloadKeepsTheLoadedTree) {
  Doc d(queryTree());
  std::string bytes = packageBytes(queryTree());
  EXPECT_THROW(d.xml.LoadFromBytes(bytes.substr(0, bytes.size() - 1), "x"), platform::AppError);
  EXPECT_EQ(d.text("xml.binfiles.file[2].id"), "b");
}

TEST(PackageLoading, RootSiblingsAreReadButUnreachable) {
  // The root has a successor, also called "xml", which carries the attribute "a". Queries start
  // below the first root and never move to its sibling, so "hidden" isn't found and one "xml" is
  // counted.
  std::string bytes = record({.children = true, .next = true}) + record({.name = true}) + block("xml") +
                      record({.name = true, .attributes = true}) + block("xml") +
                      record({.name = true, .value = true}) + block("a") + block("hidden");
  Doc d(bytes);
  EXPECT_EQ(d.text("xml.a"), "");
  EXPECT_EQ(d.count("xml"), 1);
  // The cut takes the last byte of "hidden". That the load fails shows that the sibling is parsed
  // and checked although no path leads to it.
  EXPECT_NE(loadError(bytes.substr(0, bytes.size() - 1)), "");
}

TEST(PackageLoading, FileErrorsNameThePackage) {
  TXML xml;
  const testing_support::TempFolder folder;
  // Two different failures must give the same message: the first path doesn't exist, the second is
  // a folder, which exists but can't be read as a file.
  for (std::string path : {std::string("/nonexistent/setup.lmsp"), platform::systemPath(folder.path())}) {
    SCOPED_TRACE(path);
    try {
      xml.LoadFromFile(path);
      ADD_FAILURE() << "no error";
    } catch (const platform::AppError& e) {
      EXPECT_NE(std::string(e.what()).find("\"" + path + "\" kann nicht gelesen werden"), std::string::npos)
          << e.what();
    }
  }
}

// Recursion along siblings or into children would need up to 100000 stack frames here. That holds
// for freeing the trees at the end of the test as well as for loading them.
TEST(PackageLoading, LongListsAndDeepNestingNeedNoCallStack) {
  constexpr int kFiles = 100000;
  PackageNode binfiles = elem("binfiles");
  for (int i = 1; i <= kFiles; ++i) binfiles.children.push_back(elem("file", {attr("id", std::to_string(i))}));
  Doc wide(rootOf(elem("xml", {}, {std::move(binfiles)})));
  EXPECT_EQ(wide.count("xml.binfiles.file"), kFiles);
  EXPECT_EQ(wide.text("xml.binfiles.file[100000].id"), "100000");

  constexpr int kDepth = 100000;
  std::string deep = record({.children = true});
  // The innermost element must not announce children, otherwise the reader would expect one more
  // record at the end of the bytes.
  for (int i = 0; i < kDepth; ++i) deep += record({.name = true, .children = i + 1 < kDepth}) + block("e");
  Doc nested(deep);
  const TXMLNode* n = nested.xml.Root();
  int depth = 0;
  while (n->FirstChild) n = n->FirstChild, ++depth;
  EXPECT_EQ(depth, kDepth);
}

TEST(PackageDigest, ChecksTheContentOnlyWhenAskedAndOnlyWhenThereIsOne) {
  const std::string plain = examplePackage(kScript, "ratefix", "programm");
  const std::string sealed = withDigest(plain);
  std::string flipped = sealed;
  // The digest is put behind the content, so an offset found in plain is valid in sealed. Flipping
  // the lowest bit turns "p" into "q" and changes no length: the structure stays readable and the
  // digest alone can notice it.
  flipped[plain.find("programm")] ^= 1;  // a byte of an embedded file
  const std::string damaged = "ist besch\xE4" "digt: die Pr\xFC" "fsumme stimmt nicht";
  struct Case {
    const char* what;
    std::string bytes;
    // Both fields are fragments to search for in the message. An incomplete digest, or one made
    // for other bytes, is an error even with Ignore; a complete one that doesn't match its content
    // is an error with Verify alone.
    std::string verified;  // part of the error with Verify, "" when it loads
    std::string ignored;   // the same without
  };
  const Case cases[] = {
      {"sealed", sealed, "", ""},
      {"without digest, as older writers", plain, "", ""},
      {"a changed byte", flipped, damaged, ""},
      {"digest cut short", sealed.substr(0, sealed.size() - 3), "unvollst\xE4ndig", "unvollst\xE4ndig"},
      {"digest of other bytes", plain + withDigest("x").substr(1), "unvollst\xE4ndig", "unvollst\xE4ndig"},
      // A package embedded last in another ends in its own digest, which covers less.
      {"package inside a package", examplePackage(kScript, "inner.lmsp", sealed), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string verified = loadError(c.bytes, TXML::Digest::Verify);
    std::string ignored = loadError(c.bytes, TXML::Digest::Ignore);
    if (c.verified.empty()) EXPECT_EQ(verified, ""); else EXPECT_NE(verified.find(c.verified), std::string::npos) << verified;
    if (c.ignored.empty()) EXPECT_EQ(ignored, ""); else EXPECT_NE(ignored.find(c.ignored), std::string::npos) << ignored;
  }
  // The same object loads a package with a digest and then one without, so HasDigest must be reset
  // by each load and not keep the earlier answer.
  TXML xml;
  xml.LoadFromBytes(sealed, "setup.lmsp", TXML::Digest::Verify);
  EXPECT_TRUE(xml.HasDigest());
  EXPECT_EQ(xml.GetText(xml.Root(), "xml.binfiles.file[1].bin"), "programm");
  xml.LoadFromBytes(plain, "setup.lmsp", TXML::Digest::Verify);
  EXPECT_FALSE(xml.HasDigest());
}

// Values are read when asked for: a package cut short after loading gives an error, no crash.
TEST(PackageLoading, PackageCutShortAfterLoadingFailsWhereItIsRead) {
  const testing_support::TempFolder folder;
  const fs::path& dir = folder.path();
  writePackageFile(dir / "setup.lmsp", setupPackage(kScript, {{"a", std::string(100000, 'a')}, {"b", "bbb"}}));
  TXML xml;
  xml.LoadFromFile(platform::systemPath(dir / "setup.lmsp"), TXML::Digest::Verify);
  // 5000 bytes end inside the 100000-byte value of "a". The script lies before the cut, the bytes
  // of "b" behind it, which is why the first query works and the next one fails. Counting needs
  // just the tree built at loading and still finds both files.
  fs::resize_file(dir / "setup.lmsp", 5000);
  EXPECT_EQ(xml.GetText(xml.Root(), "xml.program.text"), kScript);  // still there
  try {
    xml.GetStream(xml.Root(), "xml.binfiles.file[2].bin");
    ADD_FAILURE() << "no error";
  } catch (const platform::AppError& e) {
    EXPECT_NE(std::string(e.what()).find("gek\xFCrzt"), std::string::npos) << e.what();
  }
  EXPECT_EQ(xml.CountNodes(xml.Root(), "xml.binfiles.file"), 2);
}

// Not in memory (dropped from the cache), the package is read in order instead of passed over:
// the tree is the same.
TEST(PackageLoading, PackageNotInMemoryGivesTheSameTree) {
  const testing_support::TempFolder folder;
  const fs::path file = folder.path() / "setup.lmsp";
  std::vector<PackagedFile> files;
  for (int i = 0; i < 12; ++i)  // values to pass over, larger than the system reads ahead, and small ones
    files.push_back({"f" + std::to_string(i), std::string(i % 3 ? 2000000 : 7, char('a' + i % 26))});
  writePackageFile(file, setupPackage(kScript, files));
  // POSIX_FADV_DONTNEED leaves pages alone that are not yet written out, so fdatasync has to come
  // first or the package would stay in the cache. Offset and length 0 cover the whole file.
  const int fd = ::open(file.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ::fdatasync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);

  TXML xml;
  xml.LoadFromFile(platform::systemPath(file));
  ASSERT_EQ(xml.CountNodes(xml.Root(), "xml.binfiles.file"), 12);
  for (int i = 0; i < 12; ++i) {
    // Paths count from 1: files[0] is asked for as file[1].
    const std::string at = "xml.binfiles.file[" + std::to_string(i + 1) + "]";
    EXPECT_EQ(xml.GetText(xml.Root(), at + ".id"), files[size_t(i)].id);
    EXPECT_EQ(xml.GetStream(xml.Root(), at + ".bin"), files[size_t(i)].bytes) << at;
  }
  EXPECT_EQ(xml.GetText(xml.Root(), "xml.program.text"), kScript);
}
