// MethodEditorState: what the method editor keeps for the whole run, shared by its windows: the clipboard
// history (ten texts, newest first) and the ten clipboard slots, the appearance settings of the views, the
// editor font, the delimiter-matching mode, the find and replace texts with their histories. One accessor,
// reset with the folder's state. MethodEditorShellServices: what the editor asks of the application
// shell and the debugger above it (the current user, a method's breakpoints, a save to announce).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/methods/GlobalSearch.h"
#include "toolbox/values/ServiceHook.h"

class CStaticWordBreak;
class MethodEditor;
class SearchList_Dialog;
class VMsgHandler;

struct MethodEditorShellServices {
  // The identifiers of the enabled breakpoints of the method, at the index of their line minus one.
  void (*methodBreakpoints)(int16_t methodNumber, std::vector<uint16_t>* marks);
  // A breakpoint set on a line (from 1) of the method: its identifier, 0 when none was set; and removed.
  uint16_t (*setBreakpoint)(int16_t methodNumber, int32_t line);
  void (*removeMark)(uint16_t mark);
  // The method was written: the published-method table, the explorer and the compiled code follow.
  void (*methodSaved)(int16_t methodNumber);
  // The run of the project method at the position (from 1) of the method list asked of the design
  // process by the message: 'EXND' in that process, 'EXEM' there with the debugger, 'EXEN' in a new
  // process, 'EXDN' in a new process with the debugger.
  void (*postRunMessage)(uint32_t message, int16_t position);
  // The language's help page opened at the topic (a command's number; 0 its first page); false when
  // no page could be opened.
  bool (*openLanguageHelp)(int32_t topic);
  // A handler told of every change of breakpoints (message 4242), and no longer told.
  void (*registerBreakListener)(VMsgHandler* handler);
  void (*unregisterBreakListener)(VMsgHandler* handler);
  // The mark's properties window; false when it was cancelled.
  bool (*editMarkProperties)(uint16_t mark, bool isNew);
  // The password system's group pop-up: its items after the first (no group), a group's item and the
  // group of an item (item 1, and an item out of range, is group 0).
  void (*groupNames)(std::vector<std::string>* names);
  int16_t (*groupPopupItem)(int32_t group);
  int32_t (*groupOfPopupItem)(int16_t item);
};
// Without the break manager a mark set in the gutter stays in the view; without the published-method table
// a save is heard of by nobody, the run button and F1 do nothing, and the group pop-ups offer no group. The debugger installs the breakpoints'
// slots, the application shell the run and the help.
template <>
const MethodEditorShellServices ServiceHook<MethodEditorShellServices>::kStandard;

// One of the fourteen styles of the views: its colour and face (bit 0 bold, 1 italic, 2 underline).
struct ME_Style {
  uint8_t red = 0, green = 0, blue = 0, face = 0;
};

struct ME_Appearance {
  std::array<ME_Style, 14> styles{};
  bool lineNumbers = false;
  bool blockDisplay = true;
  bool dragAllowed = true;
  bool typeAhead = true;
  int16_t indentation = 20;
  bool read = false;  // the settings resource was looked for
};

struct MethodEditorState {
  std::array<std::u16string, 10> clipboardHistory;
  std::array<std::u16string, 10> clipboardSlots;
  ME_Appearance appearance = DefaultAppearance();
  int16_t fontNumber = -1;  // -1: not read yet
  double fontSize = 0;
  std::string fontName;
  int16_t bracketMode = 0;
  bool printPageHeader = true;
  int16_t drawnPreviewMethod = 0;  // the method the explorer's drawn preview shows (0: none)  // the structure's page-header option: printed methods get a header line
  // Find and replace.
  std::u16string findText;
  std::u16string replaceText;
  std::vector<std::u16string> findHistory;
  std::vector<std::u16string> replaceHistory;
  bool findWholeWord = false;
  bool findMatchCase = false;
  int16_t findDirection = 1;  // 1 down, -1 up
  // The open method editor windows, and the method a new editor's process is about to open.
  std::vector<MethodEditor*> openEditors;
  int16_t pendingOpen = 0;
  int32_t pendingLine = 0;  // the line the method opens at (from 1; 0: its start)
  std::string pendingTableName;  // the table the next editor's lists start on (its opener's)
  // The global search's settings, kept from one search to the next, and its open results window.
  GlobalSearchSettings globalSearch;
  SearchList_Dialog* searchResults = nullptr;
  GlobalSearchRun* formSearch = nullptr;  // the run whose form the chunk walk is reading
  // The compiler's window and message window while open, and the message the next one shows.
  class ACompilerWindow* compilerWindow = nullptr;
  class ACompilerMsgWindow* compilerMessageWindow = nullptr;
  std::string pendingCompilerMessage;
  // The processes that run them: a request while one is starting or running opens no second window.
  int16_t compilerWindowProcess = 0;
  int16_t compilerMessageProcess = 0;
  std::shared_ptr<CStaticWordBreak> wordBreak;  // made at the first word test

  static ME_Appearance DefaultAppearance();
};

// The editor's part of the folder's state record (DesignMethodsState), reset with it.
MethodEditorState& TheMethodEditorState();
