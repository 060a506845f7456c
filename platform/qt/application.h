#pragma once
// The application object of both programs. An exception that reaches the event loop is shown in
// the standard error box (caption: the application's title) and the program goes on.
#include <QApplication>
#include <string>

namespace platform {

class Application : public QApplication {
 public:
  // Installs the Qt message box, Qt's German texts, our font substitutes and the program cursors.
  Application(int& argc, char** argv);

  const std::string& Title() const { return title_; }  // Windows-1252
  void setTitle(const std::string& title);

  bool notify(QObject* receiver, QEvent* event) override;

  // The default error report itself.
  void showException(const std::string& message) const;

 private:
  std::string title_;
};

Application* application();  // null while none exists

}  // namespace platform
