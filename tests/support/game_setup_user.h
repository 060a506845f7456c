#pragma once
// The game's setup as the tests and the render tool click through it: the files its package
// carries, and what a user who takes every default does on a page.
#include <QAbstractButton>
#include <QWidget>
#include <vector>

#include "installer/host/package_writer.h"

namespace testing_support {

// Stand-ins for the game's files, under the ids the setup installs.
const std::vector<PackagedFile>& gameSetupFiles();

// Accepts the licence and leaves "Ratefix jetzt starten" unticked; the enabled button that goes
// on ("Weiter >", "Installieren", "Fertig"), or null when the page has none.
QAbstractButton* goOnThroughSetupPage(QWidget& page);

}  // namespace testing_support
