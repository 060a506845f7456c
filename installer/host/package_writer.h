#pragma once
// Writes package files in the format the installer's document reads: a pre-order dump of node
// records and data blocks, reserved fields zero.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct PackageNode {
  std::optional<std::string> name;
  std::optional<std::string> value;
  std::vector<PackageNode> attributes;
  std::vector<PackageNode> children;
};

// The file's bytes for the tree below `root`, without a digest. A name or value longer than a
// block can announce raises platform::AppError.
std::string packageBytes(const PackageNode& root);

// Appends the digest of everything in `package` (package_digest.h).
void appendDigest(std::string& package);

// The tree's bytes and their digest, written through a temporary file, so a failed write leaves
// an existing package as it was.
void writePackageFile(const std::filesystem::path& path, const PackageNode& root);

struct PackagedFile {
  std::string id;     // Windows-1252
  std::string bytes;  // stored raw
};

// The installer's layout: xml.program.text holds the script, xml.binfiles.file[i] holds the
// attributes id and bin of file i.
PackageNode setupPackage(std::string script, std::vector<PackagedFile> files);

// The same layout written to the package file `path` as it goes, with the files read from disk
// piece by piece and the digest at its end: neither the files nor the package are held in
// memory. Written through a temporary file like writePackageFile. Raises AppError when a file
// cannot be read, is too big for a package, or changes its size meanwhile.
struct PackagedSource {
  std::string id;  // Windows-1252
  std::string file;  // a file-system path
};
void writeSetupPackageFile(const std::filesystem::path& path, const std::string& script,
                           const std::vector<PackagedSource>& files);
