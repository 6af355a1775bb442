#include "language/callback/PluginAreaDesign.h"

#include <algorithm>
#include <cstring>

#include "language/callback/PluginCalls.h"
#include "language/callback/PluginCommands.h"
#include "language/callback/PluginWindows.h"

namespace {

constexpr size_t kAreaNameLimit = 31;

std::string AreaNameOf(const PluginCommand& c) {
  const unsigned char* n = c.routine.name;
  if (n[0] < 2 || n[1] != '%' || c.routine.paramCount != 0) return {};
  return std::string(reinterpret_cast<const char*>(n + 2), n[0] - 1);
}

// The area a format names: the format without its "%" ("_" is part of the name of an area the form
// editor does not offer).
std::string WithoutMark(const std::string& name) { return !name.empty() && name[0] == '%' ? name.substr(1) : name; }

const PluginCommand* AreaCommand(const std::string& areaName) {
  const std::string wanted = WithoutMark(areaName);
  if (wanted.empty()) return nullptr;
  for (int16_t i = 1; i <= PluginCommandCount(); ++i)
    if (const PluginCommand* c = PluginCommandAt(i); c && AreaNameOf(*c) == wanted) return c;
  return nullptr;
}

void ToPascal(const std::string& text, unsigned char* out, size_t limit) {
  out[0] = uint8_t(std::min(text.size(), limit));
  std::memcpy(out + 1, text.data(), out[0]);
}

}  // namespace

std::vector<std::string> DeclaredPluginAreaNames() {
  std::vector<std::string> names;
  for (int16_t i = 1; i <= PluginCommandCount(); ++i) {
    const PluginCommand* c = PluginCommandAt(i);
    const std::string name = c ? AreaNameOf(*c) : std::string();
    // An area named with "_" first is placed by its plug-in's own command, not offered as a kind.
    if (!name.empty() && name[0] != '_' && std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
  }
  return names;
}

bool IsDeclaredPluginArea(const std::string& name) { return AreaCommand(name) != nullptr; }

bool SendPluginAreaDesignEvent(const std::string& areaName, const AreaDesignCall& call, TbEventRecord* event,
                               void* record) {
  const PluginCommand* c = AreaCommand(areaName);
  if (!c || !event) return false;
  unsigned char name[kAreaNameLimit + 1];
  ToPascal(call.objectName, name, kAreaNameLimit);
  TbRect rect = call.rect;
  int32_t areaData = 0;
  // The drawing tells the area its form's table and whether its variable is interprocess.
  if (event->what == kAreaDesignDraw) {
    event->where.v = call.interprocess ? 1 : 0;
    event->modifiers = uint16_t(call.table);
  }
  // What the plug-in asks of the area meanwhile, as for an area of a running form.
  PluginWindowState& windows = ThePluginWindows();
  const int16_t savedTable = windows.areaTable;
  unsigned char savedObject[32], savedVariable[32];
  std::memcpy(savedObject, windows.areaObjectName, sizeof savedObject);
  std::memcpy(savedVariable, windows.areaVariableName, sizeof savedVariable);
  windows.areaTable = call.table;
  ToPascal(call.objectName, windows.areaObjectName, kAreaNameLimit);
  ToPascal(call.variableName, windows.areaVariableName, kAreaNameLimit);
  void* block[5] = {event, &rect, name, &areaData, record};
  int32_t result = -1;
  const bool called = CallPluginEntry(c->routine.plugin, c->routine.routine, block, &result, true);
  windows.areaTable = savedTable;
  std::memcpy(windows.areaObjectName, savedObject, sizeof savedObject);
  std::memcpy(windows.areaVariableName, savedVariable, sizeof savedVariable);
  return called;
}
