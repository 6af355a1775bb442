/*
 * Fills the shell service table with functions that do nothing, so the editor can call each slot
 * without testing for null, and gives the editor its starting appearance. The state itself lives
 * in the folder's record; the accessor here hands out a reference into it, so all callers share
 * one copy.
 */
#include "design/methods/MethodEditorState.h"

#include "design/methods/DesignMethodsState.h"

namespace {

void NoBreakpoints(int16_t, std::vector<uint16_t>* marks) { marks->clear(); }
uint16_t NoBreakpointSet(int16_t, int32_t) { return 0; }
void NoMark(uint16_t) {}
void NobodyHears(int16_t) {}
void NoRun(uint32_t, int16_t) {}
bool NoHelp(int32_t) { return false; }
void NoListener(VMsgHandler*) {}
bool NoProperties(uint16_t, bool) { return false; }
void NoGroups(std::vector<std::string>* names) { names->clear(); }
// Agrees with NoGroup below: item 1 is the "no group" entry, and NoGroup turns it back into group
// 0.
int16_t NoGroupItem(int32_t) { return 1; }
int32_t NoGroup(int16_t) { return 0; }

}  // namespace

template <>
const MethodEditorShellServices ServiceHook<MethodEditorShellServices>::kStandard = {
    .methodBreakpoints = NoBreakpoints,
    .setBreakpoint = NoBreakpointSet,
    .removeMark = NoMark,
    .methodSaved = NobodyHears,
    .postRunMessage = NoRun,
    .openLanguageHelp = NoHelp,
    .registerBreakListener = NoListener,
    .unregisterBreakListener = NoListener,
    .editMarkProperties = NoProperties,
    .groupNames = NoGroups,
    .groupPopupItem = NoGroupItem,
    .groupOfPopupItem = NoGroup,
};

// Styles not set here stay plain black. Face adds bits: 3 is bold (1) plus italic (2).
ME_Appearance MethodEditorState::DefaultAppearance() {
  ME_Appearance a;
  // Style n draws the tokens of class n - 1.
  a.styles[4].face = 2;                       // 5 project methods: italic
  a.styles[5].face = a.styles[6].face = 1;    // 6, 7 commands and control keywords: bold
  a.styles[7].face = 3;                       // 8 plug-in commands: bold italic
  a.styles[8].red = 255;                      // 9 unknown words: red
  a.styles[13].face = 4;                      // 14 named constants: underlined
  return a;
}

MethodEditorState& TheMethodEditorState() { return TheDesignMethodsState().editor; }
