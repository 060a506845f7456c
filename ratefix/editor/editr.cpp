/*
 * Builds the quiz editor's window and keeps its controls in step with model_, which holds the
 * state and carries out the commands. A menu entry or button ends in a command method, which
 * usually calls the model through run(); ShowModel then copies the resulting state back into the
 * controls. Typing takes a shorter path, from EditChange to the model and on to ShowModel. The
 * flag showing_ keeps the change signals of controls being filled from returning as user edits.
 * All controls must exist before the first ShowModel, and the menu before the buttons that mirror
 * its entries.
 */
#include "ratefix/editor/editr.h"

#include <QCloseEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>

#include "components/dialog_look.h"
#include "platform/core/message_box.h"
#include "platform/qt/application.h"
#include "platform/qt/colours.h"
#include "platform/qt/font.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/window_placement.h"
#include "ratefix/editor/editor_texts.h"
#include "ratefix/editor/field_input.h"
#include "ratefix/editor/length_hint.h"
#include "ratefix/editor/quiz_file_dialogs.h"
#include "ratefix/editor/toolbar_pictures.h"
#include "ratefix/music/melody.h"
#include "ratefix/music/tone_synth.h"

using platform::toQString;
using ratefix::TQuizEditor;
namespace texts = ratefix::editor_texts;

namespace {

// Used twice: as the height of the toolbar and as the top of the area below it, which gets the
// remaining 384 - 41 = 343 pixels.
constexpr int ToolbarHeight = 41;
constexpr int StripWidth = 25;
constexpr int StatusBarHeight = 19;
// Six seconds, for the model's notes and for refused characters alike.
constexpr int NoteMilliseconds = 6000;

QFont boldFont(const QWidget* w) {
  QFont f = w->font();
  f.setBold(true);
  return f;
}

// The font is set before adjustSize, because bold text is wider and the label would otherwise be
// cut off.
QLabel* label(QWidget* parent, const char* name, int x, int y, const std::string& caption, bool bold) {
  auto* l = new QLabel(toQString(caption), parent);
  l->setObjectName(name);
  if (bold) l->setFont(boldFont(parent));
  l->move(x, y);
  l->adjustSize();
  return l;
}

// ShowModel calls this after every keystroke, so an unchanged caption returns early and costs no
// new layout.
void setLabel(QLabel* l, const std::string& caption) {
  const QString text = toQString(caption);
  if (l->text() == text) return;
  l->setText(text);
  l->adjustSize();
}

// The panel is both the parent, which owns the button, and the source of its background. No
// caption or click handler is set here; the callers add what they need.
TFloat* flatButton(TTexturpanel* panel, const char* name, const QImage& picture, QPoint place) {
  auto* f = new TFloat(panel);
  f->setObjectName(name);
  f->setTexturpanel(panel);
  f->setBitmap(picture);
  f->move(place);
  return f;
}

TLMButton* button(QWidget* parent, const char* name, QRect place, const std::string& caption) {
  TLMButton* b = MakeDialogButton(parent, caption, platform::clRed, place);
  b->setObjectName(name);
  return b;
}

// Cancelling gives nullopt, while OK on an empty field gives an empty string, so callers can tell
// the two apart.
std::optional<std::string> askWithInputDialog(QWidget* parent, const std::string& last) {
  bool ok = false;
  const QString text = QInputDialog::getText(parent, toQString("Suchen"), toQString("Suchen nach:"),
                                             QLineEdit::Normal, toQString(last), &ok);
  if (!ok) return std::nullopt;
  return platform::fromQString(text);
}

// The standard error box, as an exception reaching the event loop would show it.
void showError(const std::exception& e) {
  // Without an application object there is nobody to show the exception, so the message box is
  // opened directly.
  if (platform::Application* app = platform::application())
    app->showException(e.what());
  else
    platform::showMessage(e.what(), "Ratefix", platform::MsgIcon::Error);
}

}  // namespace

