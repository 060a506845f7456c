#pragma once
// The Qt dialog behind platform::showMessage, and Qt's own German texts.
class QCoreApplication;

namespace platform {

void installQtMessageBoxHandler();
// Loads qtbase_de.qm from Qt's translations folder; false when it is not there.
bool loadGermanTranslations(QCoreApplication& app);

}  // namespace platform
