// PluginAreaServices: the plug-in areas a form holds (variables of object type 11), as the form
// editor shows them: the areas that the loaded plug-ins declare are kinds 101 and up (kind 100 an
// area of none yet, its format empty), and an area's plug-in draws it in the layout window, says
// whether it has advanced properties and edits them. The form editor, which reaches the plug-ins,
// installs the hook; without it no area is declared and none is drawn by a plug-in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

class VarObject;

constexpr int16_t kKindPluginArea = 100;
constexpr uint32_t kObjectTypePluginArea = 11;

struct PluginAreaServices {
  // The names of the declared areas (without their "%"), in the plug-ins' order.
  std::vector<std::string> (*declaredAreas)();
  // Whether the area's plug-in has advanced properties for it.
  bool (*hasAdvancedProperties)(const VarObject& area);
};
template <>
const PluginAreaServices ServiceHook<PluginAreaServices>::kStandard;

// Whether the object is a variable of object type 11.
bool IsPluginAreaObject(const VarObject& object);
// The area a plug-in area's format names: the format without a leading "%" or "_".
std::string PluginAreaNameOf(const std::string& format);
// The kind of a plug-in area by its format: 101 and up for a declared area, else 100.
int16_t PluginAreaKindOf(const std::string& format);
// The name of a declared area's kind (101 and up); empty for another kind.
std::string PluginAreaKindName(int16_t kind);
// The kinds a plug-in area may become: 35, 100, then one per declared area, ended by -1. The list
// stays at one address while the declared areas are the same.
const int16_t* PluginAreaKinds();
