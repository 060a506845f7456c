/*
 * Keeps one table of named integers and one of built-in functions, and connects both to the script
 * interpreter. registerBuiltins declares them to an interpreter; when a running script calls a
 * function, the host looks up its row with findBuiltin and passes it to runBuiltin, which calls
 * the handler or, where none is linked, returns an empty value of the declared type. Declaration
 * and dispatch read the same rows, so they cannot disagree about a signature. Both tables are
 * built on first use and not changed afterwards, which keeps pointers to their rows valid.
 */
#include "installer/host/builtin_table.h"

#include <string>
#include <unordered_map>

#include "installer/host/pure_builtins.h"
#include "installer/host/system_builtins.h"
#include "installer/script/c_interpreter.h"

namespace installer {

namespace {
// Type codes for the result and parameter columns below. They go to the interpreter as they are,
// and emptyResult compares the result code with the script::kType constants, so the two sets must
// agree: if S differed from kTypeString, an unlinked getCaption would return null instead of an
// empty text.
constexpr int32_t I = 40, B = 41, S = 42, V = 52;
using K = BuiltinKind;
}  // namespace

// The window built-ins live with the windows (window_builtins.h, on Qt Widgets). A host without
// windows (lmsp, the benchmarks) does not link them: their rows then have no function, and such
// a host never runs them. The installer links every one of them (installer_startup).
namespace builtins {
// Weak makes a missing definition a null address instead of a link error, and runBuiltin and
// hasEveryBuiltin test for that null. A window built-in declared without it would keep hosts
// without windows from linking. A weak reference also does not pull an object file out of a static
// library by itself, so the handlers have to be linked in some other way.
[[gnu::weak]] BuiltinResult createForm(BuiltinCall& c);
[[gnu::weak]] BuiltinResult createPanel(BuiltinCall& c);
[[gnu::weak]] BuiltinResult createLabel(BuiltinCall& c);
[[gnu::weak]] BuiltinResult createButton(BuiltinCall& c);
[[gnu::weak]] BuiltinResult createCheckbox(BuiltinCall& c);
[[gnu::weak]] BuiltinResult createRadiobutton(BuiltinCall& c);
[[gnu::weak]] BuiltinResult createTextedit(BuiltinCall& c);
[[gnu::weak]] BuiltinResult createTextfield(BuiltinCall& c);
[[gnu::weak]] BuiltinResult createListBox(BuiltinCall& c);
[[gnu::weak]] BuiltinResult createProgressBar(BuiltinCall& c);
[[gnu::weak]] BuiltinResult createImage(BuiltinCall& c);
[[gnu::weak]] BuiltinResult createHyperLink(BuiltinCall& c);
[[gnu::weak]] BuiltinResult showModal(BuiltinCall& c);
[[gnu::weak]] BuiltinResult showUnmodal(BuiltinCall& c);
[[gnu::weak]] BuiltinResult closeForm(BuiltinCall& c);
[[gnu::weak]] BuiltinResult centerForm(BuiltinCall& c);
[[gnu::weak]] BuiltinResult repaint(BuiltinCall& c);
[[gnu::weak]] BuiltinResult freeObject(BuiltinCall& c);
[[gnu::weak]] BuiltinResult setCaption(BuiltinCall& c);
[[gnu::weak]] BuiltinResult getCaption(BuiltinCall& c);
[[gnu::weak]] BuiltinResult setEnabled(BuiltinCall& c);
[[gnu::weak]] BuiltinResult setChecked(BuiltinCall& c);
[[gnu::weak]] BuiltinResult setDefaultButton(BuiltinCall& c);
[[gnu::weak]] BuiltinResult setCancelButton(BuiltinCall& c);
[[gnu::weak]] BuiltinResult processMessages(BuiltinCall& c);
[[gnu::weak]] BuiltinResult isChecked(BuiltinCall& c);
[[gnu::weak]] BuiltinResult setColor(BuiltinCall& c);
[[gnu::weak]] BuiltinResult setAlign(BuiltinCall& c);
[[gnu::weak]] BuiltinResult setFontStyle(BuiltinCall& c);
[[gnu::weak]] BuiltinResult setWordWrap(BuiltinCall& c);
[[gnu::weak]] BuiltinResult setPanelBorders(BuiltinCall& c);
[[gnu::weak]] BuiltinResult setProgress(BuiltinCall& c);
[[gnu::weak]] BuiltinResult getListBoxCurrentItem(BuiltinCall& c);
[[gnu::weak]] BuiltinResult setPictureFromXML(BuiltinCall& c);
[[gnu::weak]] BuiltinResult setClickHandler(BuiltinCall& c);
[[gnu::weak]] BuiltinResult setDoubleClickHandler(BuiltinCall& c);
[[gnu::weak]] BuiltinResult setListBoxArray(BuiltinCall& c);
[[gnu::weak]] BuiltinResult setImage(BuiltinCall& c);
[[gnu::weak]] BuiltinResult print(BuiltinCall& c);
}  // namespace builtins

// Scripts see these as global integers under the given names: alBottom in a call to setAlign
// arrives there as 5. Existing scripts may also contain the bare numbers, so a changed value would
// affect only those that use the name.
const std::vector<BuiltinConstant>& builtinConstants() {
  static const std::vector<BuiltinConstant> table = {
      {"alTop", 1},       {"alRight", 2},  {"alBottom", 5}, {"alLeft", 3},
      {"alAll", 4},       {"vk_lwin", 91}, {"vk_lmenu", 164}, {"vk_up", 38},
      {"vk_f4", 115},     {"vk_down", 40}, {"vk_return", 13}, {"vk_tab", 9},
  };
  return table;
}

// A row gives name, kind, handler, result type and parameters. The order of the parameters is the
// order of the arguments in a script call, and their names are what the handler asks BuiltinCall
// for, so renaming one means changing its handler too. For setProgress("bar", 40) the handler
// reads "bar" under name and 40 under progress. Similar rows can differ in order: createTextedit
// takes passwd before x. The kind is not looked at in this code; it lets a host choose which
// built-ins it really runs.
const std::vector<BuiltinDef>& builtinFunctions() {
  static const std::vector<BuiltinDef> table = {
      // windows and controls
      {"createForm", K::Window, builtins::createForm, V,
       {{"name", S}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"c", S}}},
      {"createPanel", K::Window, builtins::createPanel, V,
       {{"name", S}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"parent", S}, {"c", S}}},
      {"createLabel", K::Window, builtins::createLabel, V,
       {{"name", S}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"parent", S}, {"c", S}}},
      {"createButton", K::Window, builtins::createButton, V,
       {{"name", S}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"parent", S}, {"c", S}, {"e", S}}},
      {"createCheckbox", K::Window, builtins::createCheckbox, V,
       {{"name", S}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"parent", S}, {"c", S}, {"e", S}}},
      {"createRadiobutton", K::Window, builtins::createRadiobutton, V,
       {{"name", S}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"parent", S}, {"c", S}, {"e", S}}},
      {"createTextedit", K::Window, builtins::createTextedit, V,
       {{"name", S}, {"passwd", B}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"parent", S}, {"e", S}}},
      {"createTextfield", K::Window, builtins::createTextfield, V,
       {{"name", S}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"parent", S}}},
      {"createListBox", K::Window, builtins::createListBox, V,
       {{"name", S}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"p", S}}},
      {"createProgressBar", K::Window, builtins::createProgressBar, V,
       {{"name", S}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"p", S}}},
      {"createImage", K::Window, builtins::createImage, V,
       {{"name", S}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"parent", S}}},
      {"createHyperLink", K::Window, builtins::createHyperLink, V,
       {{"name", S}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"parent", S}, {"c", S}, {"url", S}}},
      {"showModal", K::Window, builtins::showModal, V, {{"name", S}}},
      {"showUnmodal", K::Window, builtins::showUnmodal, V, {{"name", S}}},
      {"closeForm", K::Window, builtins::closeForm, V, {{"name", S}}},
      {"centerForm", K::Window, builtins::centerForm, V, {{"name", S}}},
      {"repaint", K::Window, builtins::repaint, V, {{"name", S}}},
      {"freeObject", K::Window, builtins::freeObject, V, {{"name", S}}},
      {"setCaption", K::Window, builtins::setCaption, V, {{"name", S}, {"caption", S}}},
      {"getCaption", K::Window, builtins::getCaption, S, {{"name", S}}},
      {"setEnabled", K::Window, builtins::setEnabled, V, {{"name", S}, {"enabled", B}}},
      {"setChecked", K::Window, builtins::setChecked, V, {{"name", S}, {"checked", B}}},
      {"isChecked", K::Window, builtins::isChecked, B, {{"name", S}}},
      {"setColor", K::Window, builtins::setColor, V, {{"name", S}, {"color", I}}},
      {"setAlign", K::Window, builtins::setAlign, V, {{"name", S}, {"align", I}}},
      {"setFontStyle", K::Window, builtins::setFontStyle, V, {{"name", S}, {"style", S}}},
      {"setWordWrap", K::Window, builtins::setWordWrap, V, {{"name", S}, {"ww", B}}},
      {"setPanelBorders", K::Window, builtins::setPanelBorders, V, {{"name", S}, {"pb", B}}},
      {"setProgress", K::Window, builtins::setProgress, V, {{"name", S}, {"progress", I}}},
      {"getListBoxCurrentItem", K::Window, builtins::getListBoxCurrentItem, S, {{"name", S}}},
      {"setPictureFromXML", K::Window, builtins::setPictureFromXML, V, {{"name", S}, {"imagename", S}}},
      {"setClickHandler", K::Window, builtins::setClickHandler, V, {{"name", S}, {"ch", S}}},
      {"setDoubleClickHandler", K::Window, builtins::setDoubleClickHandler, V, {{"name", S}, {"dch", S}}},
      {"setListBoxArray", K::Window, builtins::setListBoxArray, V, {{"name", S}, {"array", S}}},
      {"setImage", K::Window, builtins::setImage, V, {{"name", S}, {"file", S}}},
      {"print", K::Window, builtins::print, V, {{"textfield", S}, {"s1", S}}},
      {"messageBox", K::Message, builtins::messageBox, V, {{"s1", S}}},
      {"askYesNo", K::Message, builtins::askYesNo, B, {{"text", S}}},
      {"rgb", K::Pure, builtins::rgb, I, {{"r", I}, {"g", I}, {"b", I}}},
      // package
      {"installFile", K::Change, builtins::installFile, V, {{"s1", S}, {"s2", S}}},
      {"getFileSizeFromXML", K::Package, builtins::getFileSizeFromXML, I, {{"s1", S}}},
      {"getStringFromXML", K::Package, builtins::getStringFromXML, S, {{"s1", S}}},
      {"getTokenNumber", K::Package, builtins::getTokenNumber, I, {{"s1", S}}},
      // folders
      {"directoryExists", K::Query, builtins::directoryExists, B, {{"dir", S}}},
      {"extractFileDrive", K::Pure, builtins::extractFileDrive, S, {{"name", S}}},
      {"getProgramFilesDir", K::Query, builtins::getProgramFilesDir, S, {}},
      {"getStartmenuDir", K::Query, builtins::getStartmenuDir, S, {}},
      {"getDesktopDir", K::Query, builtins::getDesktopDir, S, {}},
      {"getStartmenuItems", K::Query, builtins::getStartmenuItems, S, {}},
      {"showFolderDialog", K::Dialog, builtins::showFolderDialog, S, {}},
      // system
      {"createLink", K::Change, builtins::createLink, V, {{"s1", S}, {"s2", S}}},
      {"writeRegistryString", K::Change, builtins::writeRegistryString, V, {{"s1", S}, {"s2", S}}},
      {"shellExecute", K::Change, builtins::shellExecute, V,
       {{"file", S}, {"parameters", S}, {"directory", S}}},
      {"addToUninstallData", K::Change, builtins::addToUninstallData, V, {{"s1", S}, {"s2", S}}},
      {"saveUninstallData", K::Change, builtins::saveUninstallData, V, {{"s1", S}}},
      // helpers
      {"inttostr", K::Pure, builtins::inttostr, S, {{"i1", I}}},
      {"chr", K::Pure, builtins::chr, S, {{"i1", I}}},
      {"replace", K::Pure, builtins::replace, S, {{"s1", S}, {"s2", S}, {"s3", S}}},
      {"MD5", K::Pure, builtins::MD5, S, {{"text", S}}},
      {"random", K::Pure, builtins::random, I, {{"i1", I}}},
      {"gettickcount", K::Pure, builtins::gettickcount, I, {}},
      {"sleep", K::Pure, builtins::sleep, V, {{"wait", I}}},
      {"setArraySize", K::Pure, builtins::setArraySize, V, {{"name", S}, {"arraysize", I}}},
      // beyond the original 63, for setups as users expect them: Enter and Esc on a page, a
      // copy page that can be cancelled, the target's home and free space, an uninstaller
      {"setDefaultButton", K::Window, builtins::setDefaultButton, V, {{"name", S}, {"isDefault", B}}},
      {"setCancelButton", K::Window, builtins::setCancelButton, V, {{"name", S}, {"isCancel", B}}},
      {"processMessages", K::Window, builtins::processMessages, V, {}},
      {"getHomeDir", K::Query, builtins::getHomeDir, S, {}},
      {"getFreeDiskSpace", K::Query, builtins::getFreeDiskSpace, I, {{"dir", S}}},
      {"undoInstallation", K::Change, builtins::undoInstallation, B, {}},
      {"createUninstallLink", K::Change, builtins::createUninstallLink, V, {{"s1", S}, {"s2", S}}},
  };
  return table;
}

