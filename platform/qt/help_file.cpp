/*
 * Reads objects out of a compiled help archive through functions looked up at run time. open()
 * fills the function table, opens the archive and hands both to a HelpFile; read() then resolves a
 * path to a unit and copies its bytes out. The table has to outlive the archive handle, because
 * closing the archive goes through it too.
 */
#include "platform/qt/help_file.h"

#include <chm_lib.h>
#include <dlfcn.h>

namespace platform {

struct HelpFile::Library {
  void* handle = nullptr;
  chmFile* (*open)(const char*) = nullptr;
  void (*close)(chmFile*) = nullptr;
  int (*resolve)(chmFile*, const char*, chmUnitInfo*) = nullptr;
  LONGINT64 (*retrieve)(chmFile*, chmUnitInfo*, unsigned char*, LONGUINT64, LONGINT64) = nullptr;

  // Also runs on the early returns of open(), when the handle may still be null.
  ~Library() {
    if (handle) dlclose(handle);
  }
};

namespace {

template <typename F>
bool lookUp(void* handle, const std::string& name, F& function) {
  function = reinterpret_cast<F>(dlsym(handle, name.c_str()));
  return function != nullptr;
}

}  // namespace

HelpFile::Opened HelpFile::open(const std::string& path, const HelpLibrary& which) {
  auto lib = std::make_shared<Library>();
  lib->handle = dlopen(which.library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib->handle) return {Status::NoLibrary, nullptr};
  if (!lookUp(lib->handle, which.openFunction, lib->open) || !lookUp(lib->handle, "chm_close", lib->close) ||
      !lookUp(lib->handle, "chm_resolve_object", lib->resolve) ||
      !lookUp(lib->handle, "chm_retrieve_object", lib->retrieve))
    return {Status::NoFunction, nullptr};
  chmFile* file = lib->open(path.c_str());
  if (!file) return {Status::NoFile, nullptr};
  // The constructor is private, so std::make_shared could not reach it.
  return {Status::Open, std::shared_ptr<const HelpFile>(new HelpFile(std::move(lib), file))};
}

HelpFile::HelpFile(std::shared_ptr<Library> library, void* file) : library_(std::move(library)), file_(file) {}

// The body runs before library_ is released, so the code behind close() is still loaded here.
HelpFile::~HelpFile() { library_->close(static_cast<chmFile*>(file_)); }

std::optional<QByteArray> HelpFile::read(const std::string& path) const {
  chmFile* file = static_cast<chmFile*>(file_);
  chmUnitInfo info{};
  if (library_->resolve(file, path.c_str(), &info) != CHM_RESOLVE_SUCCESS) return std::nullopt;
  // Help pages and their pictures are small; anything absurd is refused rather than allocated.
  if (info.length > 64u * 1024 * 1024) return std::nullopt;
  QByteArray data(qsizetype(info.length), Qt::Uninitialized);
  LONGINT64 got = library_->retrieve(file, &info, reinterpret_cast<unsigned char*>(data.data()), 0,
                                     LONGINT64(info.length));
  // A short read counts as a failure; otherwise the caller would get the uninitialised rest of the
  // buffer.
  if (got < 0 || LONGUINT64(got) != info.length) return std::nullopt;
  return data;
}

}  // namespace platform
