/*
 * Carries out the script's commands for creating, changing, querying and showing windows and
 * controls. The interpreter's control table is the shared state: a creating built-in enters a new
 * widget under the script's name and places it on its parent, and later built-ins find it again by
 * that name. A parent must therefore exist before its children are created. User actions come back
 * the other way, from widget signals or callbacks to routeScriptEvent. An unknown name is mostly
 * passed over quietly, while a control of the wrong kind is either ignored or raises an error,
 * depending on which lookup helper is used.
 */
#include "installer/host/window_builtins.h"

#include <QCheckBox>
#include <QCoreApplication>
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

#include "components/Hyperlink.h"
#include "components/align.h"
#include "installer/host/bevel_panel.h"
#include "installer/host/window_controls.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/window_hints.h"

namespace installer {

const char* const kInvalidCast = "Ung\xFCltige Typumwandlung";
const char* const kVisibleWindowModal = "Aus einem sichtbaren Fenster kann kein modales gemacht werden";
// The literal is split after \xFC because a hex escape takes in all hex digits that follow; the
// "be" of the word would become part of it.
const char* const kListIndexError = "Listenindex \xFC" "berschreitet das Maximum (-1)";
const char* const kOwnParent = "Ein Steuerelement kann nicht sein eigenes \xFC" "bergeordnetes Element sein";
const char* const kTooManyControls = "Zu viele Fenster und Steuerelemente (h\xF6" "chstens 1000)";

namespace {

using script::TCInterpreterEx;

// The live control named by the argument "name" (or `param`); none when the name is unknown or
// its object went with its parent.
TScriptControl* named(BuiltinCall& c, const char* param = "name") {
  TScriptControl* t = scriptControl(c.interp, c.interp.FindControl(c.str(param)));
  return t && t->widget() ? t : nullptr;
}
// The same, limited to the given kinds (built-ins that test the kind).
TScriptControl* named(BuiltinCall& c, std::initializer_list<ControlKind> kinds, const char* param = "name") {
  TScriptControl* t = named(c, param);
  // A wrong kind gives the same result as an unknown name, so callers do nothing in both cases.
  return t && std::find(kinds.begin(), kinds.end(), t->kind()) != kinds.end() ? t : nullptr;
}
// Built-ins without kind test: another kind is the framework's invalid cast.
template <class W>
W* required(BuiltinCall& c, ControlKind kind, const char* param = "name") {
  TScriptControl* t = named(c, param);
  // An unknown name is no error even here; only a control that exists and has another kind raises
  // one.
  if (!t) return nullptr;
  if (t->kind() != kind) throw platform::AppError(kInvalidCast);
  return t->as<W>();
}

// Script texts break lines with CR, Qt's widgets with LF.
QString labelText(const std::string& caption) {
  QString t = platform::toQString(caption);
  t.replace(QChar('\r'), QChar('\n'));
  return t;
}

// Red sits in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255. Bits above the lower 24
// are ignored.
QColor colorValue(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Appends the entry. A full table ends the run with a message rather than leaving the script
// with a window that silently lacks its controls.
TScriptControl* addControl(BuiltinCall& c, ControlKind kind, QWidget* widget, const std::string& handler = {}) {
  auto object = std::make_unique<TScriptControl>(kind, widget);
  // Taken before the move below: the table owns the object from then on, and this pointer lasts
  // only as long as the entry.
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
void placeControl(BuiltinCall& c, TScriptControl* control, const char* parentParam) {
  QWidget* w = control->widget();
  TScriptControl* parent = named(c, parentParam);
  if (parent) {
    // The new entry is already in the table, so a control may name itself as its parent.
    if (parent == control) {
      // Position and size are set before the error is raised, as on the normal path, so the failed
      // call still leaves the control with its geometry.
      w->setGeometry(c.num("x"), c.num("y"), c.num("b"), c.num("h"));
      throw platform::AppError(kOwnParent);
    }
    if (!holdsControls(parent->kind())) {
      w->setGeometry(c.num("x"), c.num("y"), c.num("b"), c.num("h"));
      throw platform::AppError(kInvalidCast);
    }
    // Must come before setGeometry, whose position counts relative to the parent. setParent also
    // hides the widget, hence the show at the end.
    w->setParent(parent->widget());
  }
  w->setGeometry(c.num("x"), c.num("y"), c.num("b"), c.num("h"));
  if (parent) w->show();  // a control without parent is never seen
}

template <class Signal, class Sender>
void routeSignal(BuiltinCall& c, TScriptControl* control, Sender* widget, Signal signal) {
  // The connection outlives this built-in call, so the lambda keeps pointers to interpreter and
  // control and not the call object.
  TCInterpreterEx* interp = &c.interp;
  // eventContext() is the connection's context object: when it is destroyed, Qt drops the
  // connection and the control pointer is no longer used.
  QObject::connect(widget, signal, control->eventContext(), [interp, control] { routeScriptEvent(*interp, control); });
}

void setPicture(QLabel* image, const std::string& bytes) {
  QImage picture;
  // Only BMP data is accepted. It is decoded completely before the label changes, so bad data
  // leaves the previous picture standing.
  if (!picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()), "BMP"))
    throw platform::AppError("Bitmap ist ung\xFCltig");
  image->setPixmap(QPixmap::fromImage(picture));
}

template <class Button>
void createClickable(BuiltinCall& c, ControlKind kind) {
  auto* button = new Button;
  // Push buttons of a script window are default buttons only when the script makes one so.
  if constexpr (std::is_same_v<Button, QPushButton>) button->setAutoDefault(false);
  TScriptControl* control = addControl(c, kind, button, c.str("e"));
  placeControl(c, control, "parent");
  button->setText(platform::toQString(c.str("c")));
  // clicked comes from the user's clicks and not from QAbstractButton::setChecked, so a script
  // that sets a check mark does not set off its own handler.
  routeSignal(c, control, button, &QAbstractButton::clicked);
}

void setHandler(BuiltinCall& c, const char* param, bool doubleClicks) {
  // Any kind of entry can get a handler, so the table is asked directly instead of through
  // named(); 0 means that the name is unknown.
  int32_t number = c.interp.FindControl(c.str("name"));
  if (number == 0) return;
  // An entry has a single handler text. Click and double-click handler share it, and the later
  // call replaces the earlier one.
  c.interp.Control(number).handler = c.str(param).substr(0, 255);  // entry texts hold at most 255 characters
  TScriptControl* t = scriptControl(c.interp, number);
  // List boxes ignore double clicks until this flag is set; nothing here clears it again.
  if (doubleClicks && t && t->kind() == ControlKind::ListBox) t->routeDoubleClicks = true;
}

}  // namespace

std::string labelCaption(std::string caption) {
  // Replaces the two characters backslash and n by one CR, so A\nB as typed in the script shrinks
  // from four characters to three. The search goes on behind the replacement. labelText later
  // turns the CR into the line feed that Qt wants.
  for (size_t i = caption.find("\\n"); i != std::string::npos; i = caption.find("\\n", i + 1))
    caption.replace(i, 2, "\r");
  return caption;
}

namespace builtins {

BuiltinResult createForm(BuiltinCall& c) {
  auto* form = new TScriptForm;
  addControl(c, ControlKind::Form, form);
  form->setGeometry(c.num("x"), c.num("y"), c.num("b"), c.num("h"));
  // Fixes the size just given, so it has to follow setGeometry. The form stays hidden until
  // showModal or showUnmodal.
  form->setFixedSize(form->size());  // a single-line border: the user cannot resize it
  platform::offerNoResizing(form);
  form->setWindowTitle(platform::toQString(c.str("c")));
  return nullptr;
}

BuiltinResult createPanel(BuiltinCall& c) {
  auto* panel = new TBevelPanel;
  TScriptControl* control = addControl(c, ControlKind::Panel, panel);
  placeControl(c, control, "parent");
  panel->setCaption(c.str("c"));
  return nullptr;
}

BuiltinResult createLabel(BuiltinCall& c) {
  auto* label = new QLabel;
  TScriptControl* control = addControl(c, ControlKind::Label, label);
  placeControl(c, control, "parent");
  // Without this QLabel guesses the format, and a caption that looks like HTML would be shown as
  // rich text.
  label->setTextFormat(Qt::PlainText);
  // QLabel centres its text vertically by default; here it starts at the top edge.
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Only the caption given at creation has its backslash-n pairs translated; setCaption passes its
  // text through labelText alone.
  label->setText(labelText(labelCaption(c.str("c"))));
  return nullptr;
}

BuiltinResult createButton(BuiltinCall& c) {
  createClickable<QPushButton>(c, ControlKind::Button);
  return nullptr;
}

BuiltinResult createCheckbox(BuiltinCall& c) {
  createClickable<QCheckBox>(c, ControlKind::CheckBox);
  return nullptr;
}

BuiltinResult createRadiobutton(BuiltinCall& c) {
  // Qt makes radio buttons with the same parent exclude one another, so the parent the script
  // names also decides the group.
  createClickable<QRadioButton>(c, ControlKind::RadioButton);
  return nullptr;
}

BuiltinResult createTextedit(BuiltinCall& c) {
  auto* edit = new QLineEdit;
  TScriptControl* control = addControl(c, ControlKind::TextEdit, edit, c.str("e"));
  if (c.flag("passwd")) {
    edit->setEchoMode(QLineEdit::Password);
    // The property takes a character code; 42 is the asterisk.
    edit->setStyleSheet("QLineEdit { lineedit-password-character: 42; }");
  }
  placeControl(c, control, "parent");
  // textChanged also reports changes made by the program, so setCaption with a new text raises
  // this event too.
  routeSignal(c, control, edit, &QLineEdit::textChanged);
  return nullptr;
}

BuiltinResult createTextfield(BuiltinCall& c) {
  auto* memo = new QPlainTextEdit;
  TScriptControl* control = addControl(c, ControlKind::TextField, memo);
  // With the scroll bar always there, the text area keeps its width when print adds more lines
  // than fit.
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  placeControl(c, control, "parent");
  return nullptr;
}

BuiltinResult createListBox(BuiltinCall& c) {
  auto* list = new TScriptListBox;
  TScriptControl* control = addControl(c, ControlKind::ListBox, list);
  placeControl(c, control, "p");
  TCInterpreterEx* interp = &c.interp;
  // onDoubleClick is a plain callback that Qt does not disconnect. The QPointer turns null when
  // the event context is destroyed, and it must be tested before control is touched.
  QPointer<QObject> alive = control->eventContext();
  list->onDoubleClick = [interp, control, alive] {
    if (alive && control->routeDoubleClicks) routeScriptEvent(*interp, control);
  };
  return nullptr;
}

BuiltinResult createProgressBar(BuiltinCall& c) {
  auto* bar = new QProgressBar;
  TScriptControl* control = addControl(c, ControlKind::ProgressBar, bar);
  // setProgress takes its limits from this range, so the script's values read as percent.
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(false);
  placeControl(c, control, "p");
  return nullptr;
}

BuiltinResult createImage(BuiltinCall& c) {
  auto* image = new QLabel;
  // Starts without a picture; setImage or setPictureFromXML supplies one later.
  TScriptControl* control = addControl(c, ControlKind::Image, image);
  image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  placeControl(c, control, "parent");
  return nullptr;
}

BuiltinResult createHyperLink(BuiltinCall& c) {
  auto* link = new THyperLink;
  TScriptControl* control = addControl(c, ControlKind::HyperLink, link);
  placeControl(c, control, "parent");
  link->setURL(c.str("url"));
  link->setCaption(c.str("c"));
  return nullptr;
}

BuiltinResult showModal(BuiltinCall& c) {
  auto* form = required<TScriptForm>(c, ControlKind::Form);
  if (!form) return nullptr;
  if (form->isVisible()) throw platform::AppError(kVisibleWindowModal);
  // Runs its own event loop: the script waits in this call until the form closes, for instance
  // through closeForm in a handler. Handlers can also call freeObject meanwhile, so `form` should
  // not be used after exec returns.
  form->exec();
  return nullptr;
}

BuiltinResult showUnmodal(BuiltinCall& c) {
  if (auto* form = required<TScriptForm>(c, ControlKind::Form)) {
    form->show();
    drawNow(form);  // the script goes on without a message loop: the window must not stay blank
  }
  return nullptr;
}

BuiltinResult closeForm(BuiltinCall& c) {
  // Hides the form and ends the exec of a showModal that is waiting on it. The table entry is left
  // alone.
  if (auto* form = required<TScriptForm>(c, ControlKind::Form)) form->done(0);
  return nullptr;
}

BuiltinResult centerForm(BuiltinCall& c) {
  // Only marks the form; this call itself moves nothing.
  if (auto* form = required<TScriptForm>(c, ControlKind::Form)) form->centred = true;
  return nullptr;
}

BuiltinResult repaint(BuiltinCall& c) {
  // Unlike the show built-ins, this one ignores a control of another kind, and a hidden form is
  // passed over as well.
  if (TScriptControl* form = named(c, {ControlKind::Form}); form && form->widget()->isVisible())
    drawNow(form->widget());
  return nullptr;
}

BuiltinResult freeObject(BuiltinCall& c) {
  c.interp.RemoveControl(c.interp.FindControl(c.str("name")));
  return nullptr;
}

BuiltinResult setCaption(BuiltinCall& c) {
  using K = ControlKind;
  TScriptControl* t = named(c, {K::Button, K::Panel, K::RadioButton, K::CheckBox, K::Label, K::TextEdit});
  if (!t) return nullptr;
  std::string caption = c.str("caption");
  switch (t->kind()) {
    case K::Panel: t->as<TBevelPanel>()->setCaption(caption); break;
    case K::Label: t->as<QLabel>()->setText(labelText(caption)); break;
    // A changed text emits textChanged, so the event is routed before this built-in returns.
    case K::TextEdit: t->as<QLineEdit>()->setText(platform::toQString(caption)); break;
    // Button, RadioButton and CheckBox end up here, all of them QAbstractButton. A kind added to
    // the list above needs its own case unless it is one too.
    default: t->as<QAbstractButton>()->setText(platform::toQString(caption)); break;
  }
  return nullptr;
}

BuiltinResult getCaption(BuiltinCall& c) {
  // Only a TextEdit is read; for any other kind or an unknown name the script gets an empty string
  // and no error.
  std::string text;
  if (TScriptControl* t = named(c, {ControlKind::TextEdit})) text = platform::fromQString(t->as<QLineEdit>()->text());
  return TCInterpreterEx::NewStringValue(text);
}

BuiltinResult setEnabled(BuiltinCall& c) {
  using K = ControlKind;
  if (TScriptControl* t = named(c, {K::CheckBox, K::RadioButton, K::Button})) t->widget()->setEnabled(c.flag("enabled"));
  return nullptr;
}

BuiltinResult setDefaultButton(BuiltinCall& c) {
  // createClickable switched autoDefault off, so a push button becomes the default one only
  // through this call.
  if (TScriptControl* t = named(c, {ControlKind::Button})) t->as<QPushButton>()->setDefault(c.flag("isDefault"));
  return nullptr;
}

BuiltinResult setCancelButton(BuiltinCall& c) {
  TScriptControl* t = named(c, {ControlKind::Button});
  // For a button that was created without a parent, window() is the button itself; the cast then
  // fails and nothing happens.
  auto* form = t ? dynamic_cast<TScriptForm*>(t->widget()->window()) : nullptr;
  if (!form) return nullptr;
  auto* button = t->as<QAbstractButton>();
  // A form has one cancel button and the last one set wins. Taking the role away works only for
  // the button that holds it, so clearing A leaves B in place.
  if (c.flag("isCancel")) form->cancelButton = button;
  else if (form->cancelButton == button) form->cancelButton = nullptr;
  return nullptr;
}

BuiltinResult processMessages(BuiltinCall&) {
  // Handles the events waiting now and returns. A script that works on beside an unmodal window
  // needs this for clicks to arrive; their handlers run inside this call.
  QCoreApplication::processEvents();
  return nullptr;
}

BuiltinResult setChecked(BuiltinCall& c) {
  TScriptControl* t = named(c, {ControlKind::CheckBox, ControlKind::RadioButton});
  if (!t) return nullptr;
  auto* button = t->as<QAbstractButton>();
  bool checked = c.flag("checked");
  // A radio button of a group may be unchecked too, leaving the group without a choice.
  bool exclusive = button->autoExclusive();
  // Qt refuses to uncheck the chosen button of an exclusive group, so the exclusion is lifted for
  // the change and restored afterwards. Checking keeps it on, so that the other buttons of the
  // group are cleared.
  if (!checked) button->setAutoExclusive(false);
  button->setChecked(checked);
  button->setAutoExclusive(exclusive);
  return nullptr;
}

BuiltinResult isChecked(BuiltinCall& c) {
  TScriptControl* t = named(c, {ControlKind::CheckBox, ControlKind::RadioButton});
  // A missing control or one of another kind counts as not checked.
  return TCInterpreterEx::NewBoolValue(t && t->as<QAbstractButton>()->isChecked());
}

BuiltinResult setColor(BuiltinCall& c) {
  TScriptControl* t = named(c, {ControlKind::Label, ControlKind::Panel});
  if (!t) return nullptr;
  QColor color = colorValue(c.num("color"));
  // Panels take the colour through their own setter; a label goes on to the palette below.
  if (auto* panel = t->as<TBevelPanel>()) {
    panel->setColor(color);
    return nullptr;
  }
  QWidget* w = t->widget();
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, color);
  w->setPalette(pal);
  // A label does not paint its background by itself; without this the palette colour would not
  // show.
  w->setAutoFillBackground(true);
  return nullptr;
}

BuiltinResult setAlign(BuiltinCall& c) {
  TScriptControl* t = named(c, {ControlKind::Image, ControlKind::Panel});
  if (!t) return nullptr;
  // The script's numbers are mapped one by one: 2 is right and 3 is left. Any other number leaves
  // the alignment as it was.
  switch (c.num("align")) {
    case 1: applyAlign(t->widget(), TAlign::alTop); break;
    case 2: applyAlign(t->widget(), TAlign::alRight); break;
    case 3: applyAlign(t->widget(), TAlign::alLeft); break;
    case 4: applyAlign(t->widget(), TAlign::alClient); break;
    case 5: applyAlign(t->widget(), TAlign::alBottom); break;
    default: break;
  }
  return nullptr;
}

BuiltinResult setFontStyle(BuiltinCall& c) {
  TScriptControl* t = named(c, {ControlKind::Label});
  if (!t) return nullptr;
  std::string style = c.str("style");
  if (style != "Bold" && style != "Normal") return nullptr;  // no other style is defined
  // Works on a copy of the current font, so family and size stay and only the weight changes.
  QFont f = t->widget()->font();
  f.setBold(style == "Bold");
  t->widget()->setFont(f);
  return nullptr;
}

BuiltinResult setWordWrap(BuiltinCall& c) {
  if (TScriptControl* t = named(c, {ControlKind::Label})) t->as<QLabel>()->setWordWrap(c.flag("ww"));
  return nullptr;
}

BuiltinResult setPanelBorders(BuiltinCall& c) {
  // Works in one direction only: both bevels go, and no argument brings them back.
  if (TScriptControl* t = named(c, {ControlKind::Panel})) {
    t->as<TBevelPanel>()->setBevelOuter(TBevelCut::bvNone);
    t->as<TBevelPanel>()->setBevelInner(TBevelCut::bvNone);
  }
  return nullptr;
}

BuiltinResult setProgress(BuiltinCall& c) {
  if (TScriptControl* t = named(c, {ControlKind::ProgressBar})) {
    auto* bar = t->as<QProgressBar>();
    // QProgressBar ignores a value outside its range, so 130 would leave the bar where it was.
    // Clamped it becomes 100, and -5 becomes 0.
    bar->setValue(std::clamp(c.num("progress"), bar->minimum(), bar->maximum()));
  }
  return nullptr;
}

BuiltinResult getListBoxCurrentItem(BuiltinCall& c) {
  std::string text;
  if (TScriptControl* t = named(c, {ControlKind::ListBox})) {
    auto* list = t->as<QListWidget>();
    // Without a current row currentItem() is null, so this test must come before it is read. An
    // unknown name, in contrast, just yields an empty string.
    if (list->currentRow() < 0) throw platform::AppError(kListIndexError);
    text = platform::fromQString(list->currentItem()->text());
  }
  return TCInterpreterEx::NewStringValue(text);
}

BuiltinResult setPictureFromXML(BuiltinCall& c) {
  TScriptControl* t = named(c, {ControlKind::Image});
  if (!t) return nullptr;
  const TXML& package = c.host.package;
  std::string wanted = c.str("imagename");
  int n = package.CountNodes(package.Root(), "xml.binfiles.file");
  // The element numbers in the path start at 1, so three files are file[1] to file[3]; with none
  // the loop does not run.
  for (int i = 1; i <= n; ++i) {
    std::string element = "xml.binfiles.file[" + std::to_string(i) + "]";
    if (package.GetText(package.Root(), element + ".id") != wanted) continue;
    // The first matching id ends the search, even when it yields no bitmap. The image then keeps
    // what it shows, as it does when no id matches.
    if (auto bytes = package.GetBitmap(package.Root(), element + ".bin")) setPicture(t->as<QLabel>(), *bytes);
    break;
  }
  return nullptr;
}

BuiltinResult setClickHandler(BuiltinCall& c) {
  setHandler(c, "ch", false);
  return nullptr;
}

BuiltinResult setDoubleClickHandler(BuiltinCall& c) {
  setHandler(c, "dch", true);
  return nullptr;
}

BuiltinResult setListBoxArray(BuiltinCall& c) {
  auto* list = required<QListWidget>(c, ControlKind::ListBox);
  if (!list) return nullptr;
  int32_t n = c.interp.GetArraySize(c.args, "array");
  // Array elements count from 1. They are added to what the list already holds, so a second call
  // extends the list and does not replace it.
  for (int32_t i = 1; i <= n; ++i) list->addItem(platform::toQString(c.interp.GetStringVar(c.args, "array", i)));
  return nullptr;
}

BuiltinResult setImage(BuiltinCall& c) {
  auto* image = required<QLabel>(c, ControlKind::Image);
  // The image is looked up first, so with an unknown name the file is not even read. The file must
  // hold a BMP, or setPicture raises an error.
  if (image) setPicture(image, platform::readFile(c.str("file")));
  return nullptr;
}

BuiltinResult print(BuiltinCall& c) {
  if (auto* memo = required<QPlainTextEdit>(c, ControlKind::TextField, "textfield"))
    memo->appendPlainText(labelText(c.str("s1")));
  return nullptr;
}

}  // namespace builtins

}  // namespace installer
