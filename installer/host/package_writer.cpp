/*
 * Serialises packages as a tree of nodes: a fixed-size record of flags, then the name and value
 * blocks, then the attributes and the children. A tree in memory goes through packageBytes, while
 * writeSetupPackageFile streams file contents through PackageSink without holding them all. It
 * writes by hand the same layout that setupPackage builds as a tree, so a change to one has to be
 * made in the other. Both ways of writing a file end it with the digest trailer.
 */
#include "installer/host/package_writer.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "installer/host/package_digest.h"
#include "installer/host/xml.h"
#include "platform/core/error_text.h"
#include "platform/core/errors.h"
#include "platform/core/file_reader.h"
#include "platform/core/files.h"
#include "platform/core/sha256.h"
#include "platform/core/streamed_file.h"

namespace {

void checkBlockSize(uint64_t size) {
  // 2147483647 bytes still pass and one more throws, so a size that passed fits the 32-bit field
  // of the block header.
  if (size > uint64_t(std::numeric_limits<int32_t>::max()))
    throw platform::AppError("Ein Eintrag von " + std::to_string(size) +
                             " Bytes ist f\xFCr ein Installationspaket zu gro\xDF (h\xF6" "chstens " +
                             std::to_string(std::numeric_limits<int32_t>::max()) + " Bytes).");
}

// An absent block takes no space, while a present but empty one still takes its header. The limit
// is checked here and not in appendBlock, so a tree has to be measured before it is written.
size_t blockSize(const std::optional<std::string>& block) {
  if (!block) return 0;
  checkBlockSize(block->size());
  return TXML::kBlockHeaderSize + block->size();
}

size_t listSize(const std::vector<PackageNode>& list);

size_t nodeSize(const PackageNode& n) {
  return TXML::kRecordSize + blockSize(n.name) + blockSize(n.value) + listSize(n.attributes) +
         listSize(n.children);
}

// Lists are walked in loops; only nesting depth uses the call stack.
size_t listSize(const std::vector<PackageNode>& list) {
  size_t total = 0;
  for (const PackageNode& n : list) total += nodeSize(n);
  return total;
}

void appendInt32(std::string& out, uint32_t v) {
  // Lowest byte first on any machine: 258 becomes 02 01 00 00.
  for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

void appendBlockHeader(std::string& out, uint64_t size) {
  appendInt32(out, uint32_t(size));
  appendInt32(out, 0);
}

void appendBlock(std::string& out, const std::optional<std::string>& block) {
  if (!block) return;
  appendBlockHeader(out, block->size());
  out += *block;
}

void appendList(std::string& out, const std::vector<PackageNode>& list);

struct RecordFlags {
  bool name = false, value = false, attributes = false, children = false, next = false;
};

void appendRecord(std::string& out, RecordFlags f) {
  // Bytes without a flag, 25 among them, stay zero.
  char record[TXML::kRecordSize] = {};
  record[24] = f.name ? 1 : 0;
  record[26] = f.value ? 1 : 0;
  record[27] = f.attributes ? 1 : 0;
  record[28] = f.children ? 1 : 0;
  record[29] = f.next ? 1 : 0;
  out.append(record, sizeof record);
}

// The flags announce which parts follow, so they must agree with the blocks and lists appended
// below, in this order.
void appendNode(std::string& out, const PackageNode& n, bool hasNext) {
  appendRecord(out, {.name = bool(n.name), .value = bool(n.value), .attributes = !n.attributes.empty(),
                     .children = !n.children.empty(), .next = hasNext});
  appendBlock(out, n.name);
  appendBlock(out, n.value);
  appendList(out, n.attributes);
  appendList(out, n.children);
}

void appendList(std::string& out, const std::vector<PackageNode>& list) {
  // Siblings are chained by the flag instead of a count: three nodes carry next as 1, 1, 0.
  for (size_t i = 0; i < list.size(); ++i) appendNode(out, list[i], i + 1 < list.size());
}

PackageNode attribute(std::string name, std::string value) {
  PackageNode a;
  a.name = std::move(name);
  a.value = std::move(value);
  return a;
}

PackageNode element(std::string name) {
  PackageNode e;
  e.name = std::move(name);
  return e;
}

}  // namespace

std::string packageBytes(const PackageNode& root) {
  std::string out;
  // Besides reserving the exact size, nodeSize throws for a block that is too large before a byte
  // is written.
  out.reserve(nodeSize(root));
  appendNode(out, root, false);
  return out;
}

void appendDigest(std::string& package) {
  // The digest and the length cover the package as it is before the trailer is added, so this has
  // to be the last change to the bytes.
  platform::Sha256 sha;
  sha.update(package);
  package += package_digest::trailer(sha.finish(), package.size());
}

void writePackageFile(const std::filesystem::path& path, const PackageNode& root) {
  std::string bytes = packageBytes(root);
  appendDigest(bytes);
  platform::writeNativeFileAtomically(path, bytes);
}

// Takes its arguments by value and moves them into the tree, so a caller that moves them in avoids
// copying the file contents.
PackageNode setupPackage(std::string script, std::vector<PackagedFile> files) {
  PackageNode program = element("program");
  program.attributes.push_back(attribute("text", std::move(script)));
  PackageNode binfiles = element("binfiles");
  binfiles.children.reserve(files.size());
  for (PackagedFile& f : files) {
    PackageNode file = element("file");
    file.attributes.push_back(attribute("id", std::move(f.id)));
    file.attributes.push_back(attribute("bin", std::move(f.bytes)));
    binfiles.children.push_back(std::move(file));
  }
  PackageNode xml = element("xml");
  xml.children.push_back(std::move(program));
  xml.children.push_back(std::move(binfiles));
  PackageNode root;
  root.children.push_back(std::move(xml));
  return root;
}

namespace {

// The package as it is written: every byte goes through the digest on its way to the file.
class PackageSink {
  // Content is read and passed on in pieces of 1 MiB. appendFile reads at most one piece onto less
  // than one pending, so it keeps the buffer below 2 MiB.
  static constexpr size_t kPiece = 1 << 20;