Tformquizedit::Tformquizedit(QWidget* parent) : QDialog(parent) {
  setObjectName("formquizedit");
  MakeFixedDialog(*this, ClientWidth, ClientHeight);
  buildMenu();
  // Everything except the menu bar lives in this widget, so the fixed coordinates below do not
  // depend on how tall the menu turns out to be.
  auto* client = new QWidget(this);
  client->setObjectName("client");
  client->setGeometry(0, MainMenu1->height(), ClientWidth, ClientHeight);
  // The menu's height comes on top of the client height, so the whole 528 by 384 area stays
  // usable. This needs the height that buildMenu sets at its end.
  setFixedSize(ClientWidth, MainMenu1->height() + ClientHeight);

  Texturpanel1 = new TTexturpanel(client);
  Texturpanel1->setObjectName("Texturpanel1");
  Texturpanel1->setGeometry(0, 0, ClientWidth, ToolbarHeight);
  buildToolbar();

  CaptionedArea area = MakeCaptionedArea(client, QRect(0, ToolbarHeight, ClientWidth, ClientHeight - ToolbarHeight),
                                        StripWidth, " Quiz-Editor", 32, "Texturpanel2");
  Label901 = area.strip;
  Texturpanel2 = area.panel;
  buildEditingArea();
  // Comes after buildMenu, whose actions it reads, and after Texturpanel2 exists, which is the
  // parent of these buttons.
  buildQuestionButtons();

  // Hands out a pointer into model_, which stays registered until the destructor takes it back.
  ratefix::SetQuestionMelodies(&model_.Table());
  // FileDialogs is a reference to model_.Dialogs, so this assignment changes the dialogs of the
  // model itself.
  FileDialogs = ratefix::QtQuizFileDialogs(this);
  AskSearchText = [this](const std::string& last) { return askWithInputDialog(this, last); };
  // Last step, since it touches the menu entries, the fields, the labels and the status bar.
  ShowModel();
}

// The destructor's body runs before the members are destroyed, so the pointer to the table is
// withdrawn while model_ still exists.
Tformquizedit::~Tformquizedit() { ratefix::SetQuestionMelodies(nullptr); }

