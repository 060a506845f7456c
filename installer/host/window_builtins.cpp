#include "installer/host/window_builtins.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <initializer_list>
#include <type_traits>
#include <unordered_map>

#include "components/Hyperlink.h"
#include "components/align.h"
#include "installer/host/bevel_panel.h"
#include "installer/host/window_controls.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/qt/qt_text.h"

namespace installer {

const char* const kInvalidCast = "Ung\xFCltige Typumwandlung";
const char* const kVisibleWindowModal = "Aus einem sichtbaren Fenster kann kein modales gemacht werden";
const char* const kListIndexError = "Listenindex \xFC" "berschreitet das Maximum (-1)";
const char* const kOwnParent = "Ein Steuerelement kann nicht sein eigenes \xFC" "bergeordnetes Element sein";
const char* const kTooManyControls = "Zu viele Fenster und Steuerelemente (h\xF6" "chstens 1000)";

namespace {

using script::TCInterpreterEx;
using script::TScriptVar;

struct Call {
  TCInterpreterEx& interp;
  TScriptVar* args;
  WindowContext& ctx;
  std::unique_ptr<TScriptVar>& result;

  std::string str(const char* param) const { return interp.GetStringVar(args, param); }
  int32_t num(const char* param) const { return interp.GetIntVar(args, param); }
  bool flag(const char* param) const { return interp.GetBoolVar(args, param); }

