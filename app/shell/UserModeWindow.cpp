// UserModeWindow: the loop waits for the process's events; the bar's choices come back through
// TakeMenuBarPress and TakeMenuKey, which hand them to DoUserMenuChoice in the process that took
// the press, so a form window's process runs its choices as its own.
#include "app/shell/UserModeWindow.h"
#include "app/shell/ToolBarManager.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "app/dataentry/EntryTableCommands.h"
#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "app/shell/AppShellState.h"
#include "app/shell/ApplicationMenuCommands.h"
#include "app/shell/CompilerCommands.h"
#include "app/shell/DatabaseProperties.h"
#include "app/shell/ExecuteMethodDialog.h"
#include "app/shell/HelpFiles.h"
#include "app/shell/LocalPreferences.h"
#include "app/shell/PreferencesDialog.h"
#include "app/shell/PrintFormChooser.h"
#include "app/shell/RuntimeMenuBars.h"
#include "app/shell/UserCommandsProvider.h"
#include "app/shell/UserEditMenu.h"
#include "design/structure/TableChooser.h"
#include "design/structure/DesignEnvironment.h"
#include "design/structure/DesignCommands.h"
#include "design/structure/ExplorerWindow.h"
#include "app/shell/WindowsMenu.h"
#include "app/shell/VSecurityManager.h"
#include "language/commands/CommandProcessState.h"
#include "language/commands/MenuItemCommands.h"
#include "forms/printing/FormPrinting.h"
#include "forms/printing/LabelEditor.h"
#include "forms/printing/LabelPrinting.h"
#include "forms/printing/PrintPreview.h"
#include "services/importexport/IE_Dialog.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodLookup.h"
#include "language/core/MethodRunner.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/StoredResources.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbDisplayGeometry.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPictures.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbWindows.h"
#include "services/quickreport/CQuickReportDialog.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/InputWrappers.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/WindowKinds.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/values/FormulaSelection.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/views/ClipboardWindow.h"
#include "toolbox/values/VStrInMem.h"

