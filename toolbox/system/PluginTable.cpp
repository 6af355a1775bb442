/*
 * Keeps the plug-in entries in a vector in the current system state, where a plug-in's number is
 * its index plus one. Entries are appended or all cleared together, so a number stays valid until
 * ClearPluginTable. Pointers from PluginTableAt and PluginDataWord last less long: adding an entry
 * may move them all.
 */
#include "toolbox/system/PluginTable.h"
#include "toolbox/system/SystemState.h"

#include <cstddef>
#include <vector>

#include "platform/porting/TbMemory.h"

namespace {

std::vector<PluginEntry>& Table() {
  return CurrentSystemState().tables.plugins;
}

}  // namespace

int16_t PluginTableCount() { return int16_t(Table().size()); }

const PluginEntry* PluginTableAt(int16_t number) {
  if (number < 1 || number > PluginTableCount()) return nullptr;
  return &Table()[std::size_t(number - 1)];
}

int16_t FindPlugInByNumber(int16_t id) {
  // Searches backwards so that the latest of several entries with the same id wins.
  for (int16_t i = PluginTableCount(); i >= 1; --i)
    if (Table()[std::size_t(i - 1)].number == id) return i;
  return 0;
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
  // Numbers are 16-bit, so the table stops at 32767 entries.
  if (PluginTableCount() == INT16_MAX) return 0;
  Table().push_back(entry);
  return PluginTableCount();
}

namespace {

void DisposeThemes(PluginEntry& e) {
  if (!e.themes) return;
  // The inner handles go first, since their list lives in the block that e.themes owns.
  for (int16_t i = 0; i < e.themeCount; ++i) TbDisposeHandle(reinterpret_cast<TbHandle*>(*e.themes)[i]);
  TbDisposeHandle(e.themes);
  e.themes = nullptr;
  e.themeCount = 0;
}

}  // namespace

void SetPluginThemes(int16_t number, int16_t count, TbHandle themes) {
  // With a number out of range, the handles are not taken over and remain the caller's.
  if (number < 1 || number > PluginTableCount()) return;
  PluginEntry& e = Table()[std::size_t(number - 1)];
  // The old lists are freed before the new are stored, so themes must not be the handle already
  // held.
  DisposeThemes(e);
  e.themeCount = count;
  e.themes = themes;
}

void ClearPluginTable() {
  // The entries hold plain handles, which clearing the vector would not free.
  for (PluginEntry& e : Table()) DisposeThemes(e);
  Table().clear();
}