// Names must match exactly, including case: "MD5" is found, "md5" is not. An unknown name gives
// null, which callers must test before they use the row. The row belongs to the table and must not
// be freed.
const BuiltinDef* findBuiltin(std::string_view name) {
  static const std::unordered_map<std::string_view, const BuiltinDef*> byName = [] {
    std::unordered_map<std::string_view, const BuiltinDef*> index;
    // The loop variable has to be a reference, because the index stores the address of the row
    // itself. The keys are views of the names, not copies, which works because the table stays
    // unchanged. If two rows had the same name, emplace would keep the first and the second could
    // never be called.
    for (const BuiltinDef& f : builtinFunctions()) index.emplace(f.name, &f);
    return index;
  }();
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second;
}

// Fills only the interpreter it is given, so each new one needs its own call. The form and the
// test hosts do this from OnInitialize, which they set before Prepare.
void registerBuiltins(script::TCInterpreterEx& interpreter) {
  for (const auto& c : builtinConstants()) interpreter.DeclareGlobalInt(c.name, c.value);
  for (const auto& f : builtinFunctions()) {
    // Built anew for each function, so no parameters carry over from the row before. Functions
    // without parameters, such as processMessages, register an empty list.
    std::vector<script::TParamDef> params;
    params.reserve(f.params.size());
    for (const auto& p : f.params) params.push_back(interpreter.MakeParam(p.name, p.type));
    // Only the signature is registered, not the handler. A call therefore comes back to the host
    // by name through OnExecuteCustomFunction, and the host decides what to do with it.
    interpreter.RegisterFunction(f.name, f.resultType, params);
  }
}