void Tformquizedit::buildMenu() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName("MainMenu1");
  MainMenu1->setNativeMenuBar(false);  // a global menu bar would change the window's client area
  // Creates one entry and ties it to a command. The lambda drops the checked flag that triggered()
  // sends, because the commands take no argument; entries without keys get an empty shortcut.
  auto entry = [this](QMenu* menu, const char* name, const std::string& caption, void (Tformquizedit::*command)(),
                      QKeySequence keys = {}) {
    QAction* a = menu->addAction(toQString(caption));
    a->setObjectName(name);
    a->setShortcut(keys);
    connect(a, &QAction::triggered, this, [this, command] { (this->*command)(); });
    return a;
  };
  QMenu* datei = MainMenu1->addMenu(toQString("&Datei"));
  NeueQuizdatei1 =
      entry(datei, "NeueQuizdatei1", "&Neue Quizdatei", &Tformquizedit::NeueQuizdatei1Click, QKeySequence::New);
  datei->addSeparator();
  Quizfragenladen1 =
      entry(datei, "Quizfragenladen1", "Quizfragen &laden", &Tformquizedit::Quizfragenladen1Click, QKeySequence::Open);
  Quizfragenspeichern1 = entry(datei, "Quizfragenspeichern1", "Quizfragen &speichern",
                               &Tformquizedit::Quizfragenspeichern1Click, QKeySequence::Save);
  Speichernunter1 = entry(datei, "Speichernunter1", "Speichern &unter...", &Tformquizedit::Speichernunter1Click,
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  datei->addSeparator();
  Textimportieren1 = entry(datei, "Textimportieren1", "Text &importieren...", &Tformquizedit::Textimportieren1Click);
  AlsTextexportieren1 =
      entry(datei, "AlsTextexportieren1", "Als Text e&xportieren...", &Tformquizedit::AlsTextexportieren1Click);
  datei->addSeparator();
  DateiEigenschaften1 =
      entry(datei, "DateiEigenschaften1", "&Datei-Eigenschaften", &Tformquizedit::DateiEigenschaften1Click);
  datei->addSeparator();
  // The literal is split after \xFC because a hex escape takes in every hex digit that follows:
  // written in one piece, the c of "ck" would become part of the number. The other split captions
  // have the same reason.
  ZurckzumSpiel1 = entry(datei, "ZurckzumSpiel1", "&Zur\xFC" "ck zum Spiel", &Tformquizedit::ZurckzumSpiel1Click);

  QMenu* bearbeiten = MainMenu1->addMenu(toQString("&Bearbeiten"));
  Rckgngig1 =
      entry(bearbeiten, "Rckgngig1", "&R\xFC" "ckg\xE4ngig", &Tformquizedit::Rckgngig1Click, QKeySequence::Undo);
  bearbeiten->addSeparator();
  AktuelleFrageberschreiben1 = entry(bearbeiten, "AktuelleFrageberschreiben1", "Aktuelle Frage &\xFC" "berschreiben",
                                     &Tformquizedit::AktuelleFrageberschreiben1Click);
  AlsneueFrageanhngen1 = entry(bearbeiten, "AlsneueFrageanhngen1", "Als &neue Frage anh\xE4ngen",
                               &Tformquizedit::AlsneueFrageanhngen1Click);
  bearbeiten->addSeparator();
  // Alt with these keys: Ctrl+Ins and Ctrl+Del already copy and delete words in the fields.
  LeereFrageeinfgen1 = entry(bearbeiten, "LeereFrageeinfgen1", "Leere Frage &einf\xFCgen",
                             &Tformquizedit::LeereFrageeinfgen1Click, QKeySequence(Qt::ALT | Qt::Key_Insert));
  Fragelschen1 = entry(bearbeiten, "Fragelschen1", "Frage &l\xF6schen", &Tformquizedit::Fragelschen1Click,
                       QKeySequence(Qt::ALT | Qt::Key_Delete));
  Fragenachoben1 = entry(bearbeiten, "Fragenachoben1", "Frage nach &oben", &Tformquizedit::Fragenachoben1Click,
                         QKeySequence(Qt::ALT | Qt::Key_Up));
  Fragenachunten1 = entry(bearbeiten, "Fragenachunten1", "Frage nach un&ten", &Tformquizedit::Fragenachunten1Click,
                          QKeySequence(Qt::ALT | Qt::Key_Down));
  bearbeiten->addSeparator();
  Suchen1 = entry(bearbeiten, "Suchen1", "&Suchen...", &Tformquizedit::Suchen1Click, QKeySequence::Find);
  Weitersuchen1 =
      entry(bearbeiten, "Weitersuchen1", "&Weitersuchen", &Tformquizedit::Weitersuchen1Click, QKeySequence(Qt::Key_F3));
  bearbeiten->addSeparator();
  VorherigeFrage1 = entry(bearbeiten, "VorherigeFrage1", "&Vorherige Frage", &Tformquizedit::VorherigeFrage1Click,
                          QKeySequence(Qt::Key_PageUp));
  NchsteFrage1 = entry(bearbeiten, "NchsteFrage1", "N\xE4&" "chste Frage", &Tformquizedit::NchsteFrage1Click,
                       QKeySequence(Qt::Key_PageDown));

  QMenu* hilfe = MainMenu1->addMenu(toQString("&Hilfe"));
  Hilfethemen1 = entry(hilfe, "Hilfethemen1", "&Hilfe zum Quizeditor", &Tformquizedit::Hilfethemen1Click);

  // Done after all menus are added, since the size hint depends on them. The constructor takes the
  // position of the client widget and the window height from this result.
  MainMenu1->setGeometry(0, 0, ClientWidth, MainMenu1->sizeHint().height());
}

