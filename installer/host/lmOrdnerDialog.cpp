/*
 * Lets the user pick a folder in a modal window, using the process's current folder as the
 * browsing state. Execute builds the widgets and connects them; a double click, a choice in the
 * drive box or a newly created folder goes through setFolder, which changes the current folder and
 * calls refresh to rebuild the list, the box and the label from it. The label's text is also data:
 * Execute returns it as the chosen folder and newFolder puts the new name behind it. Nothing
 * restores the current folder afterwards, so it stays where browsing left it even after a cancel.
 */
#include "installer/host/lmOrdnerDialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <vector>

#include "components/label90.h"
#include "platform/core/files.h"
#include "platform/core/message_box.h"
#include "platform/qt/font.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/window_placement.h"

namespace fs = std::filesystem;

namespace {

constexpr int kButtonWidth = 75, kButtonHeight = 25, kEditHeight = 21;

// A bevel shaped as a bottom line: a shadow line above a highlight line at its lower edge.
class BottomLine : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The two lines fill the lowest two pixel rows: at a height of 5 the shadow is at y = 3 and
    // the highlight at y = 4.
    int y = height() - 2;
    p.setPen(QColor(128, 128, 128));
    p.drawLine(0, y, width() - 1, y);
    p.setPen(Qt::white);
    p.drawLine(0, y + 1, width() - 1, y + 1);
  }
};

// Double clicks open the folder under the mouse.
class FolderList : public QListWidget {
 public:
  using QListWidget::QListWidget;
  std::function<void(QListWidgetItem*)> onOpen;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    QListWidget::mouseDoubleClickEvent(e);
    // The base class handles the event first, because onOpen leads to refresh, which clears the
    // list and deletes its items. A double click on empty space finds no item and does nothing.
    if (QListWidgetItem* item = itemAt(e->position().toPoint()); item && onOpen) onOpen(item);
  }
};

// The dialog has no parent, so the caller owns it; both callers hold it in a unique_ptr. The
// window flags ask for a title but no close button, which leaves the buttons and the Escape key to
// end it.
QDialog* toolWindow(int width, int height, const std::string& caption) {
  auto* d = new QDialog;
  d->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  d->setFixedSize(width, height);
  d->setWindowTitle(platform::toQString(caption));
  d->setFont(platform::Font::pixels("MS Sans Serif", 11).toQFont());
  return d;
}

QPushButton* button(QDialog* d, const char* objectName, const char* text, int left, int top, int width) {
  auto* b = new QPushButton(platform::toQString(text), d);
  b->setObjectName(objectName);
  // With auto-default on, a focused button would take the Enter key away from the one set as
  // default.
  b->setAutoDefault(false);
  b->setGeometry(left, top, width, kButtonHeight);
  return b;
}

// With a trailing separator, as the chooser hands folders out.
std::string withSeparator(std::string folder) {
  // An empty folder becomes "/", and a folder that already ends in '/' is left as it is.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string currentFolder() {
  std::error_code ec;
  fs::path p = fs::current_path(ec);
  // Empty when the current folder can't be determined, for instance because it was deleted.
  return ec ? std::string() : platform::systemPath(p);
}

}  // namespace

// The state of one Execute call, shared by its handlers through a reference. The widgets belong to
// the dialog, so the pointers are valid just as long as the dialog lives.
struct TLMOrdnerDialog::Window {
  QDialog* dialog = nullptr;
  QComboBox* drives = nullptr;
  QListWidget* list = nullptr;
  QLabel* current = nullptr;
  bool confirmed = false;
};

