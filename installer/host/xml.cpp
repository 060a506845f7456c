#include "installer/host/xml.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <unordered_map>

#include "installer/host/package_digest.h"
#include "platform/core/error_text.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/sha256.h"

// Where the value bytes come from: the package file, read when asked, or bytes handed in.
struct TXML::Source {
  virtual ~Source() = default;
  virtual uint64_t size() const = 0;
  // Up to n bytes at offset; fewer only where the bytes end.
  virtual size_t readAt(uint64_t offset, char* out, size_t n) const = 0;
  virtual platform::FileContent content(uint64_t offset, uint64_t size) const = 0;
  // Like readAt, but fewer bytes when the rest is not in memory yet.
  virtual size_t readCachedAt(uint64_t offset, char* out, size_t n) const { return readAt(offset, out, n); }
  virtual void adviseSequential() const {}
};

namespace {

struct MemorySource : TXML::Source {
  explicit MemorySource(std::string_view b) : bytes(b) {}
  uint64_t size() const override { return bytes.size(); }
  size_t readAt(uint64_t offset, char* out, size_t n) const override {
    if (offset >= bytes.size()) return 0;
    n = std::min<uint64_t>(n, bytes.size() - offset);
    std::memcpy(out, bytes.data() + offset, n);
    return n;
  }
  platform::FileContent content(uint64_t offset, uint64_t size) const override {
    platform::FileContent c;
    c.size = size;
    c.bytes = std::string_view(bytes).substr(std::min<uint64_t>(offset, bytes.size()), size);
    return c;
  }
  std::string bytes;
};

struct FileSource : TXML::Source {
  FileSource(std::unique_ptr<platform::FileReader> f, std::string s) : file(std::move(f)), shown(std::move(s)) {}
  uint64_t size() const override { return file->size(); }
  size_t readAt(uint64_t offset, char* out, size_t n) const override { return file->readAt(offset, out, n, shown); }
  size_t readCachedAt(uint64_t offset, char* out, size_t n) const override {
    return file->readCachedAt(offset, out, n, shown);
  }
  platform::FileContent content(uint64_t offset, uint64_t size) const override {
    platform::FileContent c;
    c.file = file.get();
    c.offset = offset;
    c.size = size;
    c.shownSource = shown;
    return c;
  }
  void adviseSequential() const override { file->adviseSequential(); }
  std::unique_ptr<platform::FileReader> file;
  std::string shown;
};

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

// Names in blocks of their own, each distinct short name once: lookups compare them over and
// over, and a package names its thousands of files with the same few words.
class NameArena {
 public:
  const char* add(std::string_view name) {
    if (name.empty()) return nullptr;
    const bool shared = name.size() <= kSharedUpTo;
    if (shared) {
      // Names come in short cycles ("file", "id", "bin", "file", ...): the recent ones first.
      for (std::string_view r : recent_)
        if (r == name) return r.data();
      if (auto it = interned_.find(name); it != interned_.end()) return remember(it->second, name.size());
    }
    if (name.size() > capacity_ - used_) {
      capacity_ = std::max(kBlock, name.size());
      blocks_.push_back(std::make_unique<char[]>(capacity_));
      used_ = 0;
    }
    char* copy = blocks_.back().get() + used_;
    std::memcpy(copy, name.data(), name.size());
    used_ += name.size();
    if (!shared) return copy;
    interned_.emplace(std::string_view(copy, name.size()), copy);
    return remember(copy, name.size());
  }

 private:
  const char* remember(const char* name, size_t size) {
    recent_[next_++ % recent_.size()] = std::string_view(name, size);
    return name;
  }
  std::array<std::string_view, 4> recent_;
  size_t next_ = 0;

  static constexpr size_t kBlock = 64 * 1024;
  static constexpr size_t kSharedUpTo = 64;
  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t capacity_ = 0, used_ = 0;
  std::unordered_map<std::string_view, const char*> interned_;
};

// Reads the package from its start in large pieces, handing out the few bytes the tree needs and
// passing over the values. With a digest to check, every byte before the digest goes through it.
// So does every byte once the package turns out not to be in memory: reads far apart would each
// wait for the disk, reading on in order lets the system read ahead.
class Scanner {
 public:
  Scanner(const TXML::Source& source, platform::Sha256* digest)
      : source_(source), digest_(digest), readThrough_(digest != nullptr) {}

  uint64_t pos = 0;