void Tformquizedit::buildToolbar() {
  struct Tool {
    TFloat** control;
    const char* name;
    int x;
    const char* caption;
    ratefix::EditorPicture picture;
    void (Tformquizedit::*command)();
  };
  // Each row names the member that receives the button, so creating it and storing it need only
  // one loop.
  const Tool tools[] = {
      {&Float1, "Float1", 0, "Neue Quizdatei", ratefix::EditorPicture::NewFile, &Tformquizedit::NeueQuizdatei1Click},
      {&Float2, "Float2", 152, "Fragen laden", ratefix::EditorPicture::Load, &Tformquizedit::Quizfragenladen1Click},
      {&Float3, "Float3", 240, "Fragen speichern", ratefix::EditorPicture::Save,
       &Tformquizedit::Quizfragenspeichern1Click},
      {&Float4, "Float4", 424, "Hilfe", ratefix::EditorPicture::Help, &Tformquizedit::Hilfethemen1Click},
      {&Float5, "Float5", 480, "Zur\xFC" "ck", ratefix::EditorPicture::Back, &Tformquizedit::ZurckzumSpiel1Click},
  };
  for (const Tool& t : tools) {
    TFloat* f = flatButton(Texturpanel1, t.name, ratefix::EditorToolbarPicture(t.picture), {t.x, 1});
    f->setCaption1(t.caption);
    // Copied because the click comes long after this function has returned and its local table is
    // gone; capturing t by reference would leave the lambda with a dangling reference.
    auto command = t.command;
    f->OnClick = [this, command](QObject*) { (this->*command)(); };
    *t.control = f;
  }
}

// Pictures only, in the free room between the question number and the store buttons; each
// runs its menu entry, whose caption and keys the tooltip names.
void Tformquizedit::buildQuestionButtons() {
  struct Tool {
    TFloat** control;
    const char* name;
    QPoint place;
    ratefix::QuestionPicture picture;
    QAction* twin;
  };
  // The action pointers are read at this moment, so buildMenu must already have filled them.
  const Tool tools[] = {
      {&Float6, "Float6", {122, 2}, ratefix::QuestionPicture::Insert, LeereFrageeinfgen1},
      {&Float7, "Float7", {122, 25}, ratefix::QuestionPicture::Delete, Fragelschen1},
      {&Float8, "Float8", {150, 2}, ratefix::QuestionPicture::MoveUp, Fragenachoben1},
      {&Float9, "Float9", {150, 25}, ratefix::QuestionPicture::MoveDown, Fragenachunten1},
  };
  for (const Tool& t : tools) {
    TFloat* f = flatButton(Texturpanel2, t.name, ratefix::EditorQuestionPicture(t.picture), t.place);
    f->renderSurface();  // takes its size now, before the first paint
    // The mnemonic mark is removed for the tooltip: "Frage nach &oben" is shown as "Frage nach
    // oben", followed by the shortcut in brackets.
    f->setToolTip(t.twin->text().remove(u'&') + " (" + t.twin->shortcut().toString(QKeySequence::NativeText) + ")");
    QAction* twin = t.twin;
    // Triggers the action instead of calling the command, so the button and the menu entry share
    // one connection.
    f->OnClick = [twin](QObject*) { twin->trigger(); };
    *t.control = f;
  }
}

