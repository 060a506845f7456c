#pragma once
// The installer's package document: a tree of named nodes read back from the binary dump in the
// package file, queried by dotted paths such as "xml.binfiles.file[2].bin".
//
// Loading reads the node records in one pass and keeps the tree; the value bytes (the embedded
// files) stay in the package and are read when a query asks for them, so memory holds the tree
// only. Children are indexed by name when the package loads: "file[i]" is found at once. The
// tree never changes after loading. Damaged input fails as a whole (platform::AppError) and
// leaves the document as it was.
//
// A package may end in a digest of everything before it (see package_digest.h); readers that
// know nothing of it never read it.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/file_batch.h"

// A name: `Size` bytes at `Bytes`, owned by the document.
struct TXMLData {
  int32_t Size = 0;
  const char* Bytes = nullptr;
  std::string_view view() const { return {Bytes, size_t(Size)}; }
};

// A value: `Size` bytes at `Offset` of the package.
struct TXMLValue {
  int32_t Size = 0;
  uint64_t Offset = 0;
};

// A node's children grouped by name: the groups sorted by name, each group's nodes in list order.
struct TXMLChildIndex {
  struct Group {
    std::string_view name;
    uint32_t first, count;  // in `nodes`
  };
  std::vector<Group> groups;
  std::vector<const struct TXMLNode*> nodes;
};

struct TXMLNode {
  TXMLData Name;    // empty unless HasName
  TXMLValue Value;  // empty unless HasValue
  const TXMLNode* Parent = nullptr;
  const TXMLNode* FirstAttribute = nullptr;
  const TXMLNode* FirstChild = nullptr;
  const TXMLNode* NextSibling = nullptr;
  const TXMLChildIndex* Children = nullptr;  // none when there are no children
  bool HasName = false, HasValue = false, HasAttributes = false, HasChildren = false,
       HasNext = false;
};

class TXML {
 public:
  // Sizes of the file format.
  static constexpr size_t kRecordSize = 42;
  static constexpr size_t kBlockHeaderSize = 8;

  // Whether loading checks the package's digest (when it has one): it then reads every byte.
  enum class Digest { Ignore, Verify };

  TXML();
  ~TXML();
  TXML(const TXML&) = delete;
  TXML& operator=(const TXML&) = delete;

  const TXMLNode* Root() const { return root_; }

  // Raises AppError when the file cannot be read or is damaged (with Verify, also when its
  // digest does not match); the document keeps what it had.
  void LoadFromFile(const std::string& fileName, Digest digest = Digest::Ignore);
  // The same for a file-system path (tools); `shownName` names the package in messages.
  void LoadFromNativeFile(const std::filesystem::path& file, const std::string& shownName,
                          Digest digest = Digest::Ignore);
  // The same from bytes in memory (copied once); `shownName` names the package in messages.
  void LoadFromBytes(std::string_view bytes, const std::string& shownName, Digest digest = Digest::Ignore);

  // Whether the loaded package carries a digest (checked when it was loaded with Verify).
  bool HasDigest() const { return hasDigest_; }

  // Value of the addressed attribute; "" when the path leads nowhere.
  std::string GetText(const TXMLNode* node, const std::string& path) const;
  // A copy of the value bytes; none when the path leads nowhere.
  std::optional<std::string> GetStream(const TXMLNode* node, const std::string& path) const;
  // The value bytes of a BMP file image (decoding is the window code's); none when the path
  // leads nowhere; raises AppError when the bytes are no BMP image.
  std::optional<std::string> GetBitmap(const TXMLNode* node, const std::string& path) const;
  int CountNodes(const TXMLNode* node, const std::string& path) const;

  // The addressed attribute itself, for reading its value without a copy; null when the path
  // leads nowhere.
  static const TXMLNode* FindAttribute(const TXMLNode* node, const std::string& path);

  // A node's value: all of it, its first `limit` bytes, or where it lies for copying it into a
  // file. Reading a package that was cut short after loading raises AppError.
  std::string ValueText(const TXMLNode* node, size_t limit = SIZE_MAX) const;
  platform::FileContent ValueContent(const TXMLNode* node) const;
  // Raises the package's "damaged" error, e.g. for a value that could not be read in full.
  [[noreturn]] void RaiseCutShort() const;

  // Path helpers. A bad index text raises AppError with the integer reader's message.
  static std::vector<std::string> SplitPath(const std::string& path);
  static std::string ElementName(const std::string& component);
  static int ElementIndex(const std::string& component);
  // `components` minus the last one (the attribute) is the element path walked from `node`.
  static const TXMLNode* FindElement(const TXMLNode* node, const std::vector<std::string>& components);
  static const TXMLNode* FindChild(const TXMLNode* node, const std::string& component);
  static int SiblingIndex(const TXMLNode* node);
  static int CountChildren(const TXMLNode* node, std::string_view name);
  static std::string NameText(const TXMLNode* node);

  struct Source;  // where the value bytes are read from

 private:
  struct Tree;
  void load(std::unique_ptr<Source> source, const std::string& shownName, Digest digest);

  std::unique_ptr<Source> source_;
  std::unique_ptr<Tree> tree_;
  const TXMLNode* root_ = nullptr;
  std::string shownName_;
  bool hasDigest_ = false;
};
