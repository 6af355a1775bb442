// PluginTable: the loaded plug-ins as the toolbox sees them, numbered from 1: each one's name,
// its resource file (-1: none, the database's resource file is used), its 'THM#' list of theme
// names, its list of command names, whether it is active, its number, the kind of folder it came
// from, the commands registered before its own, its bound library and entry, the data word it
// keeps, the group that may call it and the lists of its commands by theme; and the plug-in the current process is calling. The plug-in loader fills the table.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

struct PluginEntry {
  unsigned char name[64];
  int16_t resFile;     // -1 when the plug-in has no resource file of its own
  int16_t themeList;   // 'THM#' number
  int16_t commandList; // 'STR#' number of its command names
  uint8_t active;
  int16_t number;      // its 'QBNX' id: below 15000 it names the plug-in, from 15000 on its name does
  int16_t folderKind;  // the kind of folder it was found in
  int16_t firstCommand; // the count of commands registered before its own
  int32_t dataWord;    // the plug-in's own, handed to every call
  int32_t group;       // the group whose members may call it; 0: everybody
  void* library;       // the bound library, null for a built-in plug-in
  void* entry;         // its entry "Q9Pack"
  int16_t themeCount;  // 0: the plug-in's commands have no themes
  TbHandle themes;     // themeCount handles, each a 16-bit count and the commands' global numbers
};

int16_t PluginTableCount();
const PluginEntry* PluginTableAt(int16_t number);  // null outside 1..count
// The last loaded plug-in of that 'QBNX' number, its place from 1; 0 when none is loaded.
int16_t FindPlugInByNumber(int16_t id);
int16_t AddPluginEntry(const PluginEntry& entry);  // its number, 0 when the table cannot grow
int32_t* PluginDataWord(int16_t number);           // null outside 1..count
void DisablePlugin(int16_t number);                // it cannot be called afterwards
void SetPluginGroup(int16_t number, int32_t group);
// The table takes the theme handles over and frees them with the plug-in.
void SetPluginThemes(int16_t number, int16_t count, TbHandle themes);
void ClearPluginTable();

extern int16_t& CurrentPlugInNumber;
