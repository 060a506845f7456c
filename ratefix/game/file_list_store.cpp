/*
 * Maps the five list entries to numbered settings, so entry 0 is stored under "Datei1" and
 * "verwenden1".
 */
#include "ratefix/game/file_list_store.h"

#include "ratefix/game/settings_store.h"

namespace ratefix {

FileList LoadFileList() {
  // Until a list has been saved, the default list applies. In a saved one, any value but "Ja"
  // switches a file off.
  if (ReadSetting("eingestellt") != "Ja") return DefaultFileList();
  FileList list;
  for (int n = 1; n <= 5; ++n) {
    std::string digit(1, char('0' + n));
    list[n - 1].Datei = ReadSetting("Datei" + digit);
    list[n - 1].verwenden = ReadSetting("verwenden" + digit) == "Ja";
  }
  return list;
}

void SaveFileList(const FileList& list) {
  WriteSetting("eingestellt", "Ja");
  for (int n = 1; n <= 5; ++n) {
    std::string digit(1, char('0' + n));
    WriteSetting("Datei" + digit, list[n - 1].Datei);
    WriteSetting("verwenden" + digit, list[n - 1].verwenden ? "Ja" : "Nein");
  }
}

}  // namespace ratefix
