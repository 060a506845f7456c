#include "installer/host/xml.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/core/errors.h"
#include "platform/core/files.h"

// The package's bytes, held once: a read-only mapping of the file (filled from the page cache
// only where it is read), or a copy of bytes handed in. A file system that cannot map the file
// gets it read into memory instead. Like the program file itself, the mapped package must not
// be cut short while the installer runs.
struct TXML::Buffer {
  const char* data = nullptr;
  size_t size = 0;
  void* mapping = nullptr;
  std::string copy;

  Buffer() = default;
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  ~Buffer() {
    if (mapping) ::munmap(mapping, size);
  }
  void hold(std::string bytes) {
    copy = std::move(bytes);
    data = copy.data();
    size = copy.size();
  }
};

namespace {

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

[[noreturn]] void raiseDamaged(const std::string& shownName, const std::string& detail) {
  throw platform::AppError("Das Installationspaket " + quoted(shownName) + " ist besch\xE4" "digt: " +
                           detail + ".");
}

int32_t readInt32(const char* p) {
  auto b = reinterpret_cast<const unsigned char*>(p);
  return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

// The system's ANSI upper case of Windows-1252 letters, accented ones included.
unsigned char ansiUpper(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
  }
}

bool equalsAnsiIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ansiUpper(static_cast<unsigned char>(a[i])) != ansiUpper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Names are short and compared for every node a lookup passes: inline, without a library call.
bool sameName(const TXMLData& name, std::string_view wanted) {
  if (size_t(name.Size) != wanted.size()) return false;
  for (size_t i = 0; i < wanted.size(); ++i)
    if (name.Bytes[i] != wanted[i]) return false;
  return true;
}

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

int strictDecimal(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
  bool allDigits = !digits.empty();
  for (char c : digits) allDigits = allDigits && c >= '0' && c <= '9';
  int value = 0;
  if (allDigits) {
    std::string_view body = text[0] == '+' ? text.substr(1) : text;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (ec == std::errc() && end == body.data() + body.size()) return value;
  }
  throw platform::AppError(platform::integerConversionText(std::string(text)));
}

}  // namespace

TXML::TXML() = default;
TXML::~TXML() = default;

void TXML::LoadFromFile(const std::string& fileName) {
  LoadFromNativeFile(platform::nativePath(fileName), fileName);
}

void TXML::LoadFromNativeFile(const std::filesystem::path& native, const std::string& fileName) {
  int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  auto cannotRead = [&](int err) {
    if (fd >= 0) ::close(fd);
    throw platform::AppError("Das Installationspaket " + quoted(fileName) +
                             " kann nicht gelesen werden: " + platform::systemErrorText(err));
  };
  if (fd < 0) cannotRead(errno);
  struct stat st{};
  if (::fstat(fd, &st) != 0) cannotRead(errno);
  if (!S_ISREG(st.st_mode)) cannotRead(EISDIR);

  auto buffer = std::make_unique<Buffer>();
  size_t size = size_t(st.st_size);
  void* mapping = size ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
  if (mapping != MAP_FAILED) {
    ::madvise(mapping, size, MADV_WILLNEED);
    buffer->mapping = mapping;
    buffer->data = static_cast<const char*>(mapping);
    buffer->size = size;
  } else {
    // Never more than the size seen at the start; a file that shrinks meanwhile is taken as
    // far as it goes (and then found truncated).
    std::string bytes(size, '\0');
    size_t got = 0;
    while (got < size) {
      ssize_t n = ::read(fd, bytes.data() + got, size - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) cannotRead(errno);
      if (n == 0) break;
      got += size_t(n);
    }
    bytes.resize(got);
    buffer->hold(std::move(bytes));
  }
  ::close(fd);
  parse(std::move(buffer), fileName);
}

void TXML::LoadFromBytes(std::string_view bytes, const std::string& shownName) {
  auto buffer = std::make_unique<Buffer>();
  buffer->hold(std::string(bytes));
  parse(std::move(buffer), shownName);
}

