/*
 * Finds setup controls by type and exact caption; a caption with no match is skipped silently.
 */
#include "tests/support/game_setup_user.h"

#include <QCheckBox>
#include <QPushButton>

namespace testing_support {

namespace {

template <class W>
W* withText(QWidget& window, const char* text) {
  for (W* w : window.findChildren<W*>())
    if (w->text() == QString::fromLatin1(text)) return w;
  return nullptr;
}

}  // namespace

const std::vector<PackagedFile>& gameSetupFiles() {
  static const std::vector<PackagedFile> files = {
      {"ratefix", "#!/bin/sh\nexit 0\n"},
      {"Quizfragen.lmq", "Fragen"},
      {"ratefix.chm", "Hilfe"},
      {"lumo-produkte.pdf", "%PDF-Katalog"},
      {"ratefix.png", "\x89PNG"},
      {"ratefix.desktop", "[Desktop Entry]\nType=Application\nName=Ratefix\nExec=ratefix\nCategories=Game;BoardGame;\n"}};
  return files;
}

QAbstractButton* goOnThroughSetupPage(QWidget& page) {
  // click() toggles, so a second call on the same page would withdraw the consent.
  if (auto* accept = withText<QCheckBox>(page, "Ich bin mit den Bedingungen einverstanden.")) accept->click();
  if (auto* start = withText<QCheckBox>(page, "Ratefix jetzt starten")) start->click();
  // Looked up after the clicks above, since ticking a box may enable the button. A disabled match
  // is passed over and the next caption tried.
  for (const char* next : {"Weiter >", "Installieren", "Fertig"})
    if (auto* b = withText<QPushButton>(page, next); b && b->isEnabled()) return b;
  return nullptr;
}

}  // namespace testing_support