  // The live control named by the argument "name" (or `param`); none when the name is unknown
  // or its object went with its parent.
  TScriptControl* named(const char* param = "name") const {
    TScriptControl* c = scriptControl(interp, interp.FindControl(str(param)));
    return c && c->widget() ? c : nullptr;
  }
  // The same, limited to the given kinds (built-ins that test the kind).
  TScriptControl* named(std::initializer_list<ControlKind> kinds, const char* param = "name") const {
    TScriptControl* c = named(param);
    return c && std::find(kinds.begin(), kinds.end(), c->kind()) != kinds.end() ? c : nullptr;
  }
  // Built-ins without kind test: another kind is the framework's invalid cast.
  template <class W>
  W* required(ControlKind kind, const char* param = "name") const {
    TScriptControl* c = named(param);
    if (!c) return nullptr;
    if (c->kind() != kind) throw platform::AppError(kInvalidCast);
    return c->as<W>();
  }
};

QString labelText(const std::string& caption) {
  QString t = platform::toQString(caption);
  t.replace(QChar('\r'), QChar('\n'));
  return t;
}

QColor colorValue(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Appends the entry. A full table ends the run with a message rather than leaving the script
// with a window that silently lacks its controls.
TScriptControl* addControl(Call& c, ControlKind kind, QWidget* widget, const std::string& handler = {}) {
  auto object = std::make_unique<TScriptControl>(kind, widget);
  TScriptControl* control = object.get();
  if (c.interp.AddControl(std::move(object), c.str("name"), handler) == 0)
    throw platform::AppError(kTooManyControls);
  return control;
}

// Labels, pictures and hyperlinks are drawn on their parent and cannot hold controls; every
// other kind is a windowed control that can.
bool holdsControls(ControlKind kind) {
  return kind != ControlKind::Label && kind != ControlKind::Image && kind != ControlKind::HyperLink;
}

// Parent by entry name, then position and size.
void placeControl(Call& c, TScriptControl* control, const char* parentParam) {
  QWidget* w = control->widget();
  TScriptControl* parent = c.named(parentParam);
  if (parent) {
    // The new entry is already in the table, so a control may name itself as its parent.
    if (parent == control) {
      w->setGeometry(c.num("x"), c.num("y"), c.num("b"), c.num("h"));
      throw platform::AppError(kOwnParent);
    }
    if (!holdsControls(parent->kind())) {
      w->setGeometry(c.num("x"), c.num("y"), c.num("b"), c.num("h"));
      throw platform::AppError(kInvalidCast);
    }
    w->setParent(parent->widget());
  }
  w->setGeometry(c.num("x"), c.num("y"), c.num("b"), c.num("h"));
  if (parent) w->show();  // a control without parent is never seen
}

template <class Signal, class Sender>
void routeSignal(Call& c, TScriptControl* control, Sender* widget, Signal signal) {
  TCInterpreterEx* interp = &c.interp;
  QObject::connect(widget, signal, control->eventContext(), [interp, control] { routeScriptEvent(*interp, control); });
}

void setPicture(QLabel* image, const std::string& bytes) {
  QImage picture;
  if (!picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()), "BMP"))
    throw platform::AppError("Bitmap ist ung\xFCltig");
  image->setPixmap(QPixmap::fromImage(picture));
}

using Builtin = void (*)(Call&);

void createForm(Call& c) {
  auto* form = new TScriptForm;
  TScriptControl* control = addControl(c, ControlKind::Form, form);
  if (!control) return;
  form->setGeometry(c.num("x"), c.num("y"), c.num("b"), c.num("h"));
  form->setFixedSize(form->size());  // a single-line border: the user cannot resize it
  form->setWindowTitle(platform::toQString(c.str("c")));
}

void createPanel(Call& c) {
  auto* panel = new TBevelPanel;
  if (TScriptControl* control = addControl(c, ControlKind::Panel, panel)) {
    placeControl(c, control, "parent");
    panel->setCaption(c.str("c"));
  }
}

void createLabel(Call& c) {
  auto* label = new QLabel;
  TScriptControl* control = addControl(c, ControlKind::Label, label);
  if (!control) return;
  placeControl(c, control, "parent");
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  std::string caption = c.str("c");
  for (size_t i = caption.find("\\n"); i != std::string::npos; i = caption.find("\\n", i + 1))
    caption.replace(i, 2, "\r");
  label->setText(labelText(caption));
}

template <class Button>
void createClickable(Call& c, ControlKind kind) {
  auto* button = new Button;
  // Push buttons of a script window are never default buttons.
  if constexpr (std::is_same_v<Button, QPushButton>) button->setAutoDefault(false);
  TScriptControl* control = addControl(c, kind, button, c.str("e"));
  if (!control) return;
  placeControl(c, control, "parent");
  button->setText(platform::toQString(c.str("c")));
  routeSignal(c, control, button, &QAbstractButton::clicked);
}

void createButton(Call& c) { createClickable<QPushButton>(c, ControlKind::Button); }
void createCheckbox(Call& c) { createClickable<QCheckBox>(c, ControlKind::CheckBox); }
void createRadiobutton(Call& c) { createClickable<QRadioButton>(c, ControlKind::RadioButton); }

void createTextedit(Call& c) {
  auto* edit = new QLineEdit;
  TScriptControl* control = addControl(c, ControlKind::TextEdit, edit, c.str("e"));
  if (!control) return;
  if (c.flag("passwd")) {
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet("QLineEdit { lineedit-password-character: 42; }");
  }
  placeControl(c, control, "parent");
  routeSignal(c, control, edit, &QLineEdit::textChanged);
}

void createTextfield(Call& c) {
  auto* memo = new QPlainTextEdit;
  TScriptControl* control = addControl(c, ControlKind::TextField, memo);
  if (!control) return;
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  placeControl(c, control, "parent");
}

void createListBox(Call& c) {
  auto* list = new TScriptListBox;
  TScriptControl* control = addControl(c, ControlKind::ListBox, list);
  if (!control) return;
  placeControl(c, control, "p");
  TCInterpreterEx* interp = &c.interp;
  QPointer<QObject> alive = control->eventContext();
  list->onDoubleClick = [interp, control, alive] {
    if (alive && control->routeDoubleClicks) routeScriptEvent(*interp, control);
  };
}

void createProgressBar(Call& c) {
  auto* bar = new QProgressBar;
  TScriptControl* control = addControl(c, ControlKind::ProgressBar, bar);
  if (!control) return;
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(false);
  placeControl(c, control, "p");
}

void createImage(Call& c) {
  auto* image = new QLabel;
  TScriptControl* control = addControl(c, ControlKind::Image, image);
  if (!control) return;
  image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  placeControl(c, control, "parent");
}

void createHyperLink(Call& c) {
  auto* link = new THyperLink;
  TScriptControl* control = addControl(c, ControlKind::HyperLink, link);
  if (!control) return;
  placeControl(c, control, "parent");
  link->setURL(c.str("url"));
  link->setCaption(c.str("c"));
}

void showModal(Call& c) {
  auto* form = c.required<TScriptForm>(ControlKind::Form);
  if (!form) return;
  if (form->isVisible()) throw platform::AppError(kVisibleWindowModal);
  form->exec();
}

void showUnmodal(Call& c) {
  if (auto* form = c.required<TScriptForm>(ControlKind::Form)) form->show();
}

void closeForm(Call& c) {
  if (auto* form = c.required<TScriptForm>(ControlKind::Form)) form->done(0);
}

void centerForm(Call& c) {
  if (auto* form = c.required<TScriptForm>(ControlKind::Form)) form->centred = true;
}

void repaint(Call& c) {
  if (TScriptControl* form = c.named({ControlKind::Form})) form->widget()->repaint();
}

void freeObject(Call& c) { c.interp.RemoveControl(c.interp.FindControl(c.str("name"))); }

void setCaption(Call& c) {
  using K = ControlKind;
  TScriptControl* t = c.named({K::Button, K::Panel, K::RadioButton, K::CheckBox, K::Label, K::TextEdit});
  if (!t) return;
  std::string caption = c.str("caption");
  switch (t->kind()) {
    case K::Panel: t->as<TBevelPanel>()->setCaption(caption); break;
    case K::Label: t->as<QLabel>()->setText(labelText(caption)); break;
    case K::TextEdit: t->as<QLineEdit>()->setText(platform::toQString(caption)); break;
    default: t->as<QAbstractButton>()->setText(platform::toQString(caption)); break;
  }
}

void getCaption(Call& c) {
  std::string text;
  if (TScriptControl* t = c.named({ControlKind::TextEdit})) text = platform::fromQString(t->as<QLineEdit>()->text());
  c.result = TCInterpreterEx::NewStringValue(text);
}

void setEnabled(Call& c) {
  using K = ControlKind;
  if (TScriptControl* t = c.named({K::CheckBox, K::RadioButton, K::Button})) t->widget()->setEnabled(c.flag("enabled"));
}

void setChecked(Call& c) {
  TScriptControl* t = c.named({ControlKind::CheckBox, ControlKind::RadioButton});
  if (!t) return;
  auto* button = t->as<QAbstractButton>();
  bool checked = c.flag("checked");
  // A radio button of a group may be unchecked too, leaving the group without a choice.
  bool exclusive = button->autoExclusive();
  if (!checked) button->setAutoExclusive(false);
  button->setChecked(checked);
  button->setAutoExclusive(exclusive);
}

void isChecked(Call& c) {
  TScriptControl* t = c.named({ControlKind::CheckBox, ControlKind::RadioButton});
  c.result = TCInterpreterEx::NewBoolValue(t && t->as<QAbstractButton>()->isChecked());
}

void setColor(Call& c) {
  TScriptControl* t = c.named({ControlKind::Label, ControlKind::Panel});
  if (!t) return;
  QColor color = colorValue(c.num("color"));
  if (auto* panel = t->as<TBevelPanel>()) return panel->setColor(color);
  QWidget* w = t->widget();
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, color);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

void setAlign(Call& c) {
  TScriptControl* t = c.named({ControlKind::Image, ControlKind::Panel});
  if (!t) return;
  switch (c.num("align")) {
    case 1: applyAlign(t->widget(), TAlign::alTop); break;
    case 2: applyAlign(t->widget(), TAlign::alRight); break;
    case 3: applyAlign(t->widget(), TAlign::alLeft); break;
    case 4: applyAlign(t->widget(), TAlign::alClient); break;
    case 5: applyAlign(t->widget(), TAlign::alBottom); break;
    default: break;
  }
}

void setFontStyle(Call& c) {
  TScriptControl* t = c.named({ControlKind::Label});
  if (!t) return;
  std::string style = c.str("style");
  if (style != "Bold" && style != "Normal") return;  // no other style is defined
  QFont f = t->widget()->font();
  f.setBold(style == "Bold");
  t->widget()->setFont(f);
}

void setWordWrap(Call& c) {
  if (TScriptControl* t = c.named({ControlKind::Label})) t->as<QLabel>()->setWordWrap(c.flag("ww"));
}

void setPanelBorders(Call& c) {
  if (TScriptControl* t = c.named({ControlKind::Panel})) {
    t->as<TBevelPanel>()->setBevelOuter(TBevelCut::bvNone);
    t->as<TBevelPanel>()->setBevelInner(TBevelCut::bvNone);
  }
}

void setProgress(Call& c) {
  if (TScriptControl* t = c.named({ControlKind::ProgressBar})) {
    auto* bar = t->as<QProgressBar>();
    bar->setValue(std::clamp(c.num("progress"), bar->minimum(), bar->maximum()));
  }
}

void getListBoxCurrentItem(Call& c) {
  std::string text;
  if (TScriptControl* t = c.named({ControlKind::ListBox})) {
    auto* list = t->as<QListWidget>();
    if (list->currentRow() < 0) throw platform::AppError(kListIndexError);
    text = platform::fromQString(list->currentItem()->text());
  }
  c.result = TCInterpreterEx::NewStringValue(text);
}

void setPictureFromXML(Call& c) {
  TScriptControl* t = c.named({ControlKind::Image});
  if (!t) return;
  const TXML& package = c.ctx.package;
  std::string wanted = c.str("imagename");
  int n = package.CountNodes(package.Root(), "xml.binfiles.file");
  for (int i = 1; i <= n; ++i) {
    std::string element = "xml.binfiles.file[" + std::to_string(i) + "]";
    if (package.GetText(package.Root(), element + ".id") != wanted) continue;
    if (auto bytes = package.GetBitmap(package.Root(), element + ".bin")) setPicture(t->as<QLabel>(), *bytes);
    return;
  }
}

void setHandler(Call& c, const char* param, bool doubleClicks) {
  int32_t number = c.interp.FindControl(c.str("name"));
  if (number == 0) return;
  c.interp.Control(number).handler = c.str(param).substr(0, 255);  // entry texts hold at most 255 characters
  TScriptControl* t = scriptControl(c.interp, number);
  if (doubleClicks && t && t->kind() == ControlKind::ListBox) t->routeDoubleClicks = true;
}
void setClickHandler(Call& c) { setHandler(c, "ch", false); }
void setDoubleClickHandler(Call& c) { setHandler(c, "dch", true); }

void setListBoxArray(Call& c) {
  auto* list = c.required<QListWidget>(ControlKind::ListBox);
  if (!list) return;
  int32_t n = c.interp.GetArraySize(c.args, "array");
  for (int32_t i = 1; i <= n; ++i) list->addItem(platform::toQString(c.interp.GetStringVar(c.args, "array", i)));
}

void setImage(Call& c) {
  auto* image = c.required<QLabel>(ControlKind::Image);
  if (!image) return;
  setPicture(image, platform::readFile(c.str("file")));
}

void print(Call& c) {
  if (auto* memo = c.required<QPlainTextEdit>(ControlKind::TextField, "textfield"))
    memo->appendPlainText(labelText(c.str("s1")));
}

const std::unordered_map<std::string, Builtin>& builtins() {
  static const std::unordered_map<std::string, Builtin> table = {
      {"createForm", createForm},
      {"createPanel", createPanel},
      {"createLabel", createLabel},
      {"createButton", createButton},
      {"createCheckbox", createCheckbox},
      {"createRadiobutton", createRadiobutton},
      {"createTextedit", createTextedit},
      {"createTextfield", createTextfield},
      {"createListBox", createListBox},
      {"createProgressBar", createProgressBar},
      {"createImage", createImage},
      {"createHyperLink", createHyperLink},
      {"showModal", showModal},
      {"showUnmodal", showUnmodal},
      {"closeForm", closeForm},
      {"centerForm", centerForm},
      {"repaint", repaint},
      {"freeObject", freeObject},
      {"setCaption", setCaption},
      {"getCaption", getCaption},
      {"setEnabled", setEnabled},
      {"setChecked", setChecked},
      {"isChecked", isChecked},
      {"setColor", setColor},
      {"setAlign", setAlign},
      {"setFontStyle", setFontStyle},
      {"setWordWrap", setWordWrap},
      {"setPanelBorders", setPanelBorders},
      {"setProgress", setProgress},
      {"getListBoxCurrentItem", getListBoxCurrentItem},
      {"setPictureFromXML", setPictureFromXML},
      {"setClickHandler", setClickHandler},
      {"setDoubleClickHandler", setDoubleClickHandler},
      {"setListBoxArray", setListBoxArray},
      {"setImage", setImage},
      {"print", print},
  };
  return table;
}

}  // namespace

bool runWindowBuiltin(TCInterpreterEx& interp, const std::string& name, TScriptVar* args, WindowContext& ctx,
                      std::unique_ptr<TScriptVar>& result) {
  auto it = builtins().find(name);
  if (it == builtins().end()) return false;
  Call call{interp, args, ctx, result};
  it->second(call);
  return true;
}

}  // namespace installer
