#pragma once
// The game's help: topics of ratefix.chm beside the program, shown in the program's own help
// window. The help library is loaded at run time on every call, so a system without it still
// runs the game and only the help tells the user what is missing.
#include <string>

namespace ratefix {

// Opens the page topic + ".html" of the help file. Topics: "hauptue" (main help), "editor".
void ShowHelp(const std::string& topic);

// Where the help comes from. Tests point these elsewhere; the defaults are the system's.
struct HelpSource {
  std::string library = "libchm.so.1";
  std::string openFunction = "chm_open";
  std::string file;  // empty: ratefix.chm in the program's folder
};
HelpSource setHelpSource(HelpSource source);  // returns the one before

class THelpWindow;
THelpWindow* helpWindow();  // the window of the last successful ShowHelp, or null

}  // namespace ratefix
