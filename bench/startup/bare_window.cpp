// The yardstick of the start-up benchmark: a bare Qt main window with a menu bar, the least a
// windowed Qt program with menus does before its window is mapped.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Bare");
  QMenu* menu = window.menuBar()->addMenu("&Datei");
  menu->addAction("&Beenden", &window, &QWidget::close);
  window.resize(795, 398);
  window.show();
  return app.exec();
}
