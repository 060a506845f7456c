#include "components/align.h"

#include <QEvent>

namespace {

class AlignKeeper : public QObject {
 public:
  AlignKeeper(QWidget* control, TAlign align) : QObject(control), control_(control), align_(align) {
    if (QWidget* p = control->parentWidget()) p->installEventFilter(this);
    place();
  }
  void setAlign(TAlign a) { align_ = a; place(); }

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == control_->parentWidget() && e->type() == QEvent::Resize) place();
    return false;
  }

 private:
  void place() {
    QWidget* p = control_->parentWidget();
    if (!p || align_ == TAlign::alNone) return;
    const int W = p->width(), H = p->height();
    QRect r = control_->geometry();
    switch (align_) {
      case TAlign::alTop: r = QRect(0, 0, W, r.height()); break;
      case TAlign::alBottom: r = QRect(0, H - r.height(), W, r.height()); break;
      case TAlign::alLeft: r = QRect(0, 0, r.width(), H); break;
      case TAlign::alRight: r = QRect(W - r.width(), 0, r.width(), H); break;
      case TAlign::alClient: r = QRect(0, 0, W, H); break;
      case TAlign::alNone: break;
    }
    control_->setGeometry(r);
  }

  QWidget* control_;
  TAlign align_;
};

}  // namespace

void applyAlign(QWidget* control, TAlign align) {
  for (QObject* child : control->children())
    if (auto* keeper = dynamic_cast<AlignKeeper*>(child)) return keeper->setAlign(align);
  if (align != TAlign::alNone) new AlignKeeper(control, align);
}
