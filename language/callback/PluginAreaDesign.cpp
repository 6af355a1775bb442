#include "language/callback/PluginAreaDesign.h"

#include <algorithm>
#include <cstring>

#include "language/callback/PluginCalls.h"
#include "language/callback/PluginCommands.h"

namespace {

constexpr size_t kAreaNameLimit = 31;

std::string AreaNameOf(const PluginCommand& c) {
  const unsigned char* n = c.routine.name;
  if (n[0] < 2 || n[1] != '%' || c.routine.paramCount != 0) return {};
  return std::string(reinterpret_cast<const char*>(n + 2), n[0] - 1);
}

std::string WithoutMark(const std::string& name) {
  return !name.empty() && (name[0] == '%' || name[0] == '_') ? name.substr(1) : name;
}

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
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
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
  void* block[5] = {event, &rect, name, &areaData, record};
  int32_t result = -1;
  return CallPluginEntry(c->routine.plugin, c->routine.routine, block, &result, true);
}
