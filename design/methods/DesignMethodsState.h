// DesignMethodsState: the method editor's mutable state in one record: the command names read from
// the resources (or the syntax list), whether the auxiliary resource file of the command syntax
// was looked for, the macros of the macros files, the help-tips managers and
// the live comment panes. One accessor, one reset for the test fixtures.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "design/methods/MethodEditorState.h"

struct CommandEntry {
  unsigned char name[256];
  int16_t number;
};

// The command names by number: string list 8 of the resource chain, or without it the names of the
// syntax list of the extensions folder ("name: syntax", one line per command number); with their
// order for the binary search. Read once, as soon as either holds a name.
struct CommandNames {
  std::vector<std::string> byNumber;  // entry n - 1 for command n
  std::vector<CommandEntry> sorted;
};

class ME_MacroArray;
struct MacroArrayDeleter {
  void operator()(ME_MacroArray* macros) const;
};
class VObjectsLists;
struct ObjectsListsDeleter {
  void operator()(VObjectsLists* lists) const;
};
class DesignTipsManager;
class ModuleTipsManager;
struct TipsManagerDeleter {
  void operator()(DesignTipsManager* manager) const;
  void operator()(ModuleTipsManager* manager) const;
};

struct DesignMethodsState {
  CommandNames commandNames;
  bool syntaxFileTried = false;
  MethodEditorState editor;
  // The design-object lists the design windows share (gObjectsLists).
  std::unique_ptr<VObjectsLists, ObjectsListsDeleter> objectsLists;
  // The macros of the macros files and the newest modification date among those files.
  std::unique_ptr<ME_MacroArray, MacroArrayDeleter> macros;
  int64_t macroFilesDate = 0;
  uint32_t macrosGeneration = 0;
  // The help tips of the open structure and of the components.
  std::unique_ptr<DesignTipsManager, TipsManagerDeleter> designTips;
  std::unique_ptr<ModuleTipsManager, TipsManagerDeleter> moduleTips;
  // The macro calls under way, by the number of the process that runs each: its creator's, not owned.
  std::map<int16_t, struct PendingMacroCall*> macroCalls;
  // The kind of field list the next formula editor shows; each editor leaves its own here.
  int32_t formulaListKind = 2;
  // The live comment panes, not owned: each leaves the list when it is deleted.
  std::vector<class CommentEditor*> commentPanes;
};

DesignMethodsState& TheDesignMethodsState();
// The names read again and the syntax file looked for again when next asked.
void ResetDesignMethodsState();