BuiltinResult runBuiltin(const BuiltinDef& def, script::TCInterpreterEx& interp, script::TScriptVar* args,
                         BuiltinHost& host) {
  // Without a linked handler, getCaption gives an empty text, isChecked gives false and createForm
  // gives null, so the script goes on with a value of the expected type instead of a call through
  // a null pointer.
  if (!def.handler) return emptyResult(def);
  // Holds references and a plain pointer to the arguments and owns none of them. It ends with this
  // call, so a handler must not keep its address for later, for example in an event callback.
  BuiltinCall call{interp, args, host};
  return def.handler(call);
}

// The rows exist whether or not their handlers are linked, so counting them would show nothing;
// each handler is tested, and the first null one settles the answer. FormCreate asks this before
// it touches the package, because runBuiltin would otherwise hide the gap behind empty values.
bool hasEveryBuiltin() {
  for (const BuiltinDef& f : builtinFunctions())
    if (!f.handler) return false;
  return true;
}

// Makes a new value on each call, owned by the caller, so a script that changes one result cannot
// affect a later one.
BuiltinResult emptyResult(const BuiltinDef& def) {
  switch (def.resultType) {
    case script::kTypeString: return script::TCInterpreterEx::NewStringValue("");
    case script::kTypeInt: return script::TCInterpreterEx::NewIntValue(0);
    case script::kTypeBool: return script::TCInterpreterEx::NewBoolValue(false);
    // Covers V and any other type without an empty value here. Null stands for no result, and it
    // is also what the form returns for an unknown name, so the two cannot be told apart from the
    // result alone.
    default: return nullptr;
  }
}

}  // namespace installer
