#include "installer/host/package_writer.h"

#include <cstdint>
#include <limits>

#include "installer/host/xml.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"

namespace {

size_t blockSize(const std::optional<std::string>& block) {
  if (!block) return 0;
  if (block->size() > size_t(std::numeric_limits<int32_t>::max()))
    throw platform::AppError("Ein Eintrag von " + std::to_string(block->size()) +
                             " Bytes ist f\xFCr ein Installationspaket zu gro\xDF (h\xF6" "chstens " +
                             std::to_string(std::numeric_limits<int32_t>::max()) + " Bytes).");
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
  for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

void appendBlock(std::string& out, const std::optional<std::string>& block) {
  if (!block) return;
  appendInt32(out, uint32_t(block->size()));
  appendInt32(out, 0);
  out += *block;
}

void appendList(std::string& out, const std::vector<PackageNode>& list);

void appendNode(std::string& out, const PackageNode& n, bool hasNext) {
  char record[TXML::kRecordSize] = {};
  record[24] = n.name ? 1 : 0;
  record[26] = n.value ? 1 : 0;
  record[27] = n.attributes.empty() ? 0 : 1;
  record[28] = n.children.empty() ? 0 : 1;
  record[29] = hasNext ? 1 : 0;
  out.append(record, sizeof record);
  appendBlock(out, n.name);
  appendBlock(out, n.value);
  appendList(out, n.attributes);
  appendList(out, n.children);
}

void appendList(std::string& out, const std::vector<PackageNode>& list) {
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
  out.reserve(nodeSize(root));
  appendNode(out, root, false);
  return out;
}

void writePackageFile(const std::filesystem::path& path, const PackageNode& root) {
  platform::writeNativeFileAtomically(path, packageBytes(root));
}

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
