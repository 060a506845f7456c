#pragma once
// The folder chooser: a modal window with a caption strip, a box of starting points (the file
// system's root and the home folder stand in for drives), a folder list and, when allowed, a
// button that creates a new folder on the spot. Built anew at every Execute.
//
// Folders are Windows-1252 texts with '/' between folders; a chosen folder always ends with '/'.
#include <QImage>
#include <string>

class QDialog;
class QLabel;
class QListWidget;
class QComboBox;

class TLMOrdnerDialog {
 public:
  std::string InitialDir;
  std::string Directory;  // set when the user confirms
  std::string Title;
  bool AllowNewDir = true;

  // Shows the window modally; true when the user confirmed with "Okay".
  bool Execute();

 private:
  struct Window;
  // Browsing moves the program's current folder, as the list of the framework does.
  void setFolder(Window& w, const std::string& folder);
  void refresh(Window& w);
  void newFolder(Window& w);
};

// The 32 x 16 picture of the new-folder button (normal and greyed half).
QImage ordnerBild();