 public:
  explicit PackageSink(const std::filesystem::path& path) : file_(path) {}

  // The reference stays valid across drain, which empties the string but doesn't replace it.
  std::string& pending() { return pending_; }  // small pieces collect here

  void drain() {
    // Digest, file and total must take in the same bytes, or the trailer wouldn't match what was
    // written.
    sha_.update(pending_);
    file_.append(pending_);
    total_ += pending_.size();
    pending_.clear();
  }

  // The file's `size` bytes, read piece by piece into what is pending; written out whenever a
  // piece is full.
  void appendFile(const PackagedSource& f, uint64_t size) {
    const std::string shown = platform::systemPath(f.file);
    int error = 0;
    auto in = platform::FileReader::open(f.file, error);
    if (!in)
      throw platform::AppError("Die Datei \"" + shown + "\" kann nicht gelesen werden: " +
                               platform::localizedErrorText(error));
    // A file of 2.5 MiB is read as 1, 1 and 0.5 MiB.
    for (uint64_t done = 0; done < size;) {
      if (pending_.size() >= kPiece) drain();
      size_t want = size_t(std::min<uint64_t>(size - done, kPiece));
      size_t at = pending_.size();
      pending_.resize(at + want);
      // The block header with the size is already out, so a file that has become shorter can't be
      // packed any more.
      if (in->readAt(done, pending_.data() + at, want, shown) != want) changed(shown);
      done += want;
    }
    char more;
    // A byte readable at offset size means that the file has grown since it was measured.
    if (in->readAt(size, &more, 1, shown) != 0) changed(shown);
    if (pending_.size() >= kPiece) drain();
  }

  void finish() {
    // What is still pending must be hashed and counted before the trailer is made from both.
    drain();
    file_.append(package_digest::trailer(sha_.finish(), total_));
    file_.commit();
  }

 private:
  [[noreturn]] static void changed(const std::string& shown) {
    throw platform::AppError("Die Datei \"" + shown + "\" hat sich beim Packen ge\xE4ndert.");
  }

  platform::StreamedFile file_;
  platform::Sha256 sha_;
  std::string pending_;
  uint64_t total_ = 0;
};

// An element or attribute as the setup layout writes it: its record and name block.
void appendNamed(std::string& out, const char* name, RecordFlags flags) {
  // Set here so that callers name just the other flags. For a value, the caller appends the header
  // and bytes right after this call.
  flags.name = true;
  appendRecord(out, flags);
  appendBlockHeader(out, std::strlen(name));
  out += name;
}

// Measures a file before its entry is begun. The size goes into the block header, and appendFile
// holds the file to it.
uint64_t sourceSize(const PackagedSource& f) {
  std::error_code ec;
  uint64_t size = std::filesystem::file_size(std::filesystem::path(f.file), ec);
  if (ec)
    throw platform::AppError("Die Datei \"" + platform::systemPath(f.file) + "\" kann nicht gelesen werden: " +
                             platform::localizedErrorText(ec.value()));
  checkBlockSize(size);
  return size;
}

}  // namespace

void writeSetupPackageFile(const std::filesystem::path& path, const std::string& script,
                           const std::vector<PackagedSource>& files) {
  // Checked before the sink is created, so a script that is too large fails before any output is
  // begun.
  checkBlockSize(script.size());
  PackageSink sink(path);
  std::string& out = sink.pending();
  // The root has no name; its record says just that children follow.
  appendRecord(out, {.children = true});
  appendNamed(out, "xml", {.children = true});
  appendNamed(out, "program", {.attributes = true, .next = true});
  appendNamed(out, "text", {.value = true});
  appendBlockHeader(out, script.size());
  out += script;
  // Without files the element is still written, but its flag must be off, as no child record
  // follows.
  appendNamed(out, "binfiles", {.children = !files.empty()});
  for (size_t i = 0; i < files.size(); ++i) {
    checkBlockSize(files[i].id.size());
    const uint64_t size = sourceSize(files[i]);
    appendNamed(out, "file", {.attributes = true, .next = i + 1 < files.size()});
    appendNamed(out, "id", {.value = true, .next = true});
    appendBlockHeader(out, files[i].id.size());
    out += files[i].id;
    appendNamed(out, "bin", {.value = true});
    appendBlockHeader(out, size);
    // An empty file is complete with its header of size 0 and isn't opened.
    if (size > 0) sink.appendFile(files[i], size);
  }
  sink.finish();
}
