#include "ratefix/editor/editr.h"

#include <QKeyEvent>
#include <QMenu>
#include <algorithm>

#include "components/dialog_look.h"
#include "platform/core/files.h"
#include "platform/core/message_box.h"
#include "platform/qt/colours.h"
#include "platform/qt/font.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/window_placement.h"
#include "ratefix/editor/editor_texts.h"
#include "ratefix/editor/single_line.h"
#include "ratefix/editor/toolbar_pictures.h"
#include "ratefix/music/melody.h"
#include "ratefix/music/tone_synth.h"
#include "ratefix/questions/question_file.h"

using platform::toQString;
namespace texts = ratefix::editor_texts;

namespace {

constexpr int ToolbarHeight = 41;
constexpr int StripWidth = 25;
constexpr int StatusBarHeight = 19;

std::string withoutFolder(const std::string& path) {
  size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

QFont boldFont(const QWidget* w) {
  QFont f = w->font();
  f.setBold(true);
  return f;
}

QLabel* label(QWidget* parent, const char* name, int x, int y, const std::string& caption, bool bold) {
  auto* l = new QLabel(toQString(caption), parent);
  l->setObjectName(name);
  if (bold) l->setFont(boldFont(parent));
  l->move(x, y);
  l->adjustSize();
  return l;
}

TLMButton* button(QWidget* parent, const char* name, QRect place, const std::string& caption) {
  TLMButton* b = MakeDialogButton(parent, caption, platform::clRed, place);
  b->setObjectName(name);
  return b;
}

}  // namespace

Tformquizedit::Tformquizedit(QWidget* parent) : QDialog(parent) {
  setObjectName("formquizedit");
  MakeFixedDialog(*this, ClientWidth, ClientHeight);
  buildMenu();
  auto* client = new QWidget(this);
  client->setObjectName("client");
  client->setGeometry(0, MainMenu1->height(), ClientWidth, ClientHeight);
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

  ratefix::SetQuestionMelodies(&table_);
  FileDialogs = ratefix::QtQuizFileDialogs(this);

  // Creation: one empty question, no file yet.
  count_ = 1;
  autor_.clear();
  fileName_.clear();
  current_ = 1;
  SpinEdit1->setEnabled(false);
  SetCaption();
}

Tformquizedit::~Tformquizedit() { ratefix::SetQuestionMelodies(nullptr); }

void Tformquizedit::buildMenu() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName("MainMenu1");
  MainMenu1->setNativeMenuBar(false);  // a global menu bar would change the window's client area
  auto entry = [this](QMenu* menu, const char* name, const std::string& caption, void (Tformquizedit::*command)()) {
    QAction* a = menu->addAction(toQString(caption));
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, command] { (this->*command)(); });
    return a;
  };
  QMenu* datei = MainMenu1->addMenu(toQString("&Datei"));
  NeueQuizdatei1 = entry(datei, "NeueQuizdatei1", "&Neue Quizdatei", &Tformquizedit::NeueQuizdatei1Click);
  datei->addSeparator();
  Quizfragenladen1 = entry(datei, "Quizfragenladen1", "Quizfragen &laden", &Tformquizedit::Quizfragenladen1Click);
  Quizfragenspeichern1 =
      entry(datei, "Quizfragenspeichern1", "Quizfragen &speichern", &Tformquizedit::Quizfragenspeichern1Click);
  datei->addSeparator();
  DateiEigenschaften1 =
      entry(datei, "DateiEigenschaften1", "&Datei-Eigenschaften", &Tformquizedit::DateiEigenschaften1Click);
  datei->addSeparator();
  ZurckzumSpiel1 = entry(datei, "ZurckzumSpiel1", "&Zur\xFC" "ck zum Spiel", &Tformquizedit::ZurckzumSpiel1Click);

  QMenu* bearbeiten = MainMenu1->addMenu(toQString("&Bearbeiten"));
  AktuelleFrageberschreiben1 = entry(bearbeiten, "AktuelleFrageberschreiben1", "Aktuelle Frage &\xFC" "berschreiben",
                                     &Tformquizedit::AktuelleFrageberschreiben1Click);
  AktuelleFrageberschreiben1->setEnabled(false);
  AlsneueFrageanhngen1 = entry(bearbeiten, "AlsneueFrageanhngen1", "Als &neue Frage anh\xE4ngen",
                               &Tformquizedit::AlsneueFrageanhngen1Click);
  AlsneueFrageanhngen1->setEnabled(false);

  QMenu* hilfe = MainMenu1->addMenu(toQString("&Hilfe"));
  Hilfethemen1 = entry(hilfe, "Hilfethemen1", "&Hilfe zum Quizeditor", &Tformquizedit::Hilfethemen1Click);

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
  const Tool tools[] = {
      {&Float1, "Float1", 0, "Neue Quizdatei", ratefix::EditorPicture::NewFile, &Tformquizedit::NeueQuizdatei1Click},
      {&Float2, "Float2", 152, "Fragen laden", ratefix::EditorPicture::Load, &Tformquizedit::Quizfragenladen1Click},
      {&Float3, "Float3", 240, "Fragen speichern", ratefix::EditorPicture::Save,
       &Tformquizedit::Quizfragenspeichern1Click},
      {&Float4, "Float4", 424, "Hilfe", ratefix::EditorPicture::Help, &Tformquizedit::Hilfethemen1Click},
      {&Float5, "Float5", 480, "Zur\xFC" "ck", ratefix::EditorPicture::Back, &Tformquizedit::ZurckzumSpiel1Click},
  };
  for (const Tool& t : tools) {
    auto* f = new TFloat(Texturpanel1);
    f->setObjectName(t.name);
    f->setTexturpanel(Texturpanel1);
    f->setBitmap(ratefix::EditorToolbarPicture(t.picture));
    f->setCaption1(t.caption);
    f->move(t.x, 1);
    auto command = t.command;
    f->OnClick = [this, command](QObject*) { (this->*command)(); };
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
  SpinEdit1->OnChange = [this] { SpinEdit1Change(); };
  Label5 = label(p, "Label5", 16, 40, "Frage Nummer", true);

  LMButton2 = button(p, "LMButton2", {200, 24, 105, 22}, "\xDC" "berschreiben");
  LMButton2->setEnabled(false);
  LMButton2->OnClick = [this](QObject*) { AktuelleFrageberschreiben1Click(); };
  LMButton1 = button(p, "LMButton1", {312, 24, 153, 22}, "Diese Frage anh\xE4ngen");
  LMButton1->setEnabled(false);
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
  for (const Field& f : fields) {
    auto* e = new QLineEdit(p);
    e->setObjectName(f.editName);
    e->setGeometry(24, f.y, 433, 21);
    ratefix::KeepSingleLine(e);
    connect(e, &QLineEdit::textChanged, this, [this] { EditChange(); });
    *f.edit = e;
    *f.label = label(p, f.labelName, 24, f.y + 24, f.caption, true);
  }

  Shape1 = new TRoundedShape(p);
  Shape1->setObjectName("Shape1");
  Shape1->setGeometry(280, 248, 217, 73);
  Shape1->setBrushColor(platform::clYellow);
  Label6 = label(p, "Label6", 288, 256, std::string(texts::CountLabel) + "0", false);
  Label8 = label(p, "Label8", 288, 280, std::string(texts::AuthorLabel) + "x", false);
  Label7 = label(p, "Label7", 288, 304, std::string(texts::VersionLabel) + "0", false);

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
  StatusBar1->setAutoFillBackground(true);
  StatusBar1->setGeometry(0, p->height() - StatusBarHeight, p->width(), StatusBarHeight);
}

