#pragma once
// The help window: pages of a compiled help file in a text browser. Links, pictures and style
// sheets are read from the same file; addresses on the web go to the default browser.
#include <QTextBrowser>
#include <memory>
#include <string>

#include "platform/qt/help_file.h"

namespace ratefix {

class THelpWindow : public QTextBrowser {
 public:
  explicit THelpWindow(QWidget* parent = nullptr);

  // Shows `page` (a path inside the file) and keeps the file for the links.
  void showTopic(std::shared_ptr<const platform::HelpFile> file, const std::string& page);

  QVariant loadResource(int type, const QUrl& name) override;

 private:
  std::shared_ptr<const platform::HelpFile> file_;

  void followLink(const QUrl& link);
};

}  // namespace ratefix