void Tformquizedit::buildEditingArea() {
  QWidget* p = Texturpanel2;

  SpinEdit1 = new TSpinEdit(p);
  SpinEdit1->setObjectName("SpinEdit1");
  SpinEdit1->setGeometry(16, 6, 97, 34);
  SpinEdit1->setFont(platform::Font::pixels("MS Sans Serif", 19).toQFont());
  SpinEdit1->setMinValue(1);
  SpinEdit1->setMaxValue(InitialNavigatorLimit);
  SpinEdit1->setValue(1);
  // Hooked up after the range and the start value are set. A change reported earlier would reach
  // ShowModel while the fields and labels do not exist yet.
  SpinEdit1->OnChange = [this] { SpinEdit1Change(); };
  Label5 = label(p, "Label5", 16, 40, "Frage Nummer", true);

  LMButton2 = button(p, "LMButton2", {200, 24, 105, 22}, "\xDC" "berschreiben");
  LMButton2->OnClick = [this](QObject*) { AktuelleFrageberschreiben1Click(); };
  LMButton1 = button(p, "LMButton1", {312, 24, 153, 22}, "Diese Frage anh\xE4ngen");
  LMButton1->OnClick = [this](QObject*) { AlsneueFrageanhngen1Click(); };

  Bevel1 = new QFrame(p);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Bevel1->setGeometry(16, 56, 449, 97);

  struct Field {
    QLineEdit** edit;
    const char* editName;
    QLabel** label;
    const char* labelName;
    int y;
    const char* caption;
  };
  const Field fields[] = {
      {&Edit1, "Edit1", &Label1, "Label1", 64, "Die Fragestellung"},
      {&Edit2, "Edit2", &Label2, "Label2", 112, "Die richtige Antwort"},
      {&Edit3, "Edit3", &Label3, "Label3", 160, "Eine falsche Antwort"},
      {&Edit4, "Edit4", &Label4, "Label4", 208, "Noch eine falsche Antwort"},
  };
  // The numbers run on from FrageField in the order of the table. EditChange uses them as indexes
  // into edits(), so the rows must keep the order Edit1 to Edit4.
  int field = TQuizEditor::FrageField;
  for (const Field& f : fields) {
    auto* e = new QLineEdit(p);
    e->setObjectName(f.editName);
    e->setGeometry(24, f.y, 433, 21);
    // The lambda reads StatusBar1 only when a character is refused, so it may be set here although
    // the status bar is created further down.
    ratefix::LimitToQuestionText(
        e, [this](const QString& refused) { StatusBar1->showMessage(ratefix::RefusedNote(refused), NoteMilliseconds); });
    // textChanged also fires when the program calls setText, unlike textEdited; EditChange
    // therefore has to check showing_. The index is captured by value because it goes on counting.
    connect(e, &QLineEdit::textChanged, this, [this, field] { EditChange(field); });
    // Lets eventFilter decide about Ctrl+Z before the field itself sees the key.
    e->installEventFilter(this);
    *f.edit = e;
    *f.label = label(p, f.labelName, 24, f.y + 24, f.caption, true);
    ++field;
  }

  // Created before its three labels, because later siblings are stacked on top; the other way
  // round the yellow shape would cover them.
  Shape1 = new TRoundedShape(p);
  Shape1->setObjectName("Shape1");
  Shape1->setGeometry(280, 248, 217, 73);
  Shape1->setBrushColor(platform::clYellow);
  Label6 = label(p, "Label6", 288, 256, model_.CountLabel(), false);
  Label8 = label(p, "Label8", 288, 280, model_.AuthorLabel(), false);
  Label7 = label(p, "Label7", 288, 304, model_.VersionLabel(), false);

  // The music-question group: created hidden, nothing here shows it.
  CheckBox1 = new QCheckBox(p);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setGeometry(24, 264, 17, 17);
  CheckBox1->hide();
  Label9 = label(p, "Label9", 48, 266, "Musikfrage", true);
  Label9->hide();
  LMButton3 = button(p, "LMButton3", {24, 288, 81, 20}, "Melodie...");
  LMButton3->OnClick = [this](QObject*) { LMButton3Click(); };
  LMButton3->hide();
  LMButton4 = button(p, "LMButton4", {104, 288, 65, 20}, "H\xF6ren");
  LMButton4->OnClick = [this](QObject*) { LMButton4Click(); };
  LMButton4->hide();

  StatusBar1 = new QStatusBar(p);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  // A child widget is transparent by default, so without this the panel's texture would show
  // through behind the text.
  StatusBar1->setAutoFillBackground(true);
  StatusBar1->setGeometry(0, p->height() - StatusBarHeight, p->width(), StatusBarHeight);
  StatusText = new QLabel(StatusBar1);
  StatusText->setObjectName("StatusText");
  // A widget added this way is hidden while a temporary message is shown and comes back
  // afterwards, so the standing notes survive the six-second ones.
  StatusBar1->addWidget(StatusText, 1);
}

