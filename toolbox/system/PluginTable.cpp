#include "toolbox/system/PluginTable.h"

#include <cstddef>
#include <vector>

namespace {

std::vector<PluginEntry>& Table() {
  static std::vector<PluginEntry> table;
  return table;
}

}  // namespace

int16_t PluginTableCount() { return int16_t(Table().size()); }

const PluginEntry* PluginTableAt(int16_t number) {
  if (number < 1 || number > PluginTableCount()) return nullptr;
  return &Table()[std::size_t(number - 1)];
}

int32_t* PluginDataWord(int16_t number) {
  if (number < 1 || number > PluginTableCount()) return nullptr;
  return &Table()[std::size_t(number - 1)].dataWord;
}

void DisablePlugin(int16_t number) {
  if (number >= 1 && number <= PluginTableCount()) Table()[std::size_t(number - 1)].active = 0;
}

void SetPluginGroup(int16_t number, int32_t group) {
  if (number >= 1 && number <= PluginTableCount()) Table()[std::size_t(number - 1)].group = group;
}

int16_t AddPluginEntry(const PluginEntry& entry) {
  if (PluginTableCount() == INT16_MAX) return 0;
  Table().push_back(entry);
  return PluginTableCount();
}

void ClearPluginTable() { Table().clear(); }
