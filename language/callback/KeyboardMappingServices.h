// KeyboardMappingServices: the keyboard mapping file ("KeyboardMapping.xml" in the extensions
// folder) as the keyboard selectors need it, read and written by the application shell, which
// owns the XML settings files and installs these. Standard: there is no file (nothing is read, the
// values stay as given) and nothing is written.
#pragma once

#include "toolbox/values/ServiceHook.h"

class VKeyboardSettings;
class VKeyboardSettingsV2;

struct KeyboardMappingServices {
  // Each of the file's three values it holds replaces the one in settings, and its mappings are
  // appended in order; false when there is no file to read.
  bool (*read)(VKeyboardSettings* settings);
  // The file written anew from the settings: its three values, the comment of dialects, one
  // mapping element per entry.
  void (*write)(const VKeyboardSettingsV2& settings);
};
template <>
const KeyboardMappingServices ServiceHook<KeyboardMappingServices>::kStandard;
