/*
 * Translates between a plug-in area's format, its kind number and its name. The numbers come from
 * an area's position in the list that the installed services declare, which is asked for anew on
 * each call, so a kind holds only while that list keeps its order. PluginAreaKinds also keeps the
 * last list in the shared form objects state.
 */
#include "design/formobjects/PluginAreaServices.h"

#include "design/formobjects/FormObjectsState.h"
#include "design/formobjects/LayoutObjects.h"

namespace {

constexpr int16_t kWebAreaKind = 35;
constexpr size_t kAreaKindNameLimit = 40;

std::vector<std::string> NoAreas() { return {}; }
bool NoAdvancedProperties(const VarObject&) { return false; }

std::vector<std::string> DeclaredAreas() {
  std::vector<std::string> names = Installed<PluginAreaServices>().declaredAreas();
  // The kinds past 100 stay 16-bit numbers.
  if (names.size() > 30000) names.resize(30000);
  return names;
}

}  // namespace

template <>
const PluginAreaServices ServiceHook<PluginAreaServices>::kStandard = {
    .declaredAreas = NoAreas,
    .hasAdvancedProperties = NoAdvancedProperties,
};

bool IsPluginAreaObject(const VarObject& object) { return object.objectType == kObjectTypePluginArea; }

std::string PluginAreaNameOf(const std::string& format) {
  return !format.empty() && (format[0] == '%' || format[0] == '_') ? format.substr(1) : format;
}

int16_t PluginAreaKindOf(const std::string& format) {
  const std::string name = PluginAreaNameOf(format);
  if (name.empty()) return kKindPluginArea;
  const std::vector<std::string> names = DeclaredAreas();
  // The first declared area (i = 0) gets 101 and the third 103; PluginAreaKindName subtracts the
  // same 101 to get back to the index.
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return int16_t(kKindPluginArea + 1 + int32_t(i));
  return kKindPluginArea;
}

std::string PluginAreaKindName(int16_t kind) {
  if (kind <= kKindPluginArea) return {};
  const std::vector<std::string> names = DeclaredAreas();
  const size_t i = size_t(kind - kKindPluginArea - 1);
  return i < names.size() ? names[i].substr(0, kAreaKindNameLimit) : std::string();
}

const int16_t* PluginAreaKinds() {
  FormObjectsState& s = TheFormObjectsState();
  std::vector<std::string> names = DeclaredAreas();
  // The empty test makes the first call build the list even when no area is declared. A rebuild
  // may move the array, so a pointer returned earlier must not be used after the names change.
  if (s.pluginAreaKinds.empty() || names != s.pluginAreaNames) {
    s.pluginAreaNames = std::move(names);
    s.pluginAreaKinds = {kWebAreaKind, kKindPluginArea};
    for (size_t i = 0; i < s.pluginAreaNames.size(); ++i)
      s.pluginAreaKinds.push_back(int16_t(kKindPluginArea + 1 + int32_t(i)));
    s.pluginAreaKinds.push_back(-1);
  }
  return s.pluginAreaKinds.data();
}