  // The next n bytes, valid until the next call; null when the bytes end before them.
  const char* take(size_t n) {
    if (pos < start_ || pos + n > start_ + filled_) refill(n);
    if (pos + n > start_ + filled_) return nullptr;
    const char* p = buffer_.data() + (pos - start_);
    pos += n;
    return p;
  }

  // Passes over n bytes that lie within the source; false when it ended before them.
  bool skip(uint64_t n) {
    if (!readThrough_) {
      pos += n;
      return true;
    }
    while (n > 0) {
      size_t piece = size_t(std::min<uint64_t>(n, kPiece));
      if (!take(piece)) return false;
      n -= piece;
    }
    return true;
  }

  // Everything up to pos has gone through the digest.
  void digestAll() { digestUpTo(pos); }

 private:
  static constexpr size_t kPiece = 128 * 1024;
  static constexpr size_t kGlimpse = 4 * 1024;

  void digestUpTo(uint64_t end) {
    if (!digest_ || end <= digested_) return;
    digest_->update(std::string_view(buffer_.data() + (digested_ - start_), size_t(end - digested_)));
    digested_ = end;
  }

  // After a jump over a large value only a glimpse is read (the next record is short, and the
  // next value may be large again); reading on where the last piece ended takes a whole piece.
  void refill(size_t n) {
    const uint64_t end = start_ + filled_;
    digestUpTo(std::min(pos, end));
    const bool jumped = pos > end;
    size_t keep = pos >= start_ && pos < end ? size_t(end - pos) : 0;
    if (keep) std::memmove(buffer_.data(), buffer_.data() + (pos - start_), keep);
    start_ = pos;
    filled_ = keep;
    if (buffer_.size() < std::max(n, kPiece)) buffer_.resize(std::max(n, kPiece));
    const size_t want = std::max(n, jumped ? kGlimpse : buffer_.size()) - filled_;
    char* out = buffer_.data() + filled_;
    size_t got = 0;
    if (jumped) {
      got = source_.readCachedAt(start_ + filled_, out, want);
      if (got < want) readThrough_ = true;
    }
    filled_ += got + source_.readAt(start_ + filled_ + got, out + got, want - got);
  }

  const TXML::Source& source_;
  platform::Sha256* digest_;
  std::vector<char> buffer_;
  uint64_t start_ = 0;  // file position of buffer_[0]
  size_t filled_ = 0;
  uint64_t digested_ = 0;
  bool readThrough_;  // every byte is read, none passed over
};

// Equal short names are one block of the document: most comparisons end at the pointers.
bool sameNameBlock(const TXMLNode* a, const TXMLNode* b) {
  return a->Name.Bytes == b->Name.Bytes && a->Name.Size == b->Name.Size;
}
bool byName(const TXMLNode* a, const TXMLNode* b) { return !sameNameBlock(a, b) && a->Name.view() < b->Name.view(); }

}  // namespace

// Nodes in large blocks: they never move, and there is one allocation for thousands of them.
class NodeArena {
 public:
  TXMLNode& add() {
    if (used_ == kPerBlock) {
      blocks_.push_back(std::make_unique<TXMLNode[]>(kPerBlock));
      used_ = 0;
    }
    return blocks_.back()[used_++];
  }

 private:
  static constexpr size_t kPerBlock = 16384;
  std::vector<std::unique_ptr<TXMLNode[]>> blocks_;
  size_t used_ = kPerBlock;
};

struct TXML::Tree {
  NodeArena nodes;
  std::deque<TXMLChildIndex> indexes;
  NameArena names;
};

TXML::TXML() = default;
TXML::~TXML() = default;

void TXML::LoadFromFile(const std::string& fileName, Digest digest) {
  LoadFromNativeFile(platform::nativePath(fileName), fileName, digest);
}

void TXML::LoadFromNativeFile(const std::filesystem::path& native, const std::string& fileName, Digest digest) {
  int error = 0;
  auto file = platform::FileReader::open(native, error);
  if (!file)
    throw platform::AppError("Das Installationspaket " + quoted(fileName) +
                             " kann nicht gelesen werden: " + platform::localizedErrorText(error));
  load(std::make_unique<FileSource>(std::move(file), fileName), fileName, digest);
}

void TXML::LoadFromBytes(std::string_view bytes, const std::string& shownName, Digest digest) {
  load(std::make_unique<MemorySource>(bytes), shownName, digest);
}

