/*
 * Hands the homepage address and the catalogue's path to the desktop's opener, and turns a failed
 * catalogue start into a message box.
 */
#include "ratefix/game/maker_links.h"

#include "platform/core/files.h"
#include "platform/core/message_box.h"
#include "platform/qt/shell.h"

#ifndef RATEFIX_HOMEPAGE
// Applies only when the build has not defined the macro itself.
#define RATEFIX_HOMEPAGE "https://www.lumo-software.example/"
#endif

namespace ratefix {

const std::string& Homepage() {
  static const std::string address = RATEFIX_HOMEPAGE;
  return address;
}

void OpenProductCatalogue() {
  if (platform::shellOpen(platform::programFolder() + kCatalogueFile)) return;
  platform::showMessage(
      "Der Produktkatalog (lumo-produkte.pdf) konnte nicht gestartet werden.\r"
      "Vermutlich befindet er sich nicht im Installationsordner dieses Programms.",
      "Fehler", platform::MsgIcon::Error, platform::MsgButtons::Ok);
}

void OpenHomepage() { platform::shellOpen(Homepage()); }

}  // namespace ratefix
