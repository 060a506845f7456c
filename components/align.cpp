#include "components/align.h"

#include <QEvent>
#include <algorithm>
#include <vector>

namespace {

class AlignKeeper;

// Places every aligned child of `parent` as the framework does: the top and bottom ones first,
// then the left and right ones, each taking its edge of what the earlier ones left; the filling
// ones get the rest. Among controls of one alignment the one nearer its edge comes first; on a
// tie the one just aligned (`newest`), else the one made first.
void layOut(QWidget* parent, const QWidget* newest = nullptr);

class AlignKeeper : public QObject {
 public:
  AlignKeeper(QWidget* control, TAlign align) : QObject(control), control_(control), align_(align) {
    if (QWidget* p = control->parentWidget()) p->installEventFilter(this);
    layOut(control->parentWidget(), control);
  }
  void setAlign(TAlign a) {
    align_ = a;
    layOut(control_->parentWidget(), control_);
  }
  TAlign align() const { return align_; }
  QWidget* control() const { return control_; }

  bool eventFilter(QObject* watched, QEvent* e) override {
    // One keeper of the parent lays out all its aligned children.
    if (watched == control_->parentWidget() && e->type() == QEvent::Resize && isFirstKeeper()) layOut(control_->parentWidget());
    return false;
  }

 private:
  bool isFirstKeeper() const;

  QWidget* control_;
  TAlign align_;
};

AlignKeeper* keeperOf(QObject* control) {
  for (QObject* child : control->children())
    if (auto* keeper = dynamic_cast<AlignKeeper*>(child)) return keeper;
  return nullptr;
}

std::vector<AlignKeeper*> alignedChildren(QWidget* parent) {
  std::vector<AlignKeeper*> aligned;
  for (QObject* child : parent->children())
    if (auto* w = qobject_cast<QWidget*>(child); w && !w->isHidden())
      if (AlignKeeper* k = keeperOf(w); k && k->align() != TAlign::alNone) aligned.push_back(k);
  return aligned;
}

bool AlignKeeper::isFirstKeeper() const {
  auto aligned = alignedChildren(control_->parentWidget());
  return !aligned.empty() && aligned.front() == this;
}

// How near the control lies to the edge its alignment takes.
int edgeDistance(const QWidget* w, TAlign align, const QWidget* parent) {
  switch (align) {
    case TAlign::alTop: return w->y();
    case TAlign::alBottom: return parent->height() - (w->y() + w->height());
    case TAlign::alLeft: return w->x();
    case TAlign::alRight: return parent->width() - (w->x() + w->width());
    default: return 0;
  }
}

void layOut(QWidget* parent, const QWidget* newest) {
  if (!parent) return;
  std::vector<AlignKeeper*> aligned = alignedChildren(parent);
  QRect rest(0, 0, parent->width(), parent->height());
  for (TAlign align : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
    std::vector<QWidget*> these;
    for (AlignKeeper* k : aligned)
      if (k->align() == align) these.push_back(k->control());
    std::stable_sort(these.begin(), these.end(), [&](const QWidget* a, const QWidget* b) {
      int da = edgeDistance(a, align, parent), db = edgeDistance(b, align, parent);
      return da < db || (da == db && a == newest);
    });
    for (QWidget* w : these) {
      const int h = std::min(w->height(), std::max(rest.height(), 0));
      const int wd = std::min(w->width(), std::max(rest.width(), 0));
      switch (align) {
        case TAlign::alTop:
          w->setGeometry(rest.left(), rest.top(), rest.width(), w->height());
          rest.setTop(rest.top() + h);
          break;
        case TAlign::alBottom:
          w->setGeometry(rest.left(), rest.bottom() + 1 - w->height(), rest.width(), w->height());
          rest.setBottom(rest.bottom() - h);
          break;
        case TAlign::alLeft:
          w->setGeometry(rest.left(), rest.top(), w->width(), rest.height());
          rest.setLeft(rest.left() + wd);
          break;
        case TAlign::alRight:
          w->setGeometry(rest.right() + 1 - w->width(), rest.top(), w->width(), rest.height());
          rest.setRight(rest.right() - wd);
          break;
        default:
          w->setGeometry(rest);
          break;
      }
    }
  }
}

}  // namespace

void applyAlign(QWidget* control, TAlign align) {
  if (AlignKeeper* keeper = keeperOf(control)) return keeper->setAlign(align);
  if (align != TAlign::alNone) new AlignKeeper(control, align);
}