void Tformquizedit::setTextures(TImage* image2, TImage* image7) {
  image2_ = image2;
  Texturpanel1->setTexturbild(image2);
  Texturpanel2->setTexturbild(image7);
  if (propertiesDialog_) propertiesDialog_->setTexture(image2);
}

void Tformquizedit::setPropertiesDialog(Tquizediteigen* dialog) {
  propertiesDialog_ = dialog;
  if (dialog && image2_) dialog->setTexture(image2_);
}

Tquizediteigen* Tformquizedit::propertiesDialog() {
  if (!propertiesDialog_) setPropertiesDialog(new Tquizediteigen(this));
  return propertiesDialog_;
}

// A window, not a dialog with a cancel button: Esc does not close it (only "Zurück" and the
// title bar do).
void Tformquizedit::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void Tformquizedit::ShowModalCentred() {
  platform::centreOnScreen(*this);
  exec();
}

void Tformquizedit::SetCaption() {
  setWindowTitle(toQString(texts::CaptionStart + withoutFolder(fileName_) + texts::CaptionEnd));
}

void Tformquizedit::SetCountLabel() {
  Label6->setText(toQString(texts::CountLabel + std::to_string(count_)));
  Label6->adjustSize();
}

void Tformquizedit::UpdateControls() {
  SpinEdit1->setEnabled(count_ >= 2);
  for (QAction* a : {AlsneueFrageanhngen1, AktuelleFrageberschreiben1}) a->setEnabled(changed_);
  for (TLMButton* b : {LMButton1, LMButton2}) b->setEnabled(changed_);
}

