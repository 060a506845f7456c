#pragma once
// The maker's material outside the program: the homepage (a setting of the build,
// RATEFIX_HOMEPAGE) and the product catalogue beside the program.
#include <string>

namespace ratefix {

const std::string& Homepage();
inline const std::string kCatalogueFile = "lumo-produkte.pdf";

// Asks the desktop to show the catalogue; a failure is reported in a message box.
void OpenProductCatalogue();
// Asks the desktop to show the homepage; failures are not reported.
void OpenHomepage();

}  // namespace ratefix
