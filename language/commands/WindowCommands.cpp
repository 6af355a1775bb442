// WindowCommands: the commands that open windows for the running process and choose and run a table's
// forms: a window of a type and a rectangle (153, which the process's messages are then written in), a
// window placed and sized for a form, at the user's kept place when asked (675), the process's input
// and output forms with the window size and title they leave for the next window (54, 55), a form run
// as a dialog (40). Printing a form's area (5) and taking its page set-up (299) are form printing's.
#include "language/commands/WindowCommands.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/FormWindowServices.h"
#include "language/core/CommandDispatch.h"
#include "language/core/LanguageTask.h"
#include "language/core/ProcessWindowStack.h"
#include "platform/host/HostSystemParameters.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessWindows.h"
#include "toolbox/system/ShellGlobals.h"

namespace {

enum : int16_t {
  kCmdShowFormAsDialog = 40,
  kCmdSetInputForm = 54,
  kCmdSetOutputForm = 55,
  kCmdOpenProcessWindow = 153,
  kCmdOpenWindowForForm = 675,
};

// Window types.
enum : int16_t {
  kTypePlain = 1,
  kTypeNoGrowDocument = 4,
  kTypeMovableDialog = 5,
  kTypeDocument = 8,
  kTypeMovableDialogAlias = 9,
  kTypeSheet = 32,
  kTypePlainResizable = 33,
  kTypeDocumentResizable = 34,
  kTypePalette = 720,
  kTypePaletteAliasFirst = 1984,
  kTypePaletteAliasLast = 1992,
  kTypeResizablePalette = 1990,
};
constexpr int32_t kSheetCreationValue = -1111, kWindowCreationValue = 8;

// The positions of 675.
enum : int32_t {
  kCentredH = 65536,
  kLeftEdge = 131072,
  kRightEdge = 196608,
  kCentredV = 262144,
  kTopEdge = 327680,
  kBottomEdge = 393216,
};
constexpr int16_t kEdgeMargin = 4;
constexpr int16_t kNoToolbarDrop = 10;
constexpr int16_t kSmallCaptionHeight = 11;
constexpr uint8_t kLongestRememberedTitle = 31;
constexpr uint8_t kLongestFormName = 80;

std::string AsString(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Opens the process's window: stacked on the process's windows, the remembered size and title used
// up either way.
TbWindowPtr OpenProcessWindow(int16_t type, const TbRect& bounds, const unsigned char* title, bool closeBox) {
  CommandProcessState& state = CommandState();
  state.rememberedWidth = state.rememberedHeight = -1;
  state.rememberedTitle[0] = 0;
  TbPort* saved = TbGetPort();
  TbWindowPtr window = NewProcessWindow(bounds, false, title, true, type, kTbInFrontOfAll, closeBox,
                                        type == kTypeSheet ? kSheetCreationValue : kWindowCreationValue);
  if (window) StackProcessWindow(window, 0, 0);
  TbSetPort(saved);
  return window;
}

void SetWindowResult(CommandCall& call, TbWindowPtr window) {
  SetResultLong(call, window ? int32_t(TbWindowToMessage(window)) : 0);
}

void CmdOpenWindow(CommandCall& call) {
  const CommandProcessState& state = CommandState();
  TbRect bounds{int16_t(GetParamLong(call, 2)), int16_t(GetParamLong(call, 1)), int16_t(GetParamLong(call, 4)),
                int16_t(GetParamLong(call, 3))};
  int32_t type = kTypePlain;
  GetOptionalParamLong(call, 5, &type);
  unsigned char title[256];
  if (!GetOptionalParamText(call, 6, title)) CopyPString(state.rememberedTitle, title, kLongestRememberedTitle + 1);
  unsigned char method[256];
  const bool closeMethod = GetOptionalParamText(call, 7, method) && method[0] > 0;
  if (bounds.right <= bounds.left && bounds.bottom <= bounds.top) {
    if (state.rememberedWidth >= 0) bounds.right = int16_t(bounds.left + state.rememberedWidth);
    if (state.rememberedHeight >= 0) bounds.bottom = int16_t(bounds.top + state.rememberedHeight);
  }
  type = std::abs(type);  // a negative type asks for a floating window, which the type itself makes
  if (type == kTypeMovableDialogAlias) type = kTypeMovableDialog;
  else if (type == kTypePlainResizable) type = kTypePlain;
  else if (type == kTypeDocumentResizable) type = kTypeDocument;
  else if (type >= kTypePaletteAliasFirst && type <= kTypePaletteAliasLast) type = kTypePalette + (type - kTypePaletteAliasFirst);
  TbWindowPtr window = OpenProcessWindow(int16_t(type), bounds, title, closeMethod);
  // The process's messages are written in its newest window, from its top left corner.
  if (window && gCurrentTaskUser) {
    gCurrentTaskUser->fMessageWindow = window;
    gCurrentTaskUser->fMessagePenH = gCurrentTaskUser->fMessagePenV = 0;
  }
  SetWindowResult(call, window);
}

// The type 675 opens a form's window with, and whether it has a close box.
int16_t FormWindowType(int32_t asked, bool resizable, bool* closeBox) {
  *closeBox = true;
  switch (asked) {
    case kTypePlain: return kTypePlain;
    case kTypeMovableDialog: return resizable ? kTypeDocument : kTypeMovableDialog;
    case kTypeSheet: *closeBox = false; return kTypeSheet;
    case kTypePlainResizable: case kTypeDocumentResizable: return resizable ? 0 : kTypePlain;
    case kTypePalette: case kTypePaletteAliasFirst: return resizable ? kTypeResizablePalette : kTypePaletteAliasFirst;
    default: return resizable ? kTypeDocument : kTypeNoGrowDocument;
  }
}

int16_t CaptionRoom(int16_t type) {
  switch (type) {
    case kTypeNoGrowDocument: case kTypeMovableDialog: case kTypeDocument:
      return int16_t(GetSystemMetrics(SM_CYCAPTION) + 2);
    case kTypePalette: case kTypePaletteAliasFirst: case kTypeResizablePalette:
      return kSmallCaptionHeight;
    default: return 0;
  }
}

// The form's rectangle placed by the two position parameters in the program's client area.
TbRect PlaceFormWindow(int32_t h, int32_t v, const FormWindowFacts& facts, int16_t type) {
  TbRect area{};
  GetMainClientBounds(&area, false);
  const int32_t areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
  const int32_t bars = GetSystemMetrics(SM_CYMENU) + GetToolBarHeight(-1);
  int32_t left = h;
  if (h == kCentredH) left = (areaWidth - facts.width) / 2;
  else if (h == kLeftEdge) left = kEdgeMargin;
  else if (h == kRightEdge) left = areaWidth - kEdgeMargin - facts.width;
  int32_t top = v;
  if (v == kCentredV) top = areaHeight / 2 + bars / 2 - facts.height / 2 + (GetToolBarHeight(-1) == 0 ? kNoToolbarDrop : 0);
  else if (v == kTopEdge) top = bars + kEdgeMargin;
  else if (v == kBottomEdge) top = areaHeight - kEdgeMargin - facts.height;
  top += CaptionRoom(type);
  left = std::clamp<int32_t>(left, -32000, 32000);
  top = std::clamp<int32_t>(top, -32000, 32000);
  return TbRect{int16_t(top), int16_t(left), int16_t(std::min<int32_t>(top + facts.height, 32000)),
                int16_t(std::min<int32_t>(left + facts.width, 32000))};
}

// The table of a form command: parameter 1 when it is a table (0 the default table), else the
// default table; n moves past it.
int16_t FormTable(CommandCall& call, int16_t& n) { return TakeTableParameter(call, n, 0); }

void CmdOpenFormWindow(CommandCall& call) {
  SetResultLong(call, 0);
  int16_t n = 1;
  const int16_t table = FormTable(call, n);
  unsigned char name[256];
  GetParamText(call, n++, name);
  name[0] = std::min(name[0], kLongestFormName);
  FormWindowFacts facts;
  if (table == 0 || !Installed<FormWindowServices>().describeForm(table, name, &facts)) return;
  int32_t asked = kTypeDocument;
  if (!IsStarParameter(call, n) && GetOptionalParamLong(call, n, &asked)) ++n;
  bool closeBox = true;
  const int16_t type = FormWindowType(std::abs(asked), facts.resizable, &closeBox);
  bool kept = false;
  for (int16_t i = n; i <= call.paramCount; ++i) kept = kept || IsStarParameter(call, i);
  int32_t h = kCentredH, v = kCentredV;
  if (!IsStarParameter(call, n) && GetOptionalParamLong(call, n, &h)) {
    ++n;
    if (!IsStarParameter(call, n)) GetOptionalParamLong(call, n, &v);
  }
  TbRect place{};
  if (!kept || !Installed<FormWindowServices>().keptPlace(facts.formNumber, &place) || place.bottom <= place.top ||
      place.right <= place.left)
    place = PlaceFormWindow(h, v, facts, type);
  SetWindowResult(call, OpenProcessWindow(type, place, facts.title, closeBox));
}

void SetEntryForm(CommandCall& call, int16_t table, const unsigned char* name, int16_t n) {
  FormWindowFacts facts;
  if (!Installed<FormWindowServices>().describeForm(table, name, &facts)) return;
  TableCommandState& state = CommandState().Table(table);
  const bool input = call.command == kCmdSetInputForm;
  FormReference& chosen = input ? state.inputForm : state.outputForm;
  chosen.table = table;
  SetFormNumberAndName(&chosen, facts.formNumber, name);
  unsigned char text[256] = {};
  if (!IsStarParameter(call, n) && GetOptionalParamText(call, n, text)) ++n;
  (input ? state.inputFormText : state.outputFormText) = AsString(text);
  if (IsStarParameter(call, n)) {
    CommandProcessState& process = CommandState();
    process.rememberedWidth = facts.width;
    process.rememberedHeight = facts.height;
    CopyPString(facts.title, process.rememberedTitle, kLongestRememberedTitle + 1);
  }
  SetOK(true);
}

// The commands of one table's form: an optional table (runtime error 5 without one), the form's
// name, then the parameters of each command; OK cleared first.
void CmdTableFormCommand(CommandCall& call) {
  SetOK(false);
  int16_t n = 1;
  unsigned char name[256];
  const int16_t table = TakeTableAndFormName(call, n, name);
  if (table == 0) return;
  switch (call.command) {
    case kCmdSetInputForm:
    case kCmdSetOutputForm: SetEntryForm(call, table, name, n); break;
    case kCmdShowFormAsDialog:
      if (CheckDialogAllowed(call)) SetOK(Installed<FormWindowServices>().runFormDialog(table, name) == 1);
      break;
    default: break;
  }
}

}  // namespace

void RegisterWindowCommands() {
  RegisterCommandRoutine(kCmdOpenProcessWindow, CmdOpenWindow);
  RegisterCommandRoutine(kCmdOpenWindowForForm, CmdOpenFormWindow);
  // 5 and 299 print: form printing registers them.
  for (int16_t command : {kCmdSetInputForm, kCmdSetOutputForm, kCmdShowFormAsDialog})
    RegisterCommandRoutine(command, CmdTableFormCommand);
}