// image2 is remembered for a properties dialog that arrives later, and an existing one gets it at
// once. Together with setPropertiesDialog this makes the order of the two calls irrelevant.
void Tformquizedit::setTextures(TImage* image2, TImage* image7) {
  image2_ = image2;
  Texturpanel1->setTexturbild(image2);
  Texturpanel2->setTexturbild(image7);
  if (propertiesDialog_) propertiesDialog_->setTexture(image2);
}

// Passing null is allowed: the next use then creates a dialog through propertiesDialog(). The
// dialog is not reparented here, so its ownership stays as it was.
void Tformquizedit::setPropertiesDialog(Tquizediteigen* dialog) {
  propertiesDialog_ = dialog;
  if (dialog && image2_) dialog->setTexture(image2_);
}

// Created at first use with this window as parent, which deletes it. Going through
// setPropertiesDialog gives it the texture as well.
Tquizediteigen* Tformquizedit::propertiesDialog() {
  if (!propertiesDialog_) setPropertiesDialog(new Tquizediteigen(this));
  return propertiesDialog_;
}

// A window, not a dialog with a cancel button: Esc does not close it (only "Zurück" and the
// title bar do).
void Tformquizedit::keyPressEvent(QKeyEvent* e) {
  // Only plain Esc is swallowed here; QDialog would treat it as a rejection and hide the window
  // without passing through closeEvent. Other keys keep their usual handling.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

// Ctrl+Z undoes typing in a field while the field has typing to undo and the question is not
// stored; otherwise it undoes the editor's last command.
bool Tformquizedit::eventFilter(QObject* watched, QEvent* e) {
  // Qt sends ShortcutOverride to the focused widget before it runs a shortcut. If the widget
  // accepts it, the key is delivered as ordinary typing; if not, the menu shortcut fires.
  if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Undo)) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && !(model_.Changed() && edit->isUndoAvailable())) {
      // Ignoring the event and returning true keeps the field from claiming the key, so Rckgngig1
      // runs. With Changed() true and typing to undo, this branch is skipped and the field undoes
      // its own text.
      e->ignore();
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

// The title-bar button and ZurckzumSpiel1Click both come through here, so neither can bypass the
// question about unsaved work.
void Tformquizedit::closeEvent(QCloseEvent* e) {
  if (!MayClose()) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

bool Tformquizedit::MayClose() {
  // Starts as false, so an exception, which skips the assignment, counts as a refusal to close.
  bool may = false;
  try {
    // run has already refreshed the controls when the exception arrives in the handler below, so
    // the error box appears over the current state.
    run([this, &may] { may = model_.MayClose(); });
  } catch (const std::exception& ex) {
    showError(ex);  // a failed save keeps the window, and with it the work
  }
  return may;
}

// Centres at each opening, because the same window is reused and may have been moved the last
// time.
void Tformquizedit::ShowModalCentred() {
  platform::centreOnScreen(*this);
  exec();
}

// --- Showing the state ---

void Tformquizedit::run(const std::function<void()>& command) {
  // The destructor does the refresh, so it happens on a normal return and while an exception
  // passes through to the caller. ShowModel must not throw here: destructors are noexcept by
  // default, and an escaping exception would end the program.
  struct ShowAfterwards {
    Tformquizedit* form;
    ~ShowAfterwards() { form->ShowModel(); }
  } show{this};
  command();
}

void Tformquizedit::ShowModel() {
  const TQuizEditor& m = model_;
  // From here on EditChange and SpinEdit1Change return at once. Otherwise filling the first field
  // would call ShowModel again, in the middle of this one, and the spin box would start a
  // navigation.
  showing_ = true;
  // The limit goes first, so that a current number above the old limit is already within the range
  // when it is set.
  SpinEdit1->setMaxValue(m.NavigatorLimit());
  if (SpinEdit1->Value() != m.Current()) SpinEdit1->setValue(m.Current());
  SpinEdit1->setEnabled(m.NavigatorEnabled());
  for (int f = 0; f < 4; ++f) {
    const QString text = toQString(TQuizEditor::FieldOf(m.Edits(), f));
    // setText moves the cursor to the end and clears the field's undo history. Since this runs
    // after each keystroke, equal text must be left alone, or typing in the middle of a field and
    // Ctrl+Z would stop working.
    if (edits()[f]->text() != text) edits()[f]->setText(text);
  }
  const std::pair<QAction*, bool> entries[] = {
      {AktuelleFrageberschreiben1, m.CanOverwrite()},
      {AlsneueFrageanhngen1, m.CanAppend()},
      {Rckgngig1, m.CanUndo()},
      {LeereFrageeinfgen1, m.CanInsert()},
      {Fragelschen1, m.CanDelete()},
      {Fragenachoben1, m.CanMoveUp()},
      {Fragenachunten1, m.CanMoveDown()},
      {VorherigeFrage1, m.CanGoBack()},
      {NchsteFrage1, m.CanGoOn()},
  };
  for (auto [action, enabled] : entries) action->setEnabled(enabled);
  // The buttons copy the state of their actions, so this has to follow the loop above. A new
  // button needs only a row here, not a condition of its own.
  const std::pair<QWidget*, QAction*> twins[] = {
      {LMButton2, AktuelleFrageberschreiben1}, {LMButton1, AlsneueFrageanhngen1}, {Float6, LeereFrageeinfgen1},
      {Float7, Fragelschen1}, {Float8, Fragenachoben1}, {Float9, Fragenachunten1},
  };
  for (auto [button, twin] : twins) button->setEnabled(twin->isEnabled());
  setLabel(Label6, m.CountLabel());
  setLabel(Label8, m.AuthorLabel());
  setLabel(Label7, m.VersionLabel());
  setWindowTitle(toQString(m.Caption()));

  std::string standing = m.TableFull() ? texts::TableFullNote(TQuizEditor::Capacity) : "";
  const std::string hint = ratefix::LengthHint(m.Edits());
  // The dash is added only between two texts: a full table with a length hint gives "note, dash,
  // hint", while a hint alone stands without a dash.
  if (!hint.empty()) standing += (standing.empty() ? "" : "  \x96  ") + hint;
  StatusText->setText(toQString(standing));
  // An empty note leaves the bar alone, so a message about a refused character stays visible when
  // this runs again during further typing.
  if (const std::string note = model_.TakeNote(); !note.empty())
    StatusBar1->showMessage(toQString(note), NoteMilliseconds);
  showing_ = false;
}

// Refreshes after each change of the text, because the enabled commands and the length hint depend
// on what is in the fields.
void Tformquizedit::EditChange(int field) {
  if (showing_) return;
  model_.SetEdit(field, platform::fromQString(edits()[field]->text()));
  ShowModel();
}

void Tformquizedit::SpinEdit1Change() {
  if (showing_) return;
  // Whatever Navigate makes of the number, the refresh afterwards sets the spin box to
  // model_.Current(), so the two cannot stay apart.
  run([this] { model_.Navigate(SpinEdit1->Value()); });
}

// Call this after run(), not inside it: the refresh may replace the field's text, and that would
// remove the selection. The byte offsets serve directly as cursor positions because the model's
// text has one byte per character.
void Tformquizedit::showMatch(const std::optional<TQuizEditor::Match>& match) {
  if (!match) return;
  QLineEdit* e = edits()[match->field];
  e->setFocus();
  e->setSelection(int(match->start), int(match->length));
}

// --- Commands ---

void Tformquizedit::AktuelleFrageberschreiben1Click() {
  run([this] { model_.Overwrite(); });
}
void Tformquizedit::AlsneueFrageanhngen1Click() {
  run([this] { model_.Append(); });
}
void Tformquizedit::LeereFrageeinfgen1Click() {
  run([this] { model_.Insert(); });
}
void Tformquizedit::Fragelschen1Click() {
  run([this] { model_.Delete(); });
}
void Tformquizedit::Fragenachoben1Click() {
  run([this] { model_.MoveUp(); });
}
void Tformquizedit::Fragenachunten1Click() {
  run([this] { model_.MoveDown(); });
}
void Tformquizedit::Rckgngig1Click() {
  run([this] { model_.Undo(); });
}
void Tformquizedit::VorherigeFrage1Click() {
  run([this] { model_.Previous(); });
}
void Tformquizedit::NchsteFrage1Click() {
  run([this] { model_.Next(); });
}
void Tformquizedit::NeueQuizdatei1Click() {
  run([this] { model_.New(); });
}
void Tformquizedit::Quizfragenladen1Click() {
  run([this] { model_.Load(); });
}
void Tformquizedit::Quizfragenspeichern1Click() {
  run([this] { model_.Save(); });
}
void Tformquizedit::Speichernunter1Click() {
  run([this] { model_.SaveAs(); });
}
void Tformquizedit::Textimportieren1Click() {
  run([this] { model_.Import(); });
}
void Tformquizedit::AlsTextexportieren1Click() {
  run([this] { model_.Export(); });
}

// The question is asked before run(), so cancelling leaves the model and the controls untouched.
// If Find throws, showMatch is skipped.
void Tformquizedit::Suchen1Click() {
  if (!AskSearchText) return;
  std::optional<std::string> text = AskSearchText(model_.SearchText());
  if (!text) return;
  std::optional<TQuizEditor::Match> match;
  run([&] { match = model_.Find(*text); });
  showMatch(match);
}

void Tformquizedit::Weitersuchen1Click() {
  // With nothing to continue, F3 behaves like a first search and asks for the text.
  if (!model_.CanFindNext()) return Suchen1Click();
  std::optional<TQuizEditor::Match> match;
  run([&] { match = model_.FindNext(); });
  showMatch(match);
}

void Tformquizedit::DateiEigenschaften1Click() {
  std::optional<std::string> author = propertiesDialog()->EditAuthor(model_.Autor());
  // The author is set even if the text is unchanged or empty; only nullopt, from the title-bar
  // button, leaves the model alone.
  if (author) run([&] { model_.SetAuthor(*author); });
}

void Tformquizedit::Hilfethemen1Click() {
  if (ShowHelp) ShowHelp(texts::HelpTopic);
}

// Calls close() and not accept(), because accept() would hide the window without asking in
// closeEvent.
void Tformquizedit::ZurckzumSpiel1Click() { close(); }

void Tformquizedit::LMButton3Click() {
  // Read before the melody editor opens, so the result goes to the question it was opened for. A
  // number outside the set opens nothing.
  const int current = model_.Current();
  if (!ShowMelodyEditor || !model_.InSet(current)) return;
  ShowMelodyEditor();
  model_.SetMelody(current, ratefix::CurrentMelody());
}

void Tformquizedit::LMButton4Click() {
  // Zero means that no question is current. Only the number is passed on; the constructor has
  // already handed over the table.
  if (model_.Current() != 0) ratefix::PlayQuestionMelody(model_.Current());
}
