/*
 * Builds the main window and joins the user's input to the game flow. Clicks and keys go to game_,
 * which answers through the GameView methods, and these change the board, the turn display, the
 * result bar or the question panel. The flow's pauses run nested event loops, so painting goes on
 * while input is held back until the flow asks for it. Options live in the checkable menu entries:
 * the constructor sets them from the stored settings and closing the window writes them back.
 */
#include "ratefix/game/Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QTimer>
#include <exception>
#include <optional>

#include "platform/core/clock.h"
#include "platform/core/message_box.h"
#include "platform/qt/application.h"
#include "platform/qt/colours.h"
#include "platform/qt/qt_text.h"
#include "ratefix/game/about.h"
#include "ratefix/game/dialog_frame.h"
#include "ratefix/game/formwelched.h"
#include "ratefix/game/game_pictures.h"
#include "ratefix/game/help.h"
#include "ratefix/game/maker_links.h"
#include "ratefix/game/neuspiel.h"
#include "ratefix/game/file_list_store.h"
#include "ratefix/game/settings_store.h"
#include "ratefix/questions/coding.h"
#include "ratefix/questions/game_random.h"

namespace ratefix {
namespace {

// Keeps the windows painted and timers running, but holds mouse and keys back until the
// next ProcessPendingInput (or the main loop) delivers them.
void waitExcludingInput(uint32_t ms) {
  // The caller stays on the stack while this loop runs, so timer handlers can run before the wait
  // returns.
  QEventLoop loop;
  QTimer::singleShot(int(ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

constexpr uint32_t kSoundPollMs = 5;
constexpr uint32_t kInputPollMs = 5;
constexpr const char* kLargeDisplaySetting = "grossedarstellung";  // "Ja": twice the size

// The menu is the context object of the connection, so the stored action goes away with the menu.
QAction* addEntry(QMenu* menu, const char* objectName, const char* win1252, std::function<void()> action) {
  QAction* a = menu->addAction(platform::toQString(win1252));
  a->setObjectName(objectName);
  QObject::connect(a, &QAction::triggered, menu, [action = std::move(action)] { action(); });
  return a;
}

// Entries start checked, before the caller can connect to them, so this first setChecked reaches
// no handler. An option that should start off must be unchecked afterwards.
QAction* addOption(QMenu* menu, const char* objectName, const char* win1252) {
  QAction* a = menu->addAction(platform::toQString(win1252));
  a->setObjectName(objectName);
  a->setCheckable(true);
  a->setChecked(true);
  return a;
}

// The widget serves only as a holder of its picture for other parts; the parent owns it.
TImage* hiddenImage(QWidget* parent, const char* name, const QImage& picture) {
  auto* image = new TImage(parent);
  image->setObjectName(name);
  image->setPicture(TPicture::fromBitmap(picture));
  image->setGeometry(0, 0, picture.width(), picture.height());
  image->hide();
  return image;
}

}  // namespace

// Members are built in the order of their declaration, so pool_ and dateiliste_ must stay declared
// ahead of game_, which receives them here.
Tform_main::Tform_main(QWidget* parent) : QMainWindow(parent), game_(*this, pool_, dateiliste_) {
  setObjectName("form_main");
  setWindowTitle("Ratefix");
  // CustomizeWindowHint drops the default title bar buttons, leaving those listed; there is no
  // maximize button, which suits the fixed size.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(platform::Font::points("MS Sans Serif", 8).toQFont());

  auto* client = new QWidget(this);
  // The parts fill this area exactly: a toolbar 41 high, and below it 345 + 450 = 795 in width and
  // 41 + 339 = 380 in height.
  client->setFixedSize(795, 380);
  setCentralWidget(client);

  // The left part first: it holds the textures the other parts are tiled with.
  Panel1 = new QWidget(client);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(0, 41, 345, 339);
  Image1 = new TBoard(Panel1);
  Image1->setObjectName("Image1");
  Image1->move(0, 1);
  Image2 = hiddenImage(Panel1, "Image2", LightTexture());
  Image7 = hiddenImage(Panel1, "Image7", DarkTexture());

  buildToolbar(client);
  buildRightPart(client);
  buildMenus();
  // Holds the window at its size hint, which covers the menu bar as well as the fixed client area.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  // Only the text "Nein" switches an option off; any other stored value leaves the default from
  // addOption in place.
  if (ReadSetting("sounds") == "Nein") Soundsabspielen1->setChecked(false);
  if (ReadSetting("richtigeant") == "Nein") RichtigeAntwortanzeigen1->setChecked(false);
  // setChecked emits toggled but not triggered, so restoring the choice does not run
  // GrosseDarstellung1Click with its question.
  GrosseDarstellung1->setChecked(StoredDisplayScale() == 2);
  // Needed even though toggled is connected: when the option stays at its default no signal is
  // raised, and the sound code would not learn the setting.
  SetSoundOption(Soundsabspielen1->isChecked());
  dateiliste_ = LoadFileList();
  InitCoding(kProgramKey);
  // Slots count from 1 and sp from 0. The pictures come from buildToolbar, which must have run by
  // now.
  for (int slot = 1; slot <= 4; ++slot) Image1->PrepareToken(slot, sp[size_t(slot) - 1]->Picture().image);
  Image1->BuildBoard();
  gameRandom().Randomize();

  // Sounds that are waited for now poll every 5 ms through the event loop, so the window keeps
  // painting. The former waiter is kept for the destructor.
  previousWaiter_ = SetSoundWaiter([](const std::function<bool()>& ended) {
    while (!ended()) waitExcludingInput(kSoundPollMs);
  });
  // With both functions empty this disables the editor's menu entry and button until an editor is
  // supplied.
  setQuizEditor({});
}

// Puts back the waiter that the constructor replaced, so the replacement lasts no longer than the
// window.
Tform_main::~Tform_main() { SetSoundWaiter(std::move(previousWaiter_)); }

// Anything but "Ja" counts as normal size. Being static, it can be asked before a window exists.
int Tform_main::StoredDisplayScale() { return ReadSetting(kLargeDisplaySetting) == "Ja" ? 2 : 1; }

// Needs Image2 for its texture, so the constructor creates that image first.
void Tform_main::buildToolbar(QWidget* client) {
  Texturpanel1 = new TTexturpanel(client);
  Texturpanel1->setObjectName("Texturpanel1");
  Texturpanel1->setGeometry(0, 0, 795, 41);
  Texturpanel1->setTexturbild(Image2);

  // One row describes one button; target points to the member that receives the created widget,
  // and action is the method its click calls.
  struct Button {
    TFloat** target;
    const char* name;
    const char* caption;
    ToolbarIcon icon;
    int x;
    void (Tform_main::*action)();
  };
  const Button buttons[] = {
      {&Float1, "Float1", "Neues Spiel", ToolbarIcon::NeuesSpiel, 0, &Tform_main::NeuesSpiel1Click},
      {&Float2, "Float2", "Quizeditor", ToolbarIcon::Quizeditor, 80, &Tform_main::QuizEditor1Click},
      {&Float3, "Float3", "Hilfe", ToolbarIcon::Hilfe, 680, &Tform_main::Hilfethemen1Click},
      {&Float4, "Float4", "Beenden", ToolbarIcon::Beenden, 736, &Tform_main::Beenden1Click},
  };
  for (const Button& b : buttons) {
    auto* f = new TFloat(Texturpanel1);
    f->setObjectName(b.name);
    f->setTexturpanel(Texturpanel1);
    f->setBitmap(ToolbarPicture(b.icon));
    f->setCaption1(b.caption);
    f->move(b.x, 1);
    // action is copied into the lambda because the table b refers to is local and gone once this
    // method returns.
    f->OnClick = [this, action = b.action](QObject*) { (this->*action)(); };
    *b.target = f;
  }
  // Fills sp with hidden images named "sp1" to "sp4". The temporary string behind c_str() lives
  // until hiddenImage has returned, and the object name keeps its own copy.
  for (int slot = 1; slot <= 4; ++slot)
    sp[size_t(slot) - 1] =
        hiddenImage(Texturpanel1, ("sp" + std::to_string(slot)).c_str(), TokenPicture(slot));
}

// Needs Image7 for its texture. Positions are relative to Texturpanel2, whose own origin is at
// 345, 41 in the client area.
void Tform_main::buildRightPart(QWidget* client) {
  Texturpanel2 = new TTexturpanel(client);
  Texturpanel2->setObjectName("Texturpanel2");
  Texturpanel2->setGeometry(345, 41, 450, 339);
  Texturpanel2->setTexturbild(Image7);

  Label1 = new QLabel(platform::toQString("Wer ist am Zug?"), Texturpanel2);
  Label1->setObjectName("Label1");
  Label1->setFont(platform::Font::pixels("MS Sans Serif", 19).toQFont());
  Label1->move(160, 40);
  Label1->adjustSize();

  Panel2 = new TPanel(Texturpanel2);
  Panel2->setObjectName("Panel2");
  Panel2->setGeometry(88, 64, 273, 41);
  Panel2->setColor(Qt::white);
  Panel2->setBevelInner(TBevelCut::bvLowered);
  Panel2->setCaptionFont(platform::Font::pixels("MS Sans Serif", 19));
  Image3 = new TImage(Panel2);
  Image3->setObjectName("Image3");
  Image3->setGeometry(8, 12, 16, 16);

  Panel3 = new TPanel(Texturpanel2);
  Panel3->setObjectName("Panel3");
  Panel3->setGeometry(0, 120, 449, 44);
  Panel3->setBevelInner(TBevelCut::bvLowered);
  Panel3->setCaptionFont(platform::Font::pixels("Arial", 29, Qt::black));

  // Bottom-aligned inside the panel's one-pixel bevel.
  display = new TQuestionPanel(Texturpanel2);
  display->setObjectName("display");
  display->move(1, 339 - 1 - kPanelHeight);
  // Evaluated at each call, so the panel follows the game's current state without being told of
  // changes.
  display->AcceptsAnswer = [this] { return game_.SpielLaeuft && game_.AntwortMoeglich; };
  display->OnMouseDown = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    game_.displayMouseDown(x, y);
  };
  display->OnMouseUp = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    game_.displayMouseUp(x, y);
  };
  display->OnNeuesSpiel = [this] { NeuesSpiel1Click(); };
}

void Tform_main::buildMenus() {
  QMenuBar* bar = menuBar();
  // Keeps the menu bar inside the window on platforms that would otherwise move it to a shared bar
  // of the desktop.
  bar->setNativeMenuBar(false);
  Datei1 = bar->addMenu(platform::toQString("&Datei"));
  Datei1->setObjectName("Datei1");
  NeuesSpiel1 = addEntry(Datei1, "NeuesSpiel1", "&Neues Spiel", [this] { NeuesSpiel1Click(); });
  NeuesSpiel1->setShortcut(QKeySequence(Qt::Key_F1));
  Datei1->addSeparator();
  Beenden1 = addEntry(Datei1, "Beenden1", "&Beenden", [this] { Beenden1Click(); });

  Extras1 = bar->addMenu(platform::toQString("&Extras"));
  Extras1->setObjectName("Extras1");
  Soundsabspielen1 = addOption(Extras1, "Soundsabspielen1", "&Sounds abspielen");
  // toggled also fires when code changes the option, so unchecking it from the stored setting
  // takes effect as well.
  connect(Soundsabspielen1, &QAction::toggled, this, [](bool on) { SetSoundOption(on); });
  RichtigeAntwortanzeigen1 = addOption(Extras1, "RichtigeAntwortanzeigen1", "&Richtige Antwort anzeigen");
  // The literal is split after \xDF because a hex escape takes in all hex digits that follow, and
  // the "e" would become part of it.
  GrosseDarstellung1 = addOption(Extras1, "GrosseDarstellung1", "&Gro\xDF" "e Darstellung");
  // Large display is off by default, unlike the other two options.
  GrosseDarstellung1->setChecked(false);
  // triggered fires for the user's choice only; the handler may show a message, which must not
  // happen while the constructor restores the setting.
  connect(GrosseDarstellung1, &QAction::triggered, this, [this] { GrosseDarstellung1Click(); });
  Extras1->addSeparator();
  QuizEditor1 = addEntry(Extras1, "QuizEditor1", "Quiz-&Editor", [this] { QuizEditor1Click(); });
  VerwendeteFragen1 =
      addEntry(Extras1, "VerwendeteFragen1", "Verwendete &Fragen", [this] { VerwendeteFragen1Click(); });

  Hilfe1 = bar->addMenu(platform::toQString("&Hilfe"));
  Hilfe1->setObjectName("Hilfe1");
  Hilfethemen1 = addEntry(Hilfe1, "Hilfethemen1", "&Hilfethemen", [this] { Hilfethemen1Click(); });
  Produktkatalog1 = addEntry(Hilfe1, "Produktkatalog1", "&Produktkatalog (PDF) ansehen...",
                             [this] { Produktkatalog1Click(); });
  Homepagebesuchen1 = addEntry(Hilfe1, "Homepagebesuchen1", "&Lumo-Software im Internet...",
                               [this] { Homepagebesuchen1Click(); });
  Hilfe1->addSeparator();
  berRatefix1 = addEntry(Hilfe1, "berRatefix1", "&\xDC" "ber Ratefix", [this] { berRatefix1Click(); });
}

// Built on first use, so that the start shows the main window without waiting for them.
Tfneuspiel& Tform_main::fneuspiel() {
  // The main window is the parent and deletes the dialog, so the plain pointer needs no cleanup
  // here. The names travel from the dialog to StartGame, whose result goes back to the dialog.
  if (!neuesSpiel_)
    neuesSpiel_ = new Tfneuspiel(
        Image2,
        [this](const std::string& s1, const std::string& s2, const std::string& s3, const std::string& s4) {
          return game_.StartGame(s1, s2, s3, s4);
        },
        this);
  return *neuesSpiel_;
}

Tformabout& Tform_main::formabout() {
  if (!about_) about_ = new Tformabout(Image2, this);
  return *about_;
}

Twelchedateien& Tform_main::welchedateien() {
  if (!dateien_) dateien_ = new Twelchedateien(Image2, dateiliste_, this);
  return *dateien_;
}

void Tform_main::setQuizEditor(std::function<void()> openEditor, std::function<bool()> editorMayClose) {
  openEditor_ = std::move(openEditor);
  editorMayClose_ = std::move(editorMayClose);
  // The enabled state follows from whether a function was given, so a later call can switch the
  // editor on or off again.
  QuizEditor1->setEnabled(bool(openEditor_));
  Float2->setEnabled(bool(openEditor_));
}

// --- the view of the game flow ---

void Tform_main::ShowQuestion(int number, const std::string& frage, const AnswerTexts& antworten) {
  // Passing false means the sound is not waited for, and the question appears right after it is
  // started.
  PlaySoundResource("xxbb", false);
  display->ShowQuestion(number, frage, antworten);
}

int Tform_main::HoveredSlot() { return display->HoveredSlot(); }
void Tform_main::displayMouseMove(int x, int y) { display->displayMouseMove(x, y); }
void Tform_main::InvertBand(int slot) { display->InvertBand(slot); }
void Tform_main::HoverSlot(int slot) { display->HoverSlot(slot); }
void Tform_main::MarkAnswer(int slot, AnswerMark mark) { display->MarkAnswer(slot, mark); }

void Tform_main::ShowWinner(const std::string& name) {
  display->ShowWinner(name);
  // Enter or Space then opens the next game as a click would.
  display->NeuesSpielButton->setFocus(Qt::OtherFocusReason);
}

// Leaves the board as it is; only the question panel, the result bar and the turn display are
// reset.
void Tform_main::ShowNoGame() {
  display->Clear();
  ShowResult("", ResultColour::ButtonFace);
  Image3->hide();
  Panel2->setCaption("Es l\xE4uft kein Spiel");
}

void Tform_main::RemoveToken(int player) { Image1->RemoveToken(player); }

void Tform_main::MoveToken(int player, int fromField, int toField) {
  // The board gets this window's Wait as its pause, so input is held back during its pauses while
  // painting continues.
  Image1->MoveToken(player, fromField, toField, [this](uint32_t ms) { Wait(ms); });
}

void Tform_main::ShowTurn(int player) {
  // Players count from 1. Player 0 would wrap to a huge index, which at() answers with an
  // exception instead of reading outside the array.
  Image3->setPicture(sp.at(size_t(player) - 1)->Picture());
  Image3->show();
  // Paints the new token at once instead of at the next pass of the event loop. Before the window
  // is shown, isVisible is false and there is nothing to repaint.
  if (Image3->isVisible()) Image3->repaint();
  Panel2->setCaption(game_.Spieler(player).Name);
}

void Tform_main::ShowResult(const std::string& text, ResultColour colour) {
  // The neutral colour is read from the palette at each call, so it follows the current desktop
  // style.
  QColor c = colour == ResultColour::Lime  ? platform::clLime
             : colour == ResultColour::Red ? platform::clRed
                                           : QApplication::palette().color(QPalette::Button);
  Panel3->setColor(c);
  Panel3->setCaption(text);
}

bool Tform_main::SoundsEnabled() { return Soundsabspielen1->isChecked(); }
bool Tform_main::ShowRightAnswer() { return RichtigeAntwortanzeigen1->isChecked(); }

void Tform_main::PlaySoundResource(const std::string& name, bool wait) {
  // The qualifier is essential: without it the name would find this member function again, and the
  // call would recurse without end.
  ratefix::PlaySoundResource(name, wait);
}

uint32_t Tform_main::TickCount() { return platform::tickCount(); }
void Tform_main::Wait(uint32_t ms) { waitExcludingInput(ms); }

void Tform_main::ProcessPendingInput() {
  // Runs all events for about 5 ms, including keys and clicks held back by an earlier wait. Their
  // handlers can therefore call into game_ before this returns, and the flow must expect its state
  // to have changed.
  QEventLoop loop;
  QTimer::singleShot(int(kInputPollMs), Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::AllEvents);
}

// --- menus and toolbar ---

void Tform_main::NeuesSpiel1Click() { ExecCentred(fneuspiel()); }

// Goes through closeEvent, so the menu entry and the button ask the same questions as the title
// bar's close button.
void Tform_main::Beenden1Click() { close(); }

void Tform_main::QuizEditor1Click() {
  if (openEditor_) openEditor_();
}

void Tform_main::VerwendeteFragen1Click() { ExecCentred(welchedateien()); }

void Tform_main::Hilfethemen1Click() { ShowHelp("hauptue"); }
void Tform_main::Produktkatalog1Click() { OpenProductCatalogue(); }
void Tform_main::Homepagebesuchen1Click() { OpenHomepage(); }

void Tform_main::berRatefix1Click() { ExecCentred(formabout()); }

// A changed choice needs Qt's scale factor, which is fixed when the program starts.
void Tform_main::GrosseDarstellung1Click() {
  // The entry has already changed when triggered arrives. Running at scale 1, checking it gives 2
  // and leads to a message; unchecking it again gives 1, equal to the running scale, and nothing
  // more happens.
  const int wanted = GrosseDarstellung1->isChecked() ? 2 : 1;
  if (wanted == displayScale_) return;
  const std::string note = "Die ge\xE4nderte Darstellung gilt ab dem n\xE4" "chsten Start von Ratefix.";
  const std::string caption = "Gro\xDF" "e Darstellung";
  // A running game is not ended for it.
  if (!restartAllowed_ || game_.SpielLaeuft) {
    platform::showMessage(note, caption, platform::MsgIcon::Information);
    return;
  }
  if (platform::showMessage(note + "\rSoll Ratefix jetzt neu gestartet werden?", caption,
                            platform::MsgIcon::Question, platform::MsgButtons::YesNo) !=
      platform::MsgResult::Yes)
    return;
  // close() returns false when closeEvent ignores the event, and then no restart is requested.
  // When it succeeds, closeEvent has already tried to save the new choice for the next start.
  restartRequested_ = close();  // the close may still be declined
}

void Tform_main::keyPressEvent(QKeyEvent* e) {
  // Keys of the number pad carry KeypadModifier; taking it out lets them answer like the main
  // keys, while Ctrl+1 or Shift+Up still fall through to the base class.
  const Qt::KeyboardModifiers others = e->modifiers() & ~Qt::KeypadModifier;
  std::optional<AnswerKey> key;
  if (others == Qt::NoModifier) switch (e->key()) {
      case Qt::Key_1: key = AnswerKey::Slot1; break;
      case Qt::Key_2: key = AnswerKey::Slot2; break;
      case Qt::Key_3: key = AnswerKey::Slot3; break;
      case Qt::Key_Up: key = AnswerKey::Up; break;
      case Qt::Key_Down: key = AnswerKey::Down; break;
      case Qt::Key_Return:
      case Qt::Key_Enter: key = AnswerKey::Enter; break;
      default: break;
    }
  if (!key) {
    QMainWindow::keyPressEvent(e);
    return;
  }
  // Accepted before the repeat test, so that repeats of an answer key are swallowed too and do not
  // travel on to another handler.
  e->accept();
  // A held key answers once, not every following question too.
  if (!e->isAutoRepeat()) game_.displayKeyDown(*key);
}

void Tform_main::closeEvent(QCloseEvent* e) {
  // Each question can stop the closing: first the running game, then the editor's unsaved work.
  // Settings are written only after both have let it pass, so a declined close stores nothing.
  if (game_.SpielLaeuft &&
      platform::showMessage("Es l\xE4uft noch ein Spiel!\rWollen Sie Ratefix wirklich beenden?",
                            "Sicherheitsabfrage", platform::MsgIcon::Question,
                            platform::MsgButtons::YesNo) != platform::MsgResult::Yes) {
    e->ignore();
    return;
  }
  if (editorMayClose_ && !editorMayClose_()) {
    e->ignore();
    return;
  }
  // A settings folder that refuses the write must not keep the user from leaving: the error
  // is shown and the window closes all the same.
  try {
    writeSettings();
  } catch (const std::exception& ex) {
    // Falls back to a plain message box when there is no application object to show the error.
    if (platform::Application* app = platform::application())
      app->showException(ex.what());
    else
      platform::showMessage(ex.what(), "Ratefix", platform::MsgIcon::Error, platform::MsgButtons::Ok);
  }
  e->accept();
}

// An exception from one WriteSetting skips those after it, which then keep their earlier stored
// values.
void Tform_main::writeSettings() {
  // Never opened, the new-game dialog is built now: the names it shows are the ones to keep.
  for (int n = 1; n <= 4; ++n) WriteSetting("spieler" + std::to_string(n), fneuspiel().Name(n));
  WriteSetting("firstgame", "No");
  // The words must match those the constructor and StoredDisplayScale compare with; a different
  // spelling would silently give the default at the next start.
  WriteSetting("sounds", Soundsabspielen1->isChecked() ? "Ja" : "Nein");
  WriteSetting("richtigeant", RichtigeAntwortanzeigen1->isChecked() ? "Ja" : "Nein");
  WriteSetting(kLargeDisplaySetting, GrosseDarstellung1->isChecked() ? "Ja" : "Nein");
}

}  // namespace ratefix
