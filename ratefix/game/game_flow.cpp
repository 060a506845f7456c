/*
 * Runs the quiz as a loop of question, answer and move. StartGame loads the questions, seats the
 * players and calls Button1Click, which shows a question and then sets AntwortMoeglich. Mouse and
 * key handlers do nothing unless that flag and SpielLaeuft are set; otherwise they lead to
 * evaluate, which clears the flag, shows the result, moves the token, passes the turn and calls
 * Button1Click again.
 */
#include "ratefix/game/game_flow.h"

#include <algorithm>

#include "platform/core/message_box.h"
#include "ratefix/questions/game_random.h"

namespace ratefix {

namespace {

constexpr uint32_t kInputPauseMs = 50;
constexpr uint32_t kSilentResultMs = 1000;
constexpr uint32_t kBlinkMs = 500;
constexpr int kBlinkCount = 5;

struct AnswerOrder {
  int slotOf[3];  // which text goes to slots 1..3: 0 = Richtig, 1 = Falsch1, 2 = Falsch2
  int richtigeStelle;
};

// All six arrangements of three texts; richtigeStelle is the 1-based place of the 0. The right
// answer lands in each slot in two of the six.
constexpr AnswerOrder kAnswerOrders[6] = {
    {{0, 1, 2}, 1}, {{0, 2, 1}, 1}, {{2, 1, 0}, 3},
    {{1, 2, 0}, 3}, {{1, 0, 2}, 2}, {{2, 0, 1}, 2},
};

}  // namespace

Game::Game(GameView& view, QuestionPool& pool, const FileList& files)
    : view_(view), pool_(pool), files_(files) {}

bool Game::FeldFrei(int n) const {
  for (int slot = 1; slot <= SpielerAnzahl; ++slot)
    if (Spieler(slot).Feld == n) return false;
  return true;
}

bool Game::StartGame(const std::string& s1, const std::string& s2, const std::string& s3,
                     const std::string& s4) {
  const std::string* names[] = {&s1, &s2, &s3, &s4};
  // This check comes before the reload, so a start without names leaves a running game untouched.
  if (s1.empty() && s2.empty() && s3.empty() && s4.empty()) {
    platform::showMessage("Sie sollten mindestens einen Namen eingeben,\rum vern\xFCnftig spielen "
                          "zu k\xF6nnen!",
                          "Nanu?", platform::MsgIcon::Error);
    return false;
  }
  // The reload has replaced the running game's questions, so that game cannot go on when the
  // new one is refused or the reload fails.
  try {
    pool_.ReloadPool(files_);
  } catch (...) {
    endRunningGame();
    throw;
  }
  if (pool_.count() == 0) {
    endRunningGame();
    platform::showMessage(
        "Es sind zu wenig Fragen f\xFCr ein Spiel vorhanden!\rWahrscheinlich trat beim Laden der "
        "Datei(en) ein Fehler auf!\r\r\xDC" "berpr\xFC" "fen Sie die Liste der verwendeten Fragen "
        "(im Men\xFC \"Extras\")!",
        "Abbruch - kein Spiel m\xF6glich!", platform::MsgIcon::Error);
    return false;
  }
  SpielerAnzahl = 0;
  for (const std::string* name : names) {
    // Empty names are skipped and the slots close up: with just the second and fourth name given,
    // those players get slots 1 and 2.
    if (name->empty()) continue;
    ++SpielerAnzahl;
    Spieler(SpielerAnzahl) = {*name, 0};
  }
  AmZug = 1;
  SpielLaeuft = true;
  AntwortMoeglich = false;
  for (int slot = 1; slot <= SpielerAnzahl; ++slot) view_.MoveToken(slot, 0, 0);
  for (int slot = SpielerAnzahl + 1; slot <= kMaxPlayers; ++slot) view_.RemoveToken(slot);
  Button1Click();
  return true;
}

// A question left on the panel could not be answered any more; the window says why.
void Game::endRunningGame() {
  const bool wasRunning = SpielLaeuft;
  SpielLaeuft = false;
  AntwortMoeglich = false;
  if (wasRunning) view_.ShowNoGame();
}

void Game::Button1Click() {
  // evaluate calls this after a winning move too; the check ends the loop there.
  if (!SpielLaeuft) return;
  view_.ShowResult("", ResultColour::ButtonFace);
  view_.ShowTurn(AmZug);
  int k = pool_.NextQuestion();
  const TQuizFrage& q = pool_.record(k);
  const AnswerOrder& order = kAnswerOrders[gameRandom().Random(6)];
  const std::string* texts[] = {&q.Richtig, &q.Falsch1, &q.Falsch2};
  // For the order {2, 0, 1}, slot 1 shows Falsch2, slot 2 Richtig and slot 3 Falsch1, and
  // RichtigeStelle is 2.
  for (int s = 0; s < 3; ++s) Antworten[size_t(s)] = *texts[order.slotOf[s]];
  RichtigeStelle = order.richtigeStelle;
  view_.ShowQuestion(k, q.Frage, Antworten);
  // Clicks queued while the last answer was evaluated or the panel drawn are consumed here,
  // while the panel does not take them yet.
  uint32_t shown = view_.TickCount();
  while (view_.TickCount() - shown <= kInputPauseMs) view_.ProcessPendingInput();
  AntwortMoeglich = true;
}

// Pressing only highlights. The answer counts on release, for the slot highlighted then.
void Game::displayMouseDown(int x, int y) {
  if (!SpielLaeuft || !AntwortMoeglich) return;
  view_.PlaySoundResource("xxba", false);
  view_.displayMouseMove(x, y);
}

void Game::displayMouseUp(int x, int y) {
  if (!SpielLaeuft || !AntwortMoeglich) return;
  int slot = view_.HoveredSlot();
  if (slot == 0) return;
  evaluate(slot);
}

void Game::displayKeyDown(AnswerKey key) {
  if (!SpielLaeuft || !AntwortMoeglich) return;
  const int hovered = view_.HoveredSlot();
  switch (key) {
    case AnswerKey::Slot1:
    case AnswerKey::Slot2:
    case AnswerKey::Slot3: {
      // Relies on Slot1 to Slot3 being consecutive in AnswerKey.
      const int slot = int(key) - int(AnswerKey::Slot1) + 1;
      view_.HoverSlot(slot);
      evaluate(slot);
      return;
    }
    // From no highlight, Up starts at the bottom and Down at the top; neither wraps.
    case AnswerKey::Up: view_.HoverSlot(hovered == 0 ? 3 : std::max(1, hovered - 1)); return;
    case AnswerKey::Down: view_.HoverSlot(std::min(3, hovered + 1)); return;
    case AnswerKey::Enter:
      if (hovered != 0) evaluate(hovered);
      return;
  }
}

void Game::evaluate(int slot) {
  // Cleared first, so input handled during the sounds and waits below cannot evaluate the same
  // question twice.
  AntwortMoeglich = false;
  view_.PlaySoundResource("xxba", true);
  bool right = slot == RichtigeStelle;
  view_.MarkAnswer(slot, right ? AnswerMark::ChosenRight : AnswerMark::ChosenWrong);
  if (right) {
    view_.ShowResult("Richtig!", ResultColour::Lime);
    view_.PlaySoundResource("xxbc", true);
  } else {
    view_.ShowResult("Falsch!", ResultColour::Red);
    view_.PlaySoundResource("xxbd", true);
  }
  // Without sounds nothing else would hold the result on screen.
  if (!view_.SoundsEnabled()) view_.Wait(kSilentResultMs);
  if (!right && view_.ShowRightAnswer()) {
    view_.MarkAnswer(RichtigeStelle, AnswerMark::Right);
    for (int i = 0; i < kBlinkCount; ++i) {
      view_.InvertBand(RichtigeStelle);
      view_.Wait(kBlinkMs);
    }
  }
  if (right) {
    TSpieler& player = Spieler(AmZug);
    int n = player.Feld;
    // A right answer advances at least one field and skips occupied ones: from 4, with 5 and 6
    // taken, the token goes to 7. From 34 with 35 taken it reaches 36 and wins.
    do ++n;
    while (!FeldFrei(n));
    view_.MoveToken(AmZug, player.Feld, n);
    player.Feld = n;
    if (n > kLastField) {
      SpielLaeuft = false;
      view_.ShowWinner(player.Name);
      view_.PlaySoundResource("xxbe", true);
    }
  }
  // The turn passes after right and wrong answers alike; with three players it goes 1, 2, 3, 1.
  // StartGame has seated at least one player, so the divisor is not zero.
  AmZug = AmZug % SpielerAnzahl + 1;
  Button1Click();
}

}  // namespace ratefix