// Pre-order as the file stores it: record, name, value, attribute subtree, child subtree, next
// sibling. Pending subtrees wait on an explicit stack, so neither long lists nor deep nesting
// use the call stack.
void TXML::parse(std::unique_ptr<Buffer> buffer, const std::string& shownName) {
  struct Pending {
    const TXMLNode* parent;
    const TXMLNode** slot;
  };
  const char* data = buffer->data;
  const size_t size = buffer->size;
  size_t pos = 0;
  std::deque<TXMLNode> nodes;
  const TXMLNode* root = nullptr;
  std::vector<Pending> pending{{nullptr, &root}};

  auto readBlock = [&](TXMLData& block) {
    if (size - pos < kBlockHeaderSize)
      raiseDamaged(shownName, "es endet nach " + std::to_string(size) +
                                  " Bytes mitten in einem Datenblock");
    int32_t n = readInt32(data + pos);
    if (n < 0)
      raiseDamaged(shownName, "der Datenblock bei Byte " + std::to_string(pos) +
                                  " hat die ung\xFCltige L\xE4nge " + std::to_string(n));
    size_t remaining = size - pos - kBlockHeaderSize;
    if (size_t(n) > remaining)
      raiseDamaged(shownName, "der Datenblock bei Byte " + std::to_string(pos) + " k\xFCndigt " +
                                  std::to_string(n) + " Bytes an, es folgen nur noch " +
                                  std::to_string(remaining));
    block.Size = n;
    block.Bytes = data + pos + kBlockHeaderSize;
    pos += kBlockHeaderSize + size_t(n);
  };

  while (!pending.empty()) {
    Pending next = pending.back();
    pending.pop_back();
    if (size - pos < kRecordSize)
      raiseDamaged(shownName, size == 0 ? std::string("die Datei ist leer")
                                        : "es endet nach " + std::to_string(size) +
                                              " Bytes mitten in einem Knoten");
    const char* record = data + pos;
    pos += kRecordSize;
    TXMLNode& node = nodes.emplace_back();
    node.Parent = next.parent;
    node.HasName = record[24] != 0;
    node.HasValue = record[26] != 0;
    node.HasAttributes = record[27] != 0;
    node.HasChildren = record[28] != 0;
    node.HasNext = record[29] != 0;
    if (node.HasName) readBlock(node.Name);
    if (node.HasValue) readBlock(node.Value);
    *next.slot = &node;
    if (node.HasNext) pending.push_back({next.parent, &node.NextSibling});
    if (node.HasChildren) pending.push_back({&node, &node.FirstChild});
    if (node.HasAttributes) pending.push_back({&node, &node.FirstAttribute});
  }
  // Bytes after the complete tree are left unread, as they always were.
  // Lookups compare names over and over; gathered in one small block they stay in the cache
  // instead of lying between the embedded files.
  size_t namesSize = 0;
  for (const TXMLNode& n : nodes) namesSize += size_t(n.Name.Size);
  auto names = std::make_unique<char[]>(namesSize);
  size_t used = 0;
  for (TXMLNode& n : nodes) {
    if (!n.HasName) continue;
    std::memcpy(names.get() + used, n.Name.Bytes, size_t(n.Name.Size));
    n.Name.Bytes = names.get() + used;
    used += size_t(n.Name.Size);
  }
  buffer_ = std::move(buffer);
  names_ = std::move(names);
  nodes_ = std::move(nodes);
  root_ = root;
}

std::vector<std::string> TXML::SplitPath(const std::string& path) {
  std::vector<std::string> components;
  size_t start = 0;
  for (;;) {
    size_t dot = path.find('.', start);
    if (dot == std::string::npos) break;
    components.push_back(path.substr(start, dot - start));
    start = dot + 1;
  }
  components.push_back(path.substr(start));
  return components;
}

std::string TXML::ElementName(const std::string& component) {
  return component.substr(0, component.find('['));
}

int TXML::ElementIndex(const std::string& component) {
  size_t open = component.find('[');
  size_t close = component.find(']');
  if (open == std::string::npos || close == std::string::npos || open > close) return 1;
  return strictDecimal(trimBlanks(std::string_view(component).substr(open + 1, close - open - 1)));
}

// Counting equal names on the way gives each candidate's SiblingIndex without walking the list
// again for every one of them.
const TXMLNode* TXML::FindChild(const TXMLNode* node, const std::string& component) {
  if (!node) return nullptr;
  std::string name = ElementName(component);
  int index = ElementIndex(component);
  int seen = 0;
  for (const TXMLNode* child = node->FirstChild; child; child = child->NextSibling) {
    if (!sameName(child->Name, name)) continue;
    if (++seen == index) return child;
  }
  return nullptr;
}

const TXMLNode* TXML::FindElement(const TXMLNode* node, const std::vector<std::string>& components) {
  for (size_t i = 0; node && i + 1 < components.size(); ++i) node = FindChild(node, components[i]);
  return node;
}

int TXML::SiblingIndex(const TXMLNode* node) {
  if (!node || !node->Parent) return 0;
  int count = 0;
  for (const TXMLNode* n = node->Parent->FirstChild; n && n != node; n = n->NextSibling)
    if (sameName(n->Name, node->Name.view())) ++count;
  return count;
}

int TXML::CountChildren(const TXMLNode* node, std::string_view name) {
  if (!node) return 0;
  int count = 0;
  for (const TXMLNode* child = node->FirstChild; child; child = child->NextSibling)
    if (sameName(child->Name, name)) ++count;
  return count;
}

std::string TXML::NameText(const TXMLNode* node) {
  return node ? std::string(node->Name.view()) : std::string();
}

std::string TXML::ValueText(const TXMLNode* node) {
  return node ? std::string(node->Value.view()) : std::string();
}

const TXMLNode* TXML::FindAttribute(const TXMLNode* node, const std::string& path) {
  if (!node) return nullptr;
  auto components = SplitPath(path);
  const TXMLNode* element = FindElement(node, components);
  if (!element) return nullptr;
  const std::string& wanted = components.back();
  for (const TXMLNode* a = element->FirstAttribute; a; a = a->NextSibling)
    if (equalsAnsiIgnoreCase(a->Name.view(), wanted)) return a;
  return nullptr;
}

std::string TXML::GetText(const TXMLNode* node, const std::string& path) const {
  return ValueText(FindAttribute(node, path));
}

std::optional<std::string> TXML::GetStream(const TXMLNode* node, const std::string& path) const {
  const TXMLNode* a = FindAttribute(node, path);
  if (!a) return std::nullopt;
  return ValueText(a);
}

std::optional<std::string> TXML::GetBitmap(const TXMLNode* node, const std::string& path) const {
  const TXMLNode* a = FindAttribute(node, path);
  if (!a) return std::nullopt;
  // File header (14 bytes) and at least the size word of the smallest info header.
  std::string_view bytes = a->Value.view();
  if (bytes.size() < 18 || bytes[0] != 'B' || bytes[1] != 'M')
    throw platform::AppError("Bitmap ist ung\xFCltig.");
  return std::string(bytes);
}

int TXML::CountNodes(const TXMLNode* node, const std::string& path) const {
  if (!node) return 0;
  auto components = SplitPath(path);
  const TXMLNode* element = FindElement(node, components);
  return CountChildren(element, components.back());
}