QImage ordnerBild() {
  QImage img(32, 16, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  // The left half is drawn in colour and the right half in greys, with the same shapes 16 pixels
  // further on; Execute cuts out the left one for its button.
  for (int half = 0; half < 2; ++half) {
    int x = half * 16;
    QColor body = half == 0 ? QColor(255, 255, 0) : QColor(192, 192, 192);
    QColor edge = half == 0 ? QColor(128, 128, 0) : QColor(128, 128, 128);
    p.setPen(edge);
    p.setBrush(body);
    p.drawRect(x + 1, 5, 12, 9);          // folder body
    p.drawRect(x + 1, 3, 5, 2);           // its tab
    p.setPen(half == 0 ? QColor(255, 0, 0) : QColor(128, 128, 128));
    p.drawLine(x + 12, 0, x + 12, 6);     // the star of "new"
    p.drawLine(x + 9, 3, x + 15, 3);
    p.drawLine(x + 10, 1, x + 14, 5);
    p.drawLine(x + 10, 5, x + 14, 1);
  }
  return img;
}

// Rebuilds everything shown from the current folder. The list, the drive box and the label must
// exist before the first call. If the current folder is gone, the list ends up empty and the label
// shows "/".
void TLMOrdnerDialog::refresh(Window& w) {
  std::string folder = currentFolder();
  w.list->clear();
  std::error_code hereError;  // the current folder may have been removed meanwhile
  fs::path here = fs::current_path(hereError);
  // The open folders from the root down, then the sub-folders, as the framework's list shows.
  std::vector<fs::path> ancestors;
  for (fs::path p = here; !p.empty(); p = p.parent_path()) {
    ancestors.push_back(p);
    // The parent of the root is the root itself, so without this stop the loop would never end.
    if (p == p.root_path()) break;
  }
  std::reverse(ancestors.begin(), ancestors.end());
  int depth = 0;
  auto add = [&](const fs::path& p, int indent) {
    // The root has no file name and is shown by its whole path.
    std::string shown = p == p.root_path() ? platform::systemPath(p) : platform::systemPath(p.filename());
    auto* item = new QListWidgetItem(QString(indent * 2, ' ') + platform::toQString(shown), w.list);
    // The shown text is indented and holds just the last name, so the full path travels with the
    // item for onOpen.
    item->setData(Qt::UserRole, QString::fromStdString(p.string()));
  };
  // For /usr/lib this adds "/" without indent, "usr" after 2 spaces and "lib" after 4; depth is
  // then 3, so the sub-folders get 6.
  for (const auto& a : ancestors) add(a, depth++);
  // At this point the last row is the current folder; once the sub-folders are added it no longer
  // is.
  w.list->setCurrentRow(w.list->count() - 1);
  std::vector<fs::path> subs;
  std::error_code ec;
  for (fs::directory_iterator it(here, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code typeError;
    if (it->is_directory(typeError)) subs.push_back(it->path());
  }
  std::sort(subs.begin(), subs.end());
  for (const auto& s : subs) add(s, depth);

  // The starting point that holds the folder.
  int best = 0;
  // "/" matches every absolute folder, so the later, more specific home entry wins when it matches
  // too. The separators on both sides keep /home/ab from counting as inside /home/a.
  for (int i = 0; i < w.drives->count(); ++i) {
    std::string root = withSeparator(platform::fromQString(w.drives->itemData(i).toString()));
    if (withSeparator(folder).rfind(root, 0) == 0) best = i;
  }
  w.drives->blockSignals(true);
  w.drives->setCurrentIndex(best);
  w.drives->blockSignals(false);
  w.current->setText(platform::toQString(withSeparator(folder)));
}

void TLMOrdnerDialog::setFolder(Window& w, const std::string& folder) {
  std::error_code ec;
  // When the change fails, the current folder and the display both stay as they were.
  fs::current_path(platform::nativePath(folder), ec);
  if (!ec) refresh(w);
}

bool TLMOrdnerDialog::Execute() {
  // Declared before the dialog, so it is destroyed after it; the handlers hold a reference to it.
  Window w;
  std::unique_ptr<QDialog> window(toolWindow(400, 300, Title));
  w.dialog = window.get();
  QDialog* d = w.dialog;
  const int cw = d->width(), ch = d->height();

  auto* strip = new TLabel90(d);
  strip->setObjectName("Strip");
  const int sw = strip->width();  // its constructed width; it fits itself to the caption later
  strip->setAlign(TAlign::alLeft);
  strip->setCaption(" " + Title);

  const int left = sw + 15, buttonTop = ch - kButtonHeight - 5;
  QPushButton* okay = button(d, "Okay", "Okay", left, buttonTop, kButtonWidth);
  okay->setDefault(true);
  QObject::connect(okay, &QPushButton::clicked, d, [&w] {
    w.confirmed = true;
    w.dialog->accept();
  });
  QPushButton* cancel = button(d, "Abbruch", "Abbruch", left + kButtonWidth + 5, buttonTop, kButtonWidth);
  QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);

  auto* bevel = new BottomLine(d);
  bevel->setObjectName("Bevel");
  bevel->setGeometry(left, buttonTop - 10, cw - sw - 30, 5);

  w.drives = new QComboBox(d);
  w.drives->setObjectName("DriveBox");
  // With the button, the box ends at x = 335 and the button runs from 340 to 385, whatever the
  // strip's width. That is also where the list and the bevel end, and the box itself when there is
  // no button.
  w.drives->setGeometry(left, 5, cw - sw - (AllowNewDir ? 80 : 30), 25);
  w.drives->addItem("/", QString("/"));
  QString home = QDir::homePath();
  if (home != "/") w.drives->addItem(home, home);

  if (AllowNewDir) {
    auto* newDir = new QToolButton(d);
    newDir->setObjectName("NewFolder");
    newDir->setFocusPolicy(Qt::NoFocus);
    newDir->setAutoRaise(true);
    const int x = w.drives->x() + w.drives->width() + 5;
    newDir->setGeometry(x, 5, cw - x - 15, w.drives->height() - 4);  // the box's client height
    newDir->setIcon(QIcon(QPixmap::fromImage(ordnerBild().copy(0, 0, 16, 16))));
    newDir->setToolTip(platform::toQString("Neuen Ordner erstellen"));
    QObject::connect(newDir, &QToolButton::clicked, d, [this, &w] { newFolder(w); });
  }

  auto* list = new FolderList(d);
  w.list = list;
  w.list->setObjectName("FolderList");
  w.list->setGeometry(left, 5 + 25 + 5, cw - sw - 30, 180);
  list->onOpen = [this, &w](QListWidgetItem* item) {
    // The path is copied out of the item before setFolder runs, as the refresh in it deletes the
    // item.
    setFolder(w, platform::systemPath(fs::path(item->data(Qt::UserRole).toString().toStdString())));
  };

  // A placeholder: refresh replaces the text before the window is shown.
  w.current = new QLabel(platform::toQString("Aktueller Ordner"), d);
  w.current->setObjectName("CurrentFolder");
  // Otherwise a folder name that looks like HTML would be rendered as rich text.
  w.current->setTextFormat(Qt::PlainText);
  w.current->setGeometry(left, w.list->y() + 180 + 5, cw - sw - 30, 13);

  QObject::connect(w.drives, &QComboBox::activated, d, [this, &w](int i) {
    setFolder(w, platform::fromQString(w.drives->itemData(i).toString()));
  });

  if (!InitialDir.empty()) {
    try {
      std::error_code ec;
      fs::current_path(platform::nativePath(InitialDir), ec);  // a bad folder leaves the list where it is
    } catch (const std::exception&) {
    }
  }
  refresh(w);

  // Centred on the screen.
  platform::centreOnScreen(*d);
  d->exec();
  // Directory keeps its earlier value when the user cancels. The label's text already ends with
  // '/'.
  if (w.confirmed) Directory = platform::fromQString(w.current->text());
  return w.confirmed;
}

// Asks for a name in a second modal window, creates that folder inside the one shown by the label
// and moves into it.
void TLMOrdnerDialog::newFolder(Window& w) {
  std::unique_ptr<QDialog> window(toolWindow(320, 110, "Einen neuen Ordner erstellen..."));
  QDialog* d = window.get();
  const int cw = d->width(), ch = d->height();
  auto* edit = new QLineEdit(platform::toQString("Neuer Ordner"), d);
  edit->setObjectName("NewFolderName");
  edit->setGeometry(5, 5, 200, kEditHeight);
  auto* label = new QLabel(platform::toQString("Name des neuen Ordners"), d);
  label->setGeometry(5, 5 + kEditHeight + 2, 200, 13);
  const int top = ch - kButtonHeight - 5;
  bool confirmed = false;
  QPushButton* create = button(d, "Create", "Ordner erstellen", 5, top, kButtonWidth + 30);
  create->setDefault(true);
  QObject::connect(create, &QPushButton::clicked, d, [&] {
    confirmed = true;
    d->accept();
  });
  QPushButton* cancel = button(d, "Abbruch", "Abbruch", 5 + create->width() + 5, top, kButtonWidth);
  QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
  auto* bevel = new BottomLine(d);
  bevel->setGeometry(5, top - 10, cw - 10, 5);
  platform::centreOnScreen(*d);
  d->exec();
  // Read before the window is destroyed, since the edit belongs to it. The label ends with '/', so
  // "/tmp/" and "Neuer Ordner" join without a separator.
  std::string path = platform::fromQString(w.current->text()) + platform::fromQString(edit->text());
  window.reset();
  if (!confirmed) return;
  bool made = false;
  try {
    std::error_code ec;
    // create_directory also returns false, without an error, for a folder that already exists, so
    // a name in use ends in the message below.
    made = fs::create_directory(platform::nativePath(path), ec) && !ec;
  } catch (const std::exception&) {
  }
  if (!made) {
    platform::showMessage("Ordner konnte nicht angelegt werden!", "Fehler", platform::MsgIcon::Error);
    return;
  }
  setFolder(w, path);
}
