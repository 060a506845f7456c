#include "installer/host/builtin_table.h"

#include "installer/script/c_interpreter.h"

namespace installer {

namespace {
constexpr int32_t I = 40, B = 41, S = 42, V = 52;
}

const std::vector<BuiltinConstant>& builtinConstants() {
  static const std::vector<BuiltinConstant> table = {
      {"alTop", 1},       {"alRight", 2},  {"alBottom", 5}, {"alLeft", 3},
      {"alAll", 4},       {"vk_lwin", 91}, {"vk_lmenu", 164}, {"vk_up", 38},
      {"vk_f4", 115},     {"vk_down", 40}, {"vk_return", 13}, {"vk_tab", 9},
  };
  return table;
}

const std::vector<BuiltinDef>& builtinFunctions() {
  static const std::vector<BuiltinDef> table = {
      // windows and controls
      {"createForm", V, {{"name", S}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"c", S}}},
      {"createPanel", V, {{"name", S}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"parent", S}, {"c", S}}},
      {"createLabel", V, {{"name", S}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"parent", S}, {"c", S}}},
      {"createButton", V,
       {{"name", S}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"parent", S}, {"c", S}, {"e", S}}},
      {"createCheckbox", V,
       {{"name", S}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"parent", S}, {"c", S}, {"e", S}}},
      {"createRadiobutton", V,
       {{"name", S}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"parent", S}, {"c", S}, {"e", S}}},
      {"createTextedit", V,
       {{"name", S}, {"passwd", B}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"parent", S}, {"e", S}}},
      {"createTextfield", V, {{"name", S}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"parent", S}}},
      {"createListBox", V, {{"name", S}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"p", S}}},
      {"createProgressBar", V, {{"name", S}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"p", S}}},
      {"createImage", V, {{"name", S}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"parent", S}}},
      {"createHyperLink", V,
       {{"name", S}, {"x", I}, {"y", I}, {"b", I}, {"h", I}, {"parent", S}, {"c", S}, {"url", S}}},
      {"showModal", V, {{"name", S}}},
      {"showUnmodal", V, {{"name", S}}},
      {"closeForm", V, {{"name", S}}},
      {"centerForm", V, {{"name", S}}},
      {"repaint", V, {{"name", S}}},
      {"freeObject", V, {{"name", S}}},
      {"setCaption", V, {{"name", S}, {"caption", S}}},
      {"getCaption", S, {{"name", S}}},
      {"setEnabled", V, {{"name", S}, {"enabled", B}}},
      {"setChecked", V, {{"name", S}, {"checked", B}}},
      {"isChecked", B, {{"name", S}}},
      {"setColor", V, {{"name", S}, {"color", I}}},
      {"setAlign", V, {{"name", S}, {"align", I}}},
      {"setFontStyle", V, {{"name", S}, {"style", S}}},
      {"setWordWrap", V, {{"name", S}, {"ww", B}}},
      {"setPanelBorders", V, {{"name", S}, {"pb", B}}},
      {"setProgress", V, {{"name", S}, {"progress", I}}},
      {"getListBoxCurrentItem", S, {{"name", S}}},
      {"setPictureFromXML", V, {{"name", S}, {"imagename", S}}},
      {"setClickHandler", V, {{"name", S}, {"ch", S}}},
      {"setDoubleClickHandler", V, {{"name", S}, {"dch", S}}},
      {"setListBoxArray", V, {{"name", S}, {"array", S}}},
      {"setImage", V, {{"name", S}, {"file", S}}},
      {"print", V, {{"textfield", S}, {"s1", S}}},
      {"messageBox", V, {{"s1", S}}},
      {"askYesNo", B, {{"text", S}}},
      {"rgb", I, {{"r", I}, {"g", I}, {"b", I}}},
      // package
      {"installFile", V, {{"s1", S}, {"s2", S}}},
      {"getFileSizeFromXML", I, {{"s1", S}}},
      {"getStringFromXML", S, {{"s1", S}}},
      {"getTokenNumber", I, {{"s1", S}}},
      // folders
      {"directoryExists", B, {{"dir", S}}},
      {"extractFileDrive", S, {{"name", S}}},
      {"getProgramFilesDir", S, {}},
      {"getStartmenuDir", S, {}},
      {"getDesktopDir", S, {}},
      {"getStartmenuItems", S, {}},
      {"showFolderDialog", S, {}},
      // system
      {"createLink", V, {{"s1", S}, {"s2", S}}},
      {"writeRegistryString", V, {{"s1", S}, {"s2", S}}},
      {"shellExecute", V, {{"file", S}, {"parameters", S}, {"directory", S}}},
      {"addToUninstallData", V, {{"s1", S}, {"s2", S}}},
      {"saveUninstallData", V, {{"s1", S}}},
      // helpers
      {"inttostr", S, {{"i1", I}}},
      {"chr", S, {{"i1", I}}},
      {"replace", S, {{"s1", S}, {"s2", S}, {"s3", S}}},
      {"MD5", S, {{"text", S}}},
      {"random", I, {{"i1", I}}},
      {"gettickcount", I, {}},
      {"sleep", V, {{"wait", I}}},
      {"setArraySize", V, {{"name", S}, {"arraysize", I}}},
  };
  return table;
}

void registerBuiltins(script::TCInterpreterEx& interpreter) {
  for (const auto& c : builtinConstants()) interpreter.DeclareGlobalInt(c.name, c.value);
  for (const auto& f : builtinFunctions()) {
    std::vector<script::TParamDef> params;
    params.reserve(f.params.size());
    for (const auto& p : f.params) params.push_back(interpreter.MakeParam(p.name, p.type));
    interpreter.RegisterFunction(f.name, f.resultType, params);
  }
}

}  // namespace installer
