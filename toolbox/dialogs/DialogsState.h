// DialogsState: the dialogs' mutable state in one record, reached through CurrentDialogsState(): the
// tables of what is alive (dialog contexts, the toolbox's dialogs, the routing chain, the areas' call-
// backs, the resource listeners and their messages), the icon cache, the program's message window and
// the settings the alerts and reports follow. The record is constant-initialised, so that the interface
// font's globals can be references bound before any code runs; its maps and sets are made at their first
// use. ResetDialogsState closes the message window and puts back the settings and what a call leaves;
// the live tables belong to their dialogs and processes, which dispose of them, the icons are a cache and
// the interface font is the shell's start's.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/ACachedResourceArray.h"
#include "toolbox/dialogs/AreaCallbacks.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/dialogs/ResourceListeners.h"

struct DialogContext;
class ColorChooser;
class FileBrowser;
struct WindowFrameworkState;
class VDialQ9;

struct AreaCallbackTable {
  std::map<int32_t, AreaBinding> bindings;
  int32_t last = 0;
};

struct RegisteredDialog {
  DialogContext* context;
  DialogEventCallback callback;
};

struct ResourceListenerEntry {
  TbTypeCode type;
  ResourceListenerProc listener;
  int16_t process;
};

struct ResourceMessage {
  ResourceListenerProc listener;
  TbTypeCode type;
  int16_t id;
  int16_t change;
};

// The messages pending for one process, under the serial of the process they were meant for.
struct ProcessResourceMessages {
  int32_t serial;
  std::vector<ResourceMessage> messages;
};

// What the alerts, the reports and the modal loop leave or follow; a reset puts it back.
struct DialogSettingsState {
  bool alertsAllowed = true;
  bool reportShowing = false;
  int32_t building = 0;                 // dialogs being built at this moment
  DialogLastEvent lastEvent;
};

// The tables of what is alive whose containers cannot be constant-initialised.
struct DialogLiveTables {
  AreaCallbackTable areaCallbacks;
  std::unordered_set<const DialogContext*> liveContexts;  // so that an address from outside can be checked
  std::set<VDialQ9*> liveDialogs;       // a context's bound object is trusted only while it lives
  std::map<int16_t, ProcessResourceMessages> listenerMessages;
  std::string lastBrowsedFolder;  // where the next file browser starts when its caller names no folder
};

struct DialogsState {
  DialogSettingsState settings;
  int16_t InterfaceFontNumber = 0;      // the shell's at its start; a reset keeps them
  int16_t InterfaceFontSize = 12;
  std::unique_ptr<AIconList> iconList;  // made at the first icon asked for
  std::unique_ptr<DialogLiveTables> live;  // made at its first use (LiveDialogTables)
  std::vector<RegisteredDialog> chain;  // the newest first
  uint32_t chainChanges = 0;
  TbWindowPtr programWindow = nullptr;  // the program's message window
  FileBrowser* fileBrowser = nullptr;   // the file browser whose modal loop runs, if one does
  ColorChooser* colorChooser = nullptr; // the colour dialog whose modal loop runs, if one does
  VDialQ9* unicodeDebugDial = nullptr;  // the code-page diagnostics dialog while it is open
  std::unique_ptr<std::vector<ResourceListenerEntry>> listeners;  // made at the first registration
  std::unique_ptr<WindowFrameworkState> framework;  // the window framework's registries, made at its start

  constexpr DialogsState() = default;
  ~DialogsState();
};

DialogsState& CurrentDialogsState();
DialogLiveTables& LiveDialogTables();

void ResetDialogsState();
