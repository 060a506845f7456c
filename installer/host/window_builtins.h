#pragma once
// The built-ins with which an install script builds its windows: creating windows and controls,
// showing and closing windows, reading and changing controls, routing their events to script
// functions. Framework errors (a wrong kind of object, a visible window made modal, a picture
// that cannot be read) raise platform::AppError.
#include <string>

#include "installer/host/builtin_call.h"

namespace installer {

// A label's caption as createLabel takes it: every backslash followed by n becomes a CR.
std::string labelCaption(std::string caption);

// Texts of the framework errors.
extern const char* const kInvalidCast;
extern const char* const kVisibleWindowModal;
extern const char* const kListIndexError;
extern const char* const kOwnParent;
extern const char* const kTooManyControls;

// The handlers of these built-ins, for the built-in table.
namespace builtins {
BuiltinResult createForm(BuiltinCall& c);
BuiltinResult createPanel(BuiltinCall& c);
BuiltinResult createLabel(BuiltinCall& c);
BuiltinResult createButton(BuiltinCall& c);
BuiltinResult createCheckbox(BuiltinCall& c);
BuiltinResult createRadiobutton(BuiltinCall& c);
BuiltinResult createTextedit(BuiltinCall& c);
BuiltinResult createTextfield(BuiltinCall& c);
BuiltinResult createListBox(BuiltinCall& c);
BuiltinResult createProgressBar(BuiltinCall& c);
BuiltinResult createImage(BuiltinCall& c);
BuiltinResult createHyperLink(BuiltinCall& c);
BuiltinResult showModal(BuiltinCall& c);
BuiltinResult showUnmodal(BuiltinCall& c);
BuiltinResult closeForm(BuiltinCall& c);
BuiltinResult centerForm(BuiltinCall& c);
BuiltinResult repaint(BuiltinCall& c);
BuiltinResult freeObject(BuiltinCall& c);
BuiltinResult setCaption(BuiltinCall& c);
BuiltinResult getCaption(BuiltinCall& c);
BuiltinResult setEnabled(BuiltinCall& c);
BuiltinResult setChecked(BuiltinCall& c);
BuiltinResult setDefaultButton(BuiltinCall& c);
BuiltinResult setCancelButton(BuiltinCall& c);
BuiltinResult processMessages(BuiltinCall& c);
BuiltinResult isChecked(BuiltinCall& c);
BuiltinResult setColor(BuiltinCall& c);
BuiltinResult setAlign(BuiltinCall& c);
BuiltinResult setFontStyle(BuiltinCall& c);
BuiltinResult setWordWrap(BuiltinCall& c);
BuiltinResult setPanelBorders(BuiltinCall& c);
BuiltinResult setProgress(BuiltinCall& c);
BuiltinResult getListBoxCurrentItem(BuiltinCall& c);
BuiltinResult setPictureFromXML(BuiltinCall& c);
BuiltinResult setClickHandler(BuiltinCall& c);
BuiltinResult setDoubleClickHandler(BuiltinCall& c);
BuiltinResult setListBoxArray(BuiltinCall& c);
BuiltinResult setImage(BuiltinCall& c);
BuiltinResult print(BuiltinCall& c);
}  // namespace builtins

}  // namespace installer