void Tformquizedit::ShowCurrentQuestion() {
  if (count_ < current_ || current_ <= 0) return;
  if (SpinEdit1->Value() != current_) SpinEdit1->setValue(current_);
  const ratefix::TQuizFrage& f = table_.Frage(current_);
  Edit1->setText(toQString(f.Frage));
  Edit2->setText(toQString(f.Richtig));
  Edit3->setText(toQString(f.Falsch1));
  Edit4->setText(toQString(f.Falsch2));
}

void Tformquizedit::EditChange() {
  changed_ = true;
  UpdateControls();
}

void Tformquizedit::SpinEdit1Change() {
  const int v = SpinEdit1->Value();
  if (v == current_ || v <= 0) {
    SpinEdit1->setValue(current_);
    return;
  }
  if (changed_ && platform::showMessage(texts::ChangedQuestionText, texts::ChangedQuestionCaption,
                                        platform::MsgIcon::Question,
                                        platform::MsgButtons::YesNo) != platform::MsgResult::Yes) {
    SpinEdit1->setValue(current_);
    return;
  }
  current_ = v;
  ShowCurrentQuestion();
  changed_ = false;
  UpdateControls();
}

ratefix::TQuizFrage Tformquizedit::EditTexts() const {
  return {platform::fromQString(Edit1->text()), platform::fromQString(Edit2->text()),
          platform::fromQString(Edit3->text()), platform::fromQString(Edit4->text())};
}

void Tformquizedit::AktuelleFrageberschreiben1Click() {
  // A number typed beyond the set addresses no question of it: the edits stay as they are.
  if (current_ < 1 || current_ > count_) return;
  table_.Frage(current_) = EditTexts();
  changed_ = false;
  UpdateControls();
}

void Tformquizedit::AlsneueFrageanhngen1Click() {
  if (count_ >= ratefix::TQuestionTable::Capacity) return;  // the table is full; the edits stay
  ++count_;
  current_ = count_;
  table_.Frage(count_) = EditTexts();
  changed_ = false;
  UpdateControls();
  SetCountLabel();
  SpinEdit1->setMaxValue(count_);
  SpinEdit1->setValue(current_);
}

void Tformquizedit::NeueQuizdatei1Click() {
  count_ = 1;
  table_.Frage(1) = {};
  vonHersteller_ = false;
  SpinEdit1->setValue(1);
  // The count label and the navigator follow the new set at once.
  SetCountLabel();
  UpdateControls();
}

void Tformquizedit::Quizfragenladen1Click() {
  if (!FileDialogs.Open) return;
  std::optional<std::string> chosen = FileDialogs.Open(platform::programFolder());
  if (!chosen) return;
  if (std::optional<ratefix::QuestionFileContent> file = ratefix::LoadQuestionFile(*chosen)) {
    const int n = static_cast<int>(std::min(file->records.size(), size_t(ratefix::TQuestionTable::Capacity)));
    for (int k = 1; k <= n; ++k) table_.Frage(k) = file->records[k - 1];
    count_ = n;
    version_ = file->Version;
    autor_ = file->Autor;
    vonHersteller_ = file->VonHersteller;
  }
  current_ = 1;
  SpinEdit1->setMaxValue(count_);
  SetCountLabel();
  Label7->setText(toQString(texts::VersionLabel + version_));
  Label7->adjustSize();
  Label8->setText(toQString(texts::AuthorLabel + autor_));
  Label8->adjustSize();
  ShowCurrentQuestion();
  changed_ = false;
  UpdateControls();
  fileName_ = *chosen;
  SetCaption();
}

void Tformquizedit::Quizfragenspeichern1Click() {
  if (!FileDialogs.Save) return;
  std::optional<std::string> chosen = FileDialogs.Save();
  if (!chosen) return;
  ratefix::SaveQuestionFile(*chosen, table_.First(count_), autor_, vonHersteller_);
  fileName_ = *chosen;
  SetCaption();
}

void Tformquizedit::DateiEigenschaften1Click() {
  std::optional<std::string> author = propertiesDialog()->EditAuthor(autor_);
  if (!author) return;
  autor_ = *author;
  Label8->setText(toQString(texts::AuthorLabel + autor_));
  Label8->adjustSize();
}

void Tformquizedit::Hilfethemen1Click() {
  if (ShowHelp) ShowHelp(texts::HelpTopic);
}

void Tformquizedit::ZurckzumSpiel1Click() { close(); }

void Tformquizedit::LMButton3Click() {
  if (!ShowMelodyEditor || current_ < 1 || current_ > count_) return;
  ShowMelodyEditor();
  table_.SetMelodyBlock(current_, ratefix::CurrentMelody());
}

void Tformquizedit::LMButton4Click() {
  if (current_ != 0) ratefix::PlayQuestionMelody(current_);
}
