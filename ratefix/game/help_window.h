#pragma once
// The help window: pages of a compiled help file in a text browser. Links, pictures and style
// sheets are read from the same file; addresses on the web go to the default browser.
#include <QTextBrowser>
#include <memory>
#include <optional>
#include <string>

struct chmFile;
struct chmUnitInfo;

namespace ratefix {

// The functions of the help library, looked up at run time.
struct ChmFunctions {
  chmFile* (*open)(const char*) = nullptr;
  void (*close)(chmFile*) = nullptr;
  int (*resolve)(chmFile*, const char*, chmUnitInfo*) = nullptr;
  long long (*retrieve)(chmFile*, chmUnitInfo*, unsigned char*, unsigned long long, long long) = nullptr;
};

// An open help file. Keeps the library loaded for as long as a page may still need it.
class ChmArchive {
 public:
  ChmArchive(void* library, ChmFunctions functions, chmFile* file);
  ~ChmArchive();
  ChmArchive(const ChmArchive&) = delete;
  ChmArchive& operator=(const ChmArchive&) = delete;

  bool isOpen() const { return file_ != nullptr; }
  // The object at that path inside the file ("/hauptue.html"); nothing when it is not there.
  std::optional<QByteArray> read(const std::string& path) const;

 private:
  void* library_;
  ChmFunctions fn_;
  chmFile* file_;
};

class THelpWindow : public QTextBrowser {
 public:
  explicit THelpWindow(QWidget* parent = nullptr);

  // Shows `page` (a path inside the archive) and keeps the archive for the links.
  void showTopic(std::shared_ptr<ChmArchive> archive, const std::string& page);

  QVariant loadResource(int type, const QUrl& name) override;

 private:
  std::shared_ptr<ChmArchive> archive_;

  void followLink(const QUrl& link);
};

}  // namespace ratefix
