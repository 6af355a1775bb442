// ExecuteMethodDialog: the list is filled from the method table the language keeps; the method is
// run after the dialog has closed, so that what it opens comes in front of the window behind it.
#include "app/shell/ExecuteMethodDialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/AppShellState.h"
#include "app/shell/PreferencesDialog.h"
#include "app/shell/VSecurityManager.h"
#include "app/shell/WindowPlacement.h"
#include "design/structure/DesignEnvironment.h"
#include "forms/printing/PrintJobs.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodLookup.h"
#include "language/core/MethodRunner.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbWindows.h"
#include "services/debugger/DebugHooks.h"
#include "toolbox/dialogs/Alerts.h"
#include "language/commands/LanguageProcessCommands.h"
#include "language/core/MethodDebuggerServices.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr char kForm[] = "ExecProc";
constexpr char kListObject[] = "listeProc";
constexpr char kExecuteObject[] = "bex";
constexpr char kDebugObject[] = "bDebug";
constexpr char kPlacesObject[] = "vClientsLists";
constexpr char kNewProcessObject[] = "cbnewprocess";
constexpr int16_t kPlacesList = 1029;
// Item numbers in the string list kPlacesList. The first two are whole entries of the places
// pop-up; the third is the text put before each client's name.
enum : int16_t { kPlaceHere = 7, kPlaceServer = 8, kPlaceClientPrefix = 9 };
constexpr int32_t kMethodProcessSlice = 4;
constexpr int16_t kMethodProcessStackKind = 3;
constexpr uint8_t kHiddenMethod = 1 << 0;
constexpr int16_t kListTextLimit = 31;  // a method name's longest
constexpr TbTypeCode kPlaceType = TbFourCC("rex1");  // where each user left the dialog

DialogContext*& OpenDialogNow() { return CurrentAppShellState().openExecuteMethod; }

// The table keeps the name as a Pascal string, its length in byte 0 and the characters from byte
// 1, so the length must come from that byte and not from a terminator.
std::string NameOf(const ProjectMethodEntry& e) { return std::string(reinterpret_cast<const char*>(e.name + 1), e.name[0]); }

