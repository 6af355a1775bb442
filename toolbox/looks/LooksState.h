// LooksState: the looks' mutable state in one record, reached through CurrentLooksState(): the look
// manager and the start-up flag (gLookManager and gSystemVersion10 name its members), the theme library
// and its shared class table, the live themes, and the default item lists made at the first look. All of
// it is what the start made or a cache of the library, so the looks have no reset. The record is
// constant-initialised, so that the Parts' globals can be references bound before any code runs.
#pragma once

#include <cstdint>

#include "platform/host/HostLibraries.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/looks/CXPTheme.h"
#include "toolbox/looks/ThemeLibrary.h"
#include "toolbox/values/VArrayListOf.h"

class VI_Manager;

struct ThemeClassEntry {
  const char16_t* name;
  HTHEME handle;
};

struct ThemeLibraryState {
  HMODULE library = nullptr;
  bool tried = false;
  void* resolved[kThemeEntryCount] = {};
};

// The item lists the default look items take, built at the first use and never disposed.
struct DefaultItemLists {
  TbHandle lines = nullptr;
  TbHandle plain = nullptr;
  TbHandle buttons = nullptr;
};

struct LooksState {
  VI_Manager* lookManager = nullptr;  // gLookManager
  bool systemVersion10 = false;       // gSystemVersion10
  ThemeLibraryState themeLibrary;
  ThemeClassEntry themeClasses[kThemeClassTableSize] = {
      {u"", nullptr},        {u"BUTTON", nullptr},   {u"TOOLBAR", nullptr},  {u"HEADER", nullptr},
      {u"TAB", nullptr},     {u"SCROLLBAR", nullptr}, {u"TRACKBAR", nullptr}, {u"PROGRESS", nullptr},
      {u"EDIT", nullptr},    {u"COMBOBOX", nullptr},  {u"GLOBALS", nullptr},  {u"Rebar", nullptr},
      {u"TREEVIEW", nullptr}, {u"EXPLORERBAR", nullptr}};
  VArrayListPtrOf<CXPTheme*>* liveThemes = nullptr;
  DefaultItemLists defaultItems;
};

LooksState& CurrentLooksState();
