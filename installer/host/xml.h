#pragma once
// The installer's package document: a tree of named nodes read back from the binary dump in the
// package file, queried by dotted paths such as "xml.binfiles.file[2].bin".
//
// The file's bytes are held once and values point into them; names are gathered in one small
// block of their own. The tree never changes
// after loading. Damaged input fails as a whole (platform::AppError) and leaves the document as
// it was.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A block of the file: `Size` bytes at `Bytes`, owned by the document.
struct TXMLData {
  int32_t Size = 0;
  const char* Bytes = nullptr;
  std::string_view view() const { return {Bytes, size_t(Size)}; }
};

struct TXMLNode {
  TXMLData Name;   // empty unless HasName
  TXMLData Value;  // empty unless HasValue
  const TXMLNode* Parent = nullptr;
  const TXMLNode* FirstAttribute = nullptr;
  const TXMLNode* FirstChild = nullptr;
  const TXMLNode* NextSibling = nullptr;
  bool HasName = false, HasValue = false, HasAttributes = false, HasChildren = false,
       HasNext = false;
};

class TXML {
 public:
  // Sizes of the file format.
  static constexpr size_t kRecordSize = 42;
  static constexpr size_t kBlockHeaderSize = 8;

  TXML();
  ~TXML();
  TXML(const TXML&) = delete;
  TXML& operator=(const TXML&) = delete;

  const TXMLNode* Root() const { return root_; }

  // Raises AppError when the file cannot be read or is damaged; the document keeps what it had.
  void LoadFromFile(const std::string& fileName);
  // The same for a file-system path (tools); `shownName` names the package in messages.
  void LoadFromNativeFile(const std::filesystem::path& file, const std::string& shownName);
  // The same from bytes in memory (copied once); `shownName` names the package in messages.
  void LoadFromBytes(std::string_view bytes, const std::string& shownName);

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
  static std::string ValueText(const TXMLNode* node);

 private:
  struct Buffer;
  void parse(std::unique_ptr<Buffer> buffer, const std::string& shownName);

  std::unique_ptr<Buffer> buffer_;
  std::unique_ptr<char[]> names_;
  std::deque<TXMLNode> nodes_;
  const TXMLNode* root_ = nullptr;
};