// Pre-order as the file stores it: record, name, value, attribute subtree, child subtree, next
// sibling. Pending subtrees wait on an explicit stack, so neither long lists nor deep nesting
// use the call stack.
void TXML::load(std::unique_ptr<Source> source, const std::string& shownName, Digest digest) {
  const uint64_t size = source->size();
  std::optional<platform::Sha256Digest> expected;
  if (size >= package_digest::kTrailerSize) {
    std::string tail(package_digest::kTrailerSize, '\0');
    tail.resize(source->readAt(size - tail.size(), tail.data(), tail.size()));
    expected = package_digest::parseTrailer(tail, size);
  }
  std::optional<platform::Sha256> hash;
  if (expected && digest == Digest::Verify) hash.emplace();
  source->adviseSequential();
  Scanner in(*source, hash ? &*hash : nullptr);

  struct Pending {
    TXMLNode* parent;
    const TXMLNode** slot;
    TXMLChildIndex* children;  // the parent's child index when the slot is in its child list
  };
  auto tree = std::make_unique<Tree>();
  const TXMLNode* root = nullptr;
  std::vector<Pending> pending{{nullptr, &root, nullptr}};

  auto endsEarly = [&](const char* where) {
    raiseDamaged(shownName, size == 0 ? std::string("die Datei ist leer")
                                      : "es endet nach " + std::to_string(size) + " Bytes mitten in " + where);
  };
  // The block's size, checked against what the file still holds.
  auto blockSize = [&]() -> uint32_t {
    const uint64_t at = in.pos;
    const char* header = in.take(kBlockHeaderSize);
    if (!header) endsEarly("einem Datenblock");
    int32_t n = readInt32(header);
    if (n < 0)
      raiseDamaged(shownName, "der Datenblock bei Byte " + std::to_string(at) + " hat die ung\xFCltige L\xE4nge " +
                                  std::to_string(n));
    uint64_t remaining = size - in.pos;
    if (uint64_t(n) > remaining)
      raiseDamaged(shownName, "der Datenblock bei Byte " + std::to_string(at) + " k\xFCndigt " + std::to_string(n) +
                                  " Bytes an, es folgen nur noch " + std::to_string(remaining));
    return uint32_t(n);
  };

  while (!pending.empty()) {
    Pending next = pending.back();
    pending.pop_back();
    const char* record = in.take(kRecordSize);
    if (!record) endsEarly("einem Knoten");
    TXMLNode& node = tree->nodes.add();
    node.Parent = next.parent;
    node.HasName = record[24] != 0;
    node.HasValue = record[26] != 0;
    node.HasAttributes = record[27] != 0;
    node.HasChildren = record[28] != 0;
    node.HasNext = record[29] != 0;
    if (node.HasName) {
      uint32_t n = blockSize();
      const char* name = in.take(n);
      if (!name) endsEarly("einem Datenblock");
      node.Name.Size = int32_t(n);
      node.Name.Bytes = tree->names.add(std::string_view(name, n));
    }
    if (node.HasValue) {
      uint32_t n = blockSize();
      node.Value.Size = int32_t(n);
      node.Value.Offset = in.pos;
      if (!in.skip(n)) endsEarly("einem Datenblock");
    }
    *next.slot = &node;
    // Children are indexed as they are read; walking the lists afterwards would visit every node
    // once more.
    if (next.children) next.children->nodes.push_back(&node);
    if (node.HasNext) pending.push_back({next.parent, &node.NextSibling, next.children});
    if (node.HasChildren) {
      TXMLChildIndex& index = tree->indexes.emplace_back();
      node.Children = &index;
      pending.push_back({&node, &node.FirstChild, &index});
    }
    if (node.HasAttributes) pending.push_back({&node, &node.FirstAttribute, nullptr});
  }
  // Bytes after the complete tree are left unread, as they always were, unless they are a
  // digest: that must be whole and cover the whole tree.
  bool hasDigest = false;
  if (in.pos < size) {
    std::string after(size_t(std::min<uint64_t>(size - in.pos, package_digest::kTrailerSize)), '\0');
    after.resize(source->readAt(in.pos, after.data(), after.size()));
    if (package_digest::looksLikeTrailer(after)) {
      if (!expected || in.pos + package_digest::kTrailerSize != size)
        raiseDamaged(shownName, "die Pr\xFC" "fsumme am Ende ist unvollst\xE4ndig");
      hasDigest = true;
    }
  }
  if (hash && hasDigest) {
    in.digestAll();
    if (hash->finish() != *expected) raiseDamaged(shownName, "die Pr\xFC" "fsumme stimmt nicht");
  }

  // "file[i]" is the i-th child named "file": sorted by name, each name's children stay in order.
  for (TXMLChildIndex& index : tree->indexes) {
    if (!std::is_sorted(index.nodes.begin(), index.nodes.end(), byName))
      std::stable_sort(index.nodes.begin(), index.nodes.end(), byName);
    for (uint32_t i = 0; i < index.nodes.size(); ++i) {
      std::string_view name = index.nodes[i]->Name.view();
      if (index.groups.empty() || index.groups.back().name != name) index.groups.push_back({name, i, 0});
      ++index.groups.back().count;
    }
  }

  source_ = std::move(source);
  tree_ = std::move(tree);
  root_ = root;
  shownName_ = shownName;
  hasDigest_ = hasDigest;
}