namespace {

constexpr uint32_t kSleepTicks = 10;
constexpr int32_t kMenuProcessSlice = 1;  // positive: the start waits until the process runs
constexpr int16_t kMenuProcessStackKind = 4;
constexpr int32_t kMenuProcessMode = -10;
constexpr int32_t kMenuProcessRecordValue = 2;
constexpr uint32_t kUserModeSlice = 4;
constexpr uint32_t kUserModeStack = 512 * 1024;
constexpr int16_t kFirstUserBar = 1;
constexpr int16_t kTitleBand = 20, kBandGap = 2, kInsetLeft = 3, kInsetBottom = 4, kInsetRight = 5;
constexpr TbTypeCode kBarPictureType = TbFourCC("MEPI");
constexpr int16_t kBarPictureBase = 500;
constexpr TbTypeCode kPictureType = TbFourCC("PICT");
constexpr int16_t kDefaultPicture = 5002;
constexpr int32_t kPictureFrameAt = 2;
constexpr int16_t kFirstEntryAction = 23, kLastEntryAction = 27, kPreferencesAction = 32, kLeaveAction = 25;
constexpr std::chrono::seconds kEndWait{5};

UserModeState& User() { return CurrentAppShellState().userMode; }

void ToPascal(const std::string& text, unsigned char* out) {
  const size_t n = std::min<size_t>(text.size(), 255);
  out[0] = uint8_t(n);
  std::memcpy(out + 1, text.data(), n);
}

// The bar's picture from the structure, else the program's; null when neither exists.
TbHandle BackgroundPicture() {
  TbHandle picture = nullptr;
  if (User().currentBar != 0 &&
      GetStoredResource(kBarPictureType, int16_t(kBarPictureBase + User().currentBar), &picture, true) == 0 && picture)
    return picture;
  if (picture) TbDisposeHandle(picture);
  picture = TbGetResource(kPictureType, kDefaultPicture);
  if (!picture) return nullptr;
  TbHandle copy = TbNewHandle(TbGetHandleSize(picture));
  if (copy) std::memcpy(*copy, *picture, size_t(TbGetHandleSize(picture)));
  TbReleaseResource(picture);
  return copy;
}

void DrawUserModeBackground() {
  if (!User().window) return;
  TbPort* saved = TbGetPort();
  TbSetPort(&User().window->port);
  const TbRect all = User().window->port.portRect;
  TbClipRect(&all);
  TbEraseRect(&all);
  if (TbHandle picture = BackgroundPicture()) {
    TbRect frame{};  // after the picture's 16-bit size, in host order
    if (TbGetHandleSize(picture) >= kPictureFrameAt + int32_t(sizeof frame))
      std::memcpy(&frame, *picture + kPictureFrameAt, sizeof frame);
    const int16_t width = int16_t(frame.right - frame.left), height = int16_t(frame.bottom - frame.top);
    const int16_t left = int16_t(all.left + (all.right - all.left - width) / 2);
    const int16_t top = int16_t(all.top + (all.bottom - all.top - height) / 2);
    const TbRect at{top, left, int16_t(top + height), int16_t(left + width)};
    TbDrawPicture(picture, &at);
    TbDisposeHandle(picture);
  }
  TbSetPort(saved);
}

void RunChosenMethod() {
  const int16_t method = User().pendingMethod;
  LanguageProcessStarted();
  LanguageTaskScope scope;
  CurrentLanguageTask()->interfaceFlag = 1;
  RememberChosenMenuItem(User().pendingChoice);
  RunProjectMethod(method, 0, nullptr);
}

// A method named by an item: both its group and the method's own must hold the user.
bool RunItemMethod(const RuntimeMenuItem& item, int32_t choice) {
  if (item.group != 0 && !VSecurityManager::IsUserInGroup(item.group, nullptr)) {
    unsigned char message[256];
    RuntimeErrorMessage(kErrorRefusedAccess, 0, nullptr, 0, message);
    ShowAlertWithoutForm(message);
    return true;
  }
  unsigned char name[256];
  ToPascal(item.method, name);
  MethodSite site;
  const int16_t position = FindProjectMethod(name, site);
  if (position <= 0) return true;
  const ProjectMethodEntry entry = ProjectMethodAt(position);
  if (entry.accessGroup != 0 && !VSecurityManager::IsUserInGroup(entry.accessGroup, nullptr)) {
    unsigned char message[256];
    RuntimeErrorMessage(kErrorRefusedAccess, 0, nullptr, 0, message);
    ShowAlertWithoutForm(message);
    return true;
  }
  if (item.newProcess) {
    User().pendingMethod = entry.number;
    // The new process has no menus of its own: it is given the menu's number among the chooser's.
    User().pendingChoice = int32_t(ProcessMenuNumberOfId(int16_t(choice >> 16))) << 16 | (choice & 0xFFFF);
    ++User().menuProcesses;
    unsigned char process[32];
    // From the user-mode window "ML_", from an entry window's bar "M_", one counter for both.
    const char* prefix = CurrentProcessNumber() == User().process ? "ML_" : "M_";
    ToPascal(prefix + std::to_string(User().menuProcesses), process);
    const int16_t slot = NewLanguageProcess(RunChosenMethod, kMenuProcessSlice,
                                            int32_t(GetProcessStackSize(kMenuProcessStackKind)), process, 0,
                                            kMenuProcessMode);
    if (slot > 0) SetProcessRecordValue(slot, kMenuProcessRecordValue);
    return true;
  }
  if (CurrentLanguageTask() && CurrentProcessNumber() != 0) {
    RememberChosenMenuItem(choice);
    RunProjectMethod(entry.number, 0, nullptr);
  } else {
    LanguageTaskScope scope;
    RememberChosenMenuItem(choice);
    RunProjectMethod(entry.number, 0, nullptr);
  }
  return true;
}

// The database settings dialog, run in the process that chose until it closes.
bool RunPreferences() {
  ShowPreferences(0);
  return true;
}

// The main window's place, per database and user, in the installation's preferences file: a named
// resource of its four sides, named "User mode", the structure and, while users are in use, the
// user. The user's own record lives in the server's structure, and writing one user's place there
// would have every client send all the users and groups; the place is this machine's, as the
// dialogs' are.
constexpr TbTypeCode kUserModePlaceType = TbFourCC("UMPL");
constexpr int32_t kPlaceSize = 8;
constexpr int16_t kBandTop = 20, kBandBottom = 7, kVisibleBand = 18, kBelowToolbar = 45, kSmallestSide = 30;

// The user the place is kept for: none (0) when users are not in use.
int16_t PlaceUser() {
  if (VSecurityManager::GetProvider().IsPasswordSystemOff()) return 0;
  const int16_t user = VSecurityManager::GetCurrentUserID();
  return user > 0 ? user : 0;
}

void PlaceName(unsigned char name[256]) {
  VStr<255> structure;
  VEngine::GetStructureName(structure);
  unsigned char text[256];
  structure.ToPString(text, 200, kCharSetMac);
  std::string named = "User mode " + std::string(reinterpret_cast<const char*>(text + 1), text[0]);
  if (const int16_t user = PlaceUser()) named += "/" + std::to_string(user);
  ToPascal(named.substr(0, 255), name);
}

bool ReadSavedPlace(TbRect* place) {
  if (OpenLocalPreferences() == -1) return false;
  unsigned char name[256];
  PlaceName(name);
  bool found = false;
  if (TbHandle saved = TbGet1NamedResource(kUserModePlaceType, name)) {
    if (TbGetHandleSize(saved) >= kPlaceSize) {
      int16_t sides[4];
      std::memcpy(sides, *saved, sizeof sides);
      *place = TbRect{sides[0], sides[1], sides[2], sides[3]};
      found = true;
    }
    TbReleaseResource(saved);
  }
  CloseLocalPreferences();
  return found;
}

bool Meets(const TbRect& a, const TbRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TbRect ScreenBounds() { return TbFromDisplay(DisplayGetScreenBounds()); }

bool TitleBandShows(const TbRect& r) {
  const TbRect band{int16_t(r.top - kBandTop), r.left, int16_t(r.top - kBandBottom), r.right};
  return Meets(band, ScreenBounds());
}

// A place to open at: its title band shows and it is at least 30 pixels each way.
bool UsablePlace(const TbRect& r) {
  return TitleBandShows(r) && r.right - r.left >= kSmallestSide && r.bottom - r.top >= kSmallestSide;
}

TbRect WindowPlace(TbWindowPtr window) {
  TbRect place{};
  TbGetWindowContentRect(window, &place);
  return place;
}

void EndLoopAndQuit() {
  User().endAsked = true;
  RequestApplicationQuit();
}

bool OwnWindowPress(const TbEventRecord& event) {
  TbWindowPtr under = nullptr;
  const int16_t part = TbFindWindow(event.where, &under);
  if (under != User().window) return false;
  if (part == kTbInDrag) {
    const TbRect screen = TbFromDisplay(DisplayGetScreenBounds());
    TbDragWindow(under, event.where, &screen);
  } else if (part == kTbInGrow) {
    DrawUserModeBackground();
  } else {
    SelectWindowForProcess(under);
  }
  return true;
}

// The bar's items as this process may use them: it holds no form, so no text to edit.
void UpdateUserModeMenus() { DisableEditMenuItems(); }

void Dispatch(const TbEventRecord& event) {
  if (ToolBar().HandleEvent(event)) return;
  switch (event.what) {
    case kTbMouseDown:
      UpdateUserModeMenus();
      if (!TakeMenuBarPress(&event) && !OwnWindowPress(event) && !TakeTableChooserEvent(event))
        TakeClipboardWindowPress(event);
      return;
    case kTbKeyDown:
    case kTbAutoKey:
      UpdateUserModeMenus();
      if (!TakeTableChooserEvent(event)) TakeMenuKey(&event);
      return;
    case kTbUpdateEvt:
      // An update left unanswered would come back at every wait: other windows answer their own.
      if (TbWindowFromMessage(event.message) == User().window) {
        BeginWindowUpdate(User().window);
        DrawUserModeBackground();
        EndWindowUpdate(User().window);
      } else {
        UpdateOtherWindow(TbWindowFromMessage(event.message));
      }
      return;
    default:
      return;
  }
}

void RunUserMode() {
  LanguageProcessStarted();
  LanguageTaskScope scope;
  CurrentLanguageTask()->interfaceFlag = 1;
  const TbRect bounds = DefaultUserModeRect(0);
  static const unsigned char kTitle[] = "\x09" "User mode";
  User().window = TbNewCWindow(nullptr, &bounds, kTitle, true, 0, nullptr, true, 0);
  if (User().window) TbSendBehind(User().window, nullptr);
  PlaceUserModeWindow();
  RegisterWindowKind(User().window, kUserWindowKind);
  User().currentBar = kFirstUserBar;
  InstallUserMenuBar(User().currentBar, false);
  // The application's menus as icons under the menu bar, when the structure asks for them.
  ToolBar().SetOwnerProcess(CurrentProcessNumber());
  ToolBar().ReadSettings();
  ToolBar().ChooseMode();
  DrawUserModeBackground();
  UpdateUserModeMenus();
  TbEventRecord event{};
  while (!User().endAsked && !ProcessBeingStopped() && !ApplicationQuitRequested()) {
    if (WaitNextProcessEvent(kTbEveryEvent, &event, kSleepTicks)) Dispatch(event);
    else ToolBar().Idle();
  }
  ToolBar().CloseToolBar();
  InstallUserMenuBar(0, false);
  User().currentBar = 0;
  HideUserModeWindow();
  if (User().window) TbDisposeWindow(User().window);
  User().window = nullptr;
}

}  // namespace

TbRect DefaultUserModeRect(int16_t mode) {
  if (mode == 2) return TbRect{-1, -1, 1, 1};
  VSystem system;
  TbRect client{};
  system.GetMainClientBounds(&client);
  if (client.right <= client.left) client = TbFromDisplay(DisplayGetScreenBounds());
  return TbRect{int16_t(client.top + DisplayMenuBarHeight() + kTitleBand + kBandGap), int16_t(client.left + kInsetLeft),
                int16_t(client.bottom - kInsetBottom), int16_t(client.right - kInsetRight)};
}

void SaveUserModePlace() {
  if (!User().window || OpenLocalPreferences() == -1) return;
  const TbRect place = WindowPlace(User().window);
  const int16_t sides[4] = {place.top, place.left, place.bottom, place.right};
  unsigned char name[256];
  PlaceName(name);
  TbHandle saved = TbGet1NamedResource(kUserModePlaceType, name);
  if (!saved) {
    if (TbHandle made = TbNewHandle(kPlaceSize)) {
      std::memcpy(*made, sides, sizeof sides);
      TbAddResource(made, kUserModePlaceType, TbUnique1ID(kUserModePlaceType), name);
      if (TbResError() != 0) TbDisposeHandle(made);
      else TbWriteResource(made);
    }
  } else {
    TbSetHandleSize(saved, kPlaceSize);
    // Without memory for the size the old place stays.
    if (TbMemError() == 0) {
      std::memcpy(*saved, sides, sizeof sides);
      TbChangedResource(saved);
      TbWriteResource(saved);
    }
  }
  CloseLocalPreferences();
}

TbRect ReadUserModePlace() {
  TbRect place{};
  if (!ReadSavedPlace(&place)) return DefaultUserModeRect(0);
  VSystem system;
  TbRect client{};
  system.GetMainClientBounds(&client);
  if (client.right <= client.left) client = ScreenBounds();
  // A title band off the frame's client area brings the window back to its left edge and near its top.
  const TbRect band{int16_t(place.top - kBandTop), place.left, int16_t(place.top - kBandBottom), place.right};
  if (!Meets(band, client)) {
    const int16_t width = int16_t(place.right - place.left), height = int16_t(place.bottom - place.top);
    if (place.left < client.left) place.left = client.left;
    place.top = int16_t(client.top + kBelowToolbar);
    place.right = int16_t(place.left + width);
    place.bottom = int16_t(place.top + height);
  }
  const TbRect top{place.top, place.left, int16_t(place.top + kVisibleBand), place.right};
  return Meets(top, ScreenBounds()) ? place : DefaultUserModeRect(0);
}

void PlaceUserModeWindow() {
  if (!User().window) return;
  TbRect place = ReadUserModePlace();
  if (!UsablePlace(place)) place = DefaultUserModeRect(0);
  TbMoveWindow(User().window, place.left, place.top, false);
  TbSizeWindow(User().window, int16_t(place.right - place.left), int16_t(place.bottom - place.top), true);
}

void HideUserModeWindow() {
  if (!User().window) return;
  if (TitleBandShows(WindowPlace(User().window))) SaveUserModePlace();
  const TbRect hidden = DefaultUserModeRect(2);
  TbMoveWindow(User().window, hidden.left, hidden.top, false);
  TbSizeWindow(User().window, int16_t(hidden.right - hidden.left), int16_t(hidden.bottom - hidden.top), true);
}

bool StartUserMode() {
  if (!StructureHasMenuBars()) return false;
  User() = UserModeState{};
  static const unsigned char kName[] = "\x09" "User mode";
  User().process = NewLanguageProcess(RunUserMode, kUserModeSlice, kUserModeStack, kName);
  return User().process > 0;
}

bool UserModeRunning() { return User().process > 0 && ProcessIsAlive(User().process); }

void EndUserMode() {
  User().endAsked = true;
  const auto limit = std::chrono::steady_clock::now() + kEndWait;
  while (UserModeRunning() && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
}

void LeaveApplicationRun() {
  if (!UserModeRunning()) return;
  if (MayUseDesignEnvironment()) EnterDesign();
  else User().endAsked = true;
}

int32_t MenuProcessCount() { return User().menuProcesses; }

bool IsUserModeMainWindow(TbWindowPtr window) { return window && window == User().window; }

namespace {

// What a command of the File menu that walks a table's selection does, as the entry's question says it.
const char* TableCommandDoing(int16_t item) {
  switch (item) {
    case kApplicationPrintItem: case kApplicationPrintPreviewItem: return "printing";
    case kApplicationLabelsItem: return "printing labels";
    case kApplicationImportItem: return "importing";
    case kApplicationExportItem: return "exporting";
    case kApplicationQuickReportItem: return "the quick report";
    case kApplicationQueryByFormulaItem: return "the query";
    case kApplicationApplyFormulaItem: return "applying the formula";
    default: return nullptr;
  }
}

}  // namespace

bool DoUserMenuChoice(int32_t choice) {
  const int16_t menu = int16_t(choice >> 16), number = int16_t(choice & 0xFFFF);
  if (choice == 0 || menu == 0) return false;
  // The design process's menus are its own; what it does not take, the application does.
  if (RunningInDesignProcess() && DoDesignCommand(choice)) return true;
  if (DispatchMenuCommand(choice, nullptr)) return true;
  if (menu == kApplicationMenuId) {
    if (number == kApplicationPropertiesItem) OpenDatabaseProperties();
    if (number == kApplicationExecuteMethodItem) RunExecuteMethodDialog();
    // Print: the default table's selection through its output form; Print Preview: the same pages
    // shown in the preview first, which prints the pages asked for. The menus' own process has no
    // default table of its own: the table is then the one of the input form in front of the user.
    const int16_t defaultTable = VEngine::GetDefaultTable();
    const int16_t table = defaultTable ? defaultTable : CurrentAppShellState().inputForm.table;
    // These walk the table's selection in this process: a record being entered on it is saved first
    // when the user agrees to, and shown again after.
    const char* doing = TableCommandDoing(number);
    if (doing && table != 0 && !EntryAllowsTableCommand(table, doing)) return true;
    // Print asks first which form of the table prints; the process's output form is put back after.
    if (number == kApplicationPrintItem || number == kApplicationPrintPreviewItem) {
      SetPrintPreview(number == kApplicationPrintPreviewItem);
      bool printed = false;
      if (table != 0 && number == kApplicationPrintItem) {
        FormReference& output = CommandState().Table(table).outputForm;
        const FormReference kept = output;
        printed = !ChooseFormatPrint(table) || PrintSelectionWithForm(table, false, false, false);
        output = kept;
      } else if (table != 0) {
        printed = PrintSelectionWithForm(table, false, false, false);
      }
      SetPrintPreview(false);
      if (!printed) ShowAttentionAlert(reinterpret_cast<const unsigned char*>("\x3FThere is no output form of a table to print the selection with."));
    }
    // Labels: no document, so that the label editor decides the layout; accepted, the selection
    // prints as its labels.
    if (number == kApplicationLabelsItem && table != 0) PrintLabels(table, false, true, kNoLabelDocument);
    // Import and Export: their dialog on the same table, run when accepted.
    if (number == kApplicationImportItem && table != 0) RunImportDialog(table);
    if (number == kApplicationExportItem && table != 0) RunExportDialog(table);
    // Quick Report: the quick-report editor on the table, from the report last edited on it.
    if (number == kApplicationQuickReportItem && table != 0) OpenQuickReportEditor(table, false, nullptr, 1, 1, 1, 1);
    // The formula editor on the table, then the records it holds true for selected, or the formula run
    // on each record of the selection.
    if (number == kApplicationQueryByFormulaItem && table != 0) QueryByFormulaDialog(table);
    if (number == kApplicationApplyFormulaItem && table != 0) ApplyFormulaDialog(table);
    if (doing && table != 0) EntryResumesAfterTableCommand(table);
    if (number == kApplicationQuitItem) EndLoopAndQuit();
    if (number == kApplicationDesignItem) {
      if (MayUseDesignEnvironment()) EnterDesign();
      else ShowAttentionAlert(reinterpret_cast<const unsigned char*>("\x39Only the Designer and the design access group may design."));
    }
    return true;
  }
  if (menu == kWindowsMenuId) return DoWindowsMenuChoice(number);
  if (menu == kDesignMenuId) return DoDesignMenuChoice(number);
  if (menu == kExplorerMenu) return MayUseDesignEnvironment() && DoDesignMenuCommand(choice);
  if (menu == kHelpMenuId) return HandleHelpMenuItem(number);
  if (menu == kStandardEditMenuId) return number == kEditPreferencesItem ? RunPreferences() : DoUserEditChoice(choice);
  RuntimeMenuItem item;
  if (!FindRuntimeMenuItem(choice, &item)) return false;
  if (!item.method.empty()) {
    RunItemMethod(item, choice);
  } else if ((item.action >= kFirstEntryAction && item.action <= kLastEntryAction && item.action != kLeaveAction) ||
             item.action == kPreferencesAction) {
    // The entry's own action, run by the entry of the process that chose, when it has one; the
    // preferences open without one too.
    RecordEntryContext* entry = CurrentEntryContext();
    if (entry) return entry->RunEntryAction(item.action);
    return item.action == kPreferencesAction && RunPreferences();
  } else {
    EndLoopAndQuit();  // no design environment on the client: leaving user mode quits
  }
  DrawUserModeBackground();
  return true;
}