std::string ListText(int16_t item) {
  unsigned char text[256];
  GetIndexedString(text, kPlacesList, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

bool DebuggerAvailable() { return !DebuggerAbsent() && Installed<MethodDebuggerServices>().mayTrace(); }

// The dialog where the user left it, when that place can still be reached; else the next place of
// the cascade. Never moved yet, it opens where its form puts it.
void PlaceDialog(DialogContext* c) {
  TbWindowPtr window = DialogWindow(c);
  if (!window) return;
  TbRect saved{};
  ReadUserRect(kPlaceType, &saved);
  // The rectangle starts as zeros, so a user with no stored place ends here and the window stays
  // where the form put it.
  if (saved.right <= saved.left || saved.bottom <= saved.top) return;
  const TbRect& own = window->port.portRect;
  // Only the window's own size goes in and only left and top are used afterwards, so a stored
  // rectangle of another size never resizes the dialog.
  const TbRect place = GetWindowPlacement(saved, int16_t(own.right - own.left), int16_t(own.bottom - own.top));
  TbMoveWindow(window, place.left, place.top, false);
}

// Written only when it moved: the place is part of the structure.
void KeepDialogPlace(DialogContext* c) {
  TbWindowPtr window = DialogWindow(c);
  if (!window) return;
  TbPoint topLeft{window->port.portRect.top, window->port.portRect.left};
  // The port's rectangle is in the window's local coordinates, while the stored place is compared
  // in global ones; without the conversion the comparison would not notice a move.
  TbPortLocalToGlobal(&window->port, &topLeft);
  TbRect saved{};
  ReadUserRect(kPlaceType, &saved);
  // Only the corner is compared. A stored rectangle without height counts as none, so the first
  // place is written even when the corner happens to be 0, 0.
  if (saved.top == topLeft.v && saved.left == topLeft.h && saved.bottom > saved.top) return;
  WriteUserRect(kPlaceType, window);
}

// Here, on the server, then each client registered with it; the clients' names.
std::vector<std::string> FillPlaces(DialogContext* c) {
  NewDialogTextArray(c, kPlacesObject);
  // The order is a contract with ChosenPlace, which reads entry 1 as here, 2 as the server and 3
  // onward as clients.
  std::vector<std::string> places = {ListText(kPlaceHere), ListText(kPlaceServer)};
  const std::vector<std::string> clients = RegisteredClientNames();
  for (const std::string& client : clients) places.push_back(ListText(kPlaceClientPrefix) + client);
  for (const std::string& place : places) {
    unsigned char text[256];
    ToPString(place, text);
    SetDialogArrayElementText(c, kPlacesObject, -1, text);
  }
  SetDialogArraySelection(c, kPlacesObject, 1);
  EnableDialogObject(c, kDebugObject, DebuggerAvailable());
  // The caller keeps this list for as long as the dialog runs, so that a chosen number still means
  // the name shown even if other clients register meanwhile.
  return clients;
}

// A new process and the debugger only here.
void FollowPlace(DialogContext* c) {
  // No selection, a value below 1, counts as here, as it does in ChosenPlace.
  const bool here = GetDialogArraySelection(c, kPlacesObject) <= 1;
  // The box is cleared as well as disabled, because ChosenPlace reads its value without asking
  // whether it is enabled.
  if (!here) SetDialogVariableLong(c, kNewProcessObject, 0);
  EnableDialogObject(c, kNewProcessObject, here);
  EnableDialogObject(c, kDebugObject, here && DebuggerAvailable());
}

MethodPlace ChosenPlace(DialogContext* c, bool debug, const std::vector<std::string>& clients) {
  MethodPlace place;
  const int32_t chosen = std::max<int32_t>(1, GetDialogArraySelection(c, kPlacesObject));
  place.debug = debug;
  place.newProcess = GetDialogVariableLong(c, kNewProcessObject) != 0;
  place.onServer = chosen == 2;
  // Clients start at entry 3 and are numbered from 1. With two clients, entry 4 gives client 2,
  // whose name is clients[1]; entries 1 and 2 give 0, no client.
  place.client = chosen >= 3 ? chosen - 2 : 0;
  if (place.client > 0 && size_t(place.client) <= clients.size()) place.clientName = clients[size_t(place.client - 1)];
  return place;
}

// The method chosen when the dialog closed on its execute or debug button, 0 otherwise.
int16_t RunLoop(DialogContext* c, HierList* list, const std::vector<std::string>& clients, MethodPlace* place) {
  unsigned char object[32];
  bool cancelled = false;
  // When the step reports the end, or the task is asked to abort, the result is 0 and nothing is
  // run. The two buttons are handled in the body, on a step that returned false.
  while (!RunDialogStep(c, object, &cancelled) && !gCurrentTaskUser->fAbortRequested) {
    if (EqualPascalToCString(object, kPlacesObject)) FollowPlace(c);
    const bool debug = EqualPascalToCString(object, kDebugObject);
    if (!debug && !EqualPascalToCString(object, kExecuteObject)) continue;
    *place = ChosenPlace(c, debug, clients);
    // The selection is read here because the caller disposes of the list before running the
    // method. Pressing a button with nothing selected closes the dialog and runs nothing.
    HierItem selected = GetHierListSelectedItem(list);
    return selected ? int16_t(GetHierListItemReference(selected)) : 0;
  }
  return 0;
}

}  // namespace

DialogContext* OpenExecuteMethodDialog() { return OpenDialogNow(); }

bool FillMethodList(HierList* list) {
  std::vector<ProjectMethodEntry> methods;
  for (int16_t position = 1; position <= ProjectMethodCount(); ++position) {
    const ProjectMethodEntry e = ProjectMethodAt(position);
    if (!(e.attributes & kHiddenMethod)) methods.push_back(e);
  }
  // The comparison is by byte, so capitals come before small letters: "Zoom" is listed ahead of
  // "apple".
  std::sort(methods.begin(), methods.end(),
            [](const ProjectMethodEntry& a, const ProjectMethodEntry& b) { return NameOf(a) < NameOf(b); });
  HierItem last = nullptr;
  for (const ProjectMethodEntry& e : methods) {
    HierItem item = AppendHierListItem(list, e.name, 0, 0, nullptr, nullptr, false, false, 0, &list->firstItem, &last);
    // A failed append leaves the earlier items in the list; the caller still has to dispose of it.
    if (!item) return false;
    // The method's number is kept, not its position, since sorting and leaving out hidden methods
    // make the row differ from the table position.
    SetHierListItemReference(item, e.number);
  }
  return true;
}

void ExecuteMethod(int16_t methodNumber, const MethodPlace& place) {
  if (methodNumber == 0) return;
  // An error the last method left here (kept by its dialog) would stop this one at its first line.
  PendingRuntimeError() = 0;
  const int16_t position = FindMethodPosition(methodNumber);
  // A number no longer in the table ends quietly, without an alert.
  if (position <= 0) return;
  const ProjectMethodEntry entry = ProjectMethodAt(position);
  // Group 0 means no restriction. The check stands ahead of every way of running, so the server,
  // client and new process routes pass through it too.
  if (entry.accessGroup != 0 && !VSecurityManager::IsUserInGroup(entry.accessGroup, nullptr)) {
    unsigned char message[256];
    RuntimeErrorMessage(kErrorRefusedAccess, 0, nullptr, 0, message);
    ShowAlertWithoutForm(message);
    return;
  }
  // The server is tested first, then a client; on both routes the debug and newProcess settings
  // are ignored.
  if (place.onServer) {
    StartMethodOnServer(entry.name);
    return;
  }
  if (place.client > 0) {
    unsigned char client[256];
    ToPString(place.clientName, client);
    QueueMethodForClient(client, entry.name);
    return;
  }
  AppShellState& shell = CurrentAppShellState();
  if (place.newProcess) {
    // The start routine takes no arguments, so RunMethodProcessMain picks the method and the debug
    // flag up from the shell state. Both must be set before the process is made.
    shell.pendingMethodProcess = entry.number;
    shell.pendingMethodInDebugger = place.debug;
    unsigned char process[32];
    // The counter is raised before use: from 0, the first process is named "P_1".
    ToPString("P_" + std::to_string(++shell.methodProcesses), process);
    NewLanguageProcess(RunMethodProcessMain, kMethodProcessSlice,
                       int32_t(GetProcessStackSize(kMethodProcessStackKind)), process, 0, 0);
    return;
  }
  // Asked for in the debugger, or the debugger's "trace the next method": stopped at its first line.
  if (TakeTraceNextMethod() || place.debug) RequestStop(kStopDesignTrace, 0);
  RunProjectMethod(entry.number, 0, nullptr);
}

bool RunMethodMessage(uint32_t message, uint16_t position) {
  const bool plain = message == TbFourCC("EXND"), traced = message == TbFourCC("EXEM");
  const bool newProcess = message == TbFourCC("EXEN"), newTraced = message == TbFourCC("EXDN");
  if (!plain && !traced && !newProcess && !newTraced) return false;
  // Only 'EXEM' gives position 0 this meaning.
  if (traced && position == 0) {
    RunExecuteMethodDialog();
    return true;
  }
  MethodPlace place;
  place.debug = traced || newTraced;
  place.newProcess = newProcess || newTraced;
  // The position is turned into a number so that the run goes through ExecuteMethod and its access
  // check.
  ExecuteMethod(ProjectMethodNumberAt(int16_t(position)), place);
  return true;
}

void PostRunToDesignProcess(uint32_t message, int16_t position) {
  // Position 0 is dropped here, so this route cannot bring up the dialog that 'EXEM' with 0 opens.
  if (position <= 0) return;
  if (const int16_t design = DesignProcessNumber()) {
    PostProcessMessage(design, message, uint16_t(position));
    return;
  }
  MethodPlace place;
  place.debug = message == TbFourCC("EXEM") || message == TbFourCC("EXDN");
  // With no design process, even 'EXND' and 'EXEM', which ask for the receiving process, get a new
  // one; only the debugger half of the message is kept.
  place.newProcess = true;
  ExecuteMethod(ProjectMethodNumberAt(position), place);
}

void RunMethodProcessMain() {
  AppShellState& shell = CurrentAppShellState();
  const int16_t method = shell.pendingMethodProcess;
  const bool debug = shell.pendingMethodInDebugger;
  // Copied and cleared before the method starts, so that a run this method itself makes pending is
  // not wiped out afterwards.
  shell.pendingMethodProcess = 0;
  shell.pendingMethodInDebugger = false;
  LanguageProcessStarted();
  LanguageTaskScope scope;
  // The method's errors are shown to the user who asked for it.
  CurrentLanguageTask()->interfaceFlag = 1;
  // The stop has to be requested before the run begins, or the method would already be past its
  // first line.
  if (debug) RequestStop(kStopDesignTrace, 0);
  if (method != 0) RunProjectMethod(method, 0, nullptr);
}

void RunExecuteMethodDialog() {
  FinishPendingPrintJob();
  HierList list{};
  InitHierList(&list, false, kListTextLimit);
  int16_t chosen = 0;
  MethodPlace place;
  if (FillMethodList(&list)) {
    TbPort* savedPort = nullptr;
    DialogContext* c = OpenPreferencesPageForm(kForm, &savedPort);
    if (c) {
      if (!c->closed) {
        RetainDialog(c);
        // The dialog's variable refers to a list that lives on this function's stack, so the list
        // must outlast the form.
        SetDialogVariableLong(c, kListObject, int32_t(HierListReference(&list)));
        const std::vector<std::string> clients = FillPlaces(c);
        PlaceDialog(c);
        ReleaseDialog(c);
        OpenDialogNow() = c;
        chosen = RunLoop(c, &list, clients, &place);
        OpenDialogNow() = nullptr;
        // The window is still needed to read its place, so this comes before the form is closed.
        KeepDialogPlace(c);
      }
      ClosePreferencesPageForm(c, savedPort);
    }
  }
  // Reached on every path, including a failed fill or a form that did not open; chosen is then
  // still 0 and the call below does nothing.
  DisposeHierList(&list);
  ExecuteMethod(chosen, place);
}