void TXML::RaiseCutShort() const {
  raiseDamaged(shownName_, "es ist seit dem Start der Installation gek\xFCrzt worden");
}

std::string TXML::ValueText(const TXMLNode* node, size_t limit) const {
  if (!node || !source_) return {};
  std::string bytes(std::min<size_t>(size_t(node->Value.Size), limit), '\0');
  if (source_->readAt(node->Value.Offset, bytes.data(), bytes.size()) < bytes.size()) RaiseCutShort();
  return bytes;
}

platform::FileContent TXML::ValueContent(const TXMLNode* node) const {
  if (!node || !source_) return {};
  return source_->content(node->Value.Offset, uint64_t(node->Value.Size));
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

namespace {

std::string_view elementName(std::string_view component) { return component.substr(0, component.find('[')); }

int elementIndex(std::string_view component) {
  size_t open = component.find('[');
  size_t close = component.find(']');
  if (open == std::string_view::npos || close == std::string_view::npos || open > close) return 1;
  return strictDecimal(trimBlanks(component.substr(open + 1, close - open - 1)));
}

// The children of `node` named `name`, in list order.
std::pair<const TXMLNode* const*, const TXMLNode* const*> namedChildren(const TXMLNode* node, std::string_view name) {
  if (!node || !node->Children) return {nullptr, nullptr};
  const TXMLChildIndex& index = *node->Children;
  auto group = std::lower_bound(index.groups.begin(), index.groups.end(), name,
                                [](const TXMLChildIndex::Group& g, std::string_view w) { return g.name < w; });
  if (group == index.groups.end() || group->name != name) return {nullptr, nullptr};
  const TXMLNode* const* first = index.nodes.data() + group->first;
  return {first, first + group->count};
}

const TXMLNode* findChild(const TXMLNode* node, std::string_view component) {
  if (!node) return nullptr;
  std::string_view name = elementName(component);
  int index = elementIndex(component);
  auto [first, last] = namedChildren(node, name);
  return index >= 1 && index <= last - first ? first[index - 1] : nullptr;
}

// Walks the element path of `path` (every component but the last) from `node`; the last
// component is left in `last`. Queries split paths this way without making strings.
const TXMLNode* walkElements(const TXMLNode* node, std::string_view path, std::string_view& last) {
  for (size_t dot = path.find('.'); node && dot != std::string_view::npos; dot = path.find('.')) {
    node = findChild(node, path.substr(0, dot));
    path.remove_prefix(dot + 1);
  }
  last = path;
  return node;
}

}  // namespace

std::string TXML::ElementName(const std::string& component) { return std::string(elementName(component)); }

int TXML::ElementIndex(const std::string& component) { return elementIndex(component); }

const TXMLNode* TXML::FindChild(const TXMLNode* node, const std::string& component) {
  return findChild(node, component);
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
  auto [first, last] = namedChildren(node, name);
  return int(last - first);
}

std::string TXML::NameText(const TXMLNode* node) {
  return node ? std::string(node->Name.view()) : std::string();
}

const TXMLNode* TXML::FindAttribute(const TXMLNode* node, const std::string& path) {
  std::string_view wanted;
  const TXMLNode* element = walkElements(node, path, wanted);
  if (!element) return nullptr;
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
  std::string head = ValueText(a, 18);
  if (head.size() < 18 || head[0] != 'B' || head[1] != 'M') throw platform::AppError("Bitmap ist ung\xFCltig.");
  return ValueText(a);
}

int TXML::CountNodes(const TXMLNode* node, const std::string& path) const {
  std::string_view last;
  const TXMLNode* element = walkElements(node, path, last);
  return CountChildren(element, last);
}
