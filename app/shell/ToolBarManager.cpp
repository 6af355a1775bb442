// ToolBarManager: the strip is a plain-box window at the top of the frame's client area (below the
// classic menu bar), as wide as the screen; the height it takes is what the shell's helper hook
// answers, so that the document windows placed later stay below it.
#include "app/shell/ToolBarManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/AppShellState.h"
#include "app/shell/MainFrame.h"
#include "design/methods/MethodEditor.h"
#include "design/structure/DesignEnvironment.h"
#include "design/structure/ExplorerWindow.h"
#include "platform/host/HostIniFile.h"
#include "language/core/StoredResources.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/dialogs/FrameworkTracking.h"
#include "toolbox/system/InputWrappers.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/WindowKinds.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/system/WindowTable.h"

namespace {

constexpr int16_t kPlainBoxWindow = 2;
constexpr int16_t kFirstProcess = 1;
constexpr int16_t kIconMode = 2;
constexpr uint32_t kRefreshTicks = 30;

bool StopPending() { return (gCurrentTaskUser && gCurrentTaskUser->fAbortRequested) || ApplicationQuitRequested(); }

constexpr char kLayoutSection[] = "Q9_Station";
constexpr char kLayoutKey[] = "ToolBar";

// The floating window's content rectangle as the user's profile keeps it; docked: the key removed.
void SaveToolbarLayout(TbWindowPtr floating) {
  if (!floating) {
    WriteProfileStringA(kLayoutSection, kLayoutKey, nullptr);
    return;
  }
  TbRect r{};
  TbGetWindowContentRect(floating, &r);
  const std::string text = std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
                           std::to_string(r.bottom);
  WriteProfileStringA(kLayoutSection, kLayoutKey, text.c_str());
}

// The place the strip floated at, read bounded as the frame's own place is; false for none.
bool SavedFloatingPlace(int16_t* left, int16_t* top) {
  char saved[128] = {0};
  GetProfileStringA(kLayoutSection, kLayoutKey, "", saved, sizeof saved);
  DisplayRect r{};
  if (!ParseFramePlacement(saved, &r) || r.right <= r.left || r.bottom <= r.top) return false;
  *left = int16_t(r.left);
  *top = int16_t(r.top);
  return true;
}

}  // namespace

ToolBarQ9::ToolBarQ9() { ReadSettings(); }

bool ToolBarQ9::InOwnProcess() const {
  const int16_t running = CurrentProcessNumber();
  return running == 0 || running == fProcess;
}

ToolBarQ9::~ToolBarQ9() {
  CloseDesignToolbar();
  fIcons.Detach();
  if (fWindow && gShellWindows.toolbarWindow == fWindow) gShellWindows.toolbarWindow = nullptr;
  if (fWindow) TbDisposeWindow(fWindow);
  fWindow = nullptr;
}

void ToolBarQ9::ReadSettings() {
  fShowInDesign = ReadResourceLong(kShowToolbarInDesign, kToolbarSettingNumber, 1) != 0;
  fShowInApplication = ReadResourceLong(kShowToolbarInApplication, kToolbarSettingNumber, 0) != 0;
  fSettingsChanged = false;
}

void ToolBarQ9::SetShowInDesign(bool on, bool save) {
  fShowInDesign = on;
  if (!save) return;
  WriteResourceLong(kShowToolbarInDesign, kToolbarSettingNumber, on ? 1 : 0);
  fSettingsChanged = true;
}

void ToolBarQ9::SetShowInApplication(bool on, bool save) {
  fShowInApplication = on;
  if (!save) return;
  WriteResourceLong(kShowToolbarInApplication, kToolbarSettingNumber, on ? 1 : 0);
  fSettingsChanged = true;
}

bool ToolBarQ9::IsModeShown(int16_t mode) const {
  if (StopPending()) return false;
  if (mode == 0 || mode == 1) return fShowInDesign;
  return mode == kIconMode && fShowInApplication;
}

void ToolBarQ9::ChooseMode() {
  if (!fEnabled) return;
  if (!InOwnProcess()) {
    PostProcessMessage(fProcess, kMessageChangeMenuBar, 0);
    return;
  }
  const int16_t mode = FrontWindowMode();
  if (fWindow && mode == fMode) {
    if (!IsModeShown(mode)) CloseToolBar();
    else if (mode == kIconMode) fIcons.Update(true);
    else if (fDesign) fDesign->UpdateButtons(true);
    return;
  }
  SetMode(mode);
}

// The design toolbar while the front window is a design window (the strip itself and palettes left
// out), the icon toolbar for any other. A method editor runs in a process of its own.
int16_t ToolBarQ9::FrontWindowMode() const {
  const int16_t design = DesignProcessNumber();
  TbWindowPtr front = FrontDocumentBeside(fWindow);
  if (!front || design == 0) return kIconMode;
  // The explorer is a design window whichever process runs it (the Design menu's runs in the menu's).
  const ExplorerWindow* explorer = TheExplorer();
  const bool explorerInFront = explorer && explorer->GetNativeWindow() == front;
  return explorerInFront || GetWindowOwner(front) == design || IsMethodEditorWindow(front) ? kDesignMode : kIconMode;
}

bool ToolBarQ9::ShowDesignToolbar() {
  const DisplayRect screen = DisplayGetScreenBounds();
  const int16_t top = GetClassicMenuBarHeight();
  const TbRect place{top, 0, int16_t(top + kDesignToolbarHeight), int16_t(screen.right - screen.left)};
  fDesign = std::make_unique<DialQ9ToolBar>();
  if (!fDesign->Show(place) || !fDesign->Window()) {
    fDesign.reset();
    return false;
  }
  fWindow = fDesign->Window();
  RegisterWindowKind(fWindow, kDialogWindowKind);
  gShellWindows.toolbarWindow = fWindow;
  return true;
}

void ToolBarQ9::CloseDesignToolbar() {
  if (!fDesign) return;
  if (gShellWindows.toolbarWindow == fWindow) gShellWindows.toolbarWindow = nullptr;
  UnregisterDialog(fDesign->GetContext());
  // The dialog's end disposes of its window, which is the strip's.
  fDesign.reset();
  fWindow = nullptr;
}

bool ToolBarQ9::MakeWindow() {
  const DisplayRect screen = DisplayGetScreenBounds();
  const int16_t top = GetClassicMenuBarHeight();
  const TbRect bounds{top, 0, int16_t(top + kIconToolbarHeight), int16_t(screen.right - screen.left)};
  static const unsigned char kTitle[] = "\x07ToolBar";
  fWindow = TbNewCWindow(nullptr, &bounds, kTitle, false, kPlainBoxWindow, kTbInFrontOfAll, false, 0);
  if (fWindow) RegisterWindowKind(fWindow, kToolbarWindowTag);
  // The language's toolbar commands show and hide this window.
  gShellWindows.toolbarWindow = fWindow;
  return fWindow != nullptr;
}

void ToolBarQ9::SetHeight(int16_t mode) {
  if (!fWindow) return;
  const int16_t wanted = mode == 0 || mode == 1 ? kDesignToolbarHeight : kIconToolbarHeight;
  const TbRect r = fWindow->port.portRect;
  if (r.bottom - r.top != wanted) TbSizeWindow(fWindow, int16_t(r.right - r.left), wanted, true);
  ShiftDocumentArea(int16_t(wanted - fShifted));
  fShifted = wanted;
  // The windows placed from now on stay below the strip.
  gShellOptions.toolbarShown = 1;
  gShellOptions.toolbarMode = mode;
}

// The document windows move with the document area as the strip above them grows or shrinks, so that
// none is left under it (its title band out of reach); a window that was placed higher than the area's
// top moves no further up than that top, its title band below the menu bar.
void ToolBarQ9::ShiftDocumentArea(int16_t delta) {
  if (delta == 0) return;
  const int32_t areaTop = GetClassicMenuBarHeight() + std::max<int32_t>(0, fShifted + delta);
  std::vector<TbWindowPtr> documents;
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w))
    if (w != fWindow && w != gShellWindows.frameWindow && GetWindowKindOf(w) != kWindowKindPalette)
      documents.push_back(w);
  for (TbWindowPtr w : documents) {
    TbRect content{}, frame{};
    TbGetWindowContentRect(w, &content);
    TbGetWindowStructureRect(w, &frame);
    const int32_t title = std::max<int32_t>(0, content.top - frame.top);
    const int32_t top = std::max<int32_t>(content.top + delta, areaTop + title);
    if (top != content.top) TbMoveWindow(w, content.left, int16_t(top), false);
  }
}

void ToolBarQ9::SetMode(int16_t mode) {
  if (mode == fMode && fWindow) return;
  if (!IsModeShown(mode) || (mode != kIconMode && mode != kDesignMode)) {
    CloseToolBar();
    return;
  }
  if (mode == kDesignMode) {
    // The icon strip, docked or floating, gives way to the design toolbar's own window.
    DisposeWindow();
    fFloating = false;
    if (!ShowDesignToolbar()) {
      CloseToolBar();
      return;
    }
    SetHeight(mode);
    fMode = mode;
    fDesign->UpdateButtons(true);
    TbShowWindow(fWindow);
    TbInvalWindowRect(fWindow, &fWindow->port.portRect);
    return;
  }
  CloseDesignToolbar();
  if (!fWindow && !MakeWindow()) return;
  SetHeight(mode);
  fIcons.Attach(fWindow);
  fLastRefresh = 0;
  fMode = mode;
  TbShowWindow(fWindow);
  TbInvalWindowRect(fWindow, &fWindow->port.portRect);
  fIcons.Draw();
  // Where the user left it floating, it floats again (inside this screen, whatever the last one was).
  int16_t left = 0, top = 0;
  if (SavedFloatingPlace(&left, &top)) Float(left, top);
}

void ToolBarQ9::ShowToolBar() {
  if (fWindow) return;
  if (fMode == -1) {
    ChooseMode();
    return;
  }
  const int16_t mode = fMode;
  fMode = -1;
  SetMode(mode);
}

void ToolBarQ9::CloseToolBar() {
  if (!InOwnProcess()) {
    if (fWindow) TbHideWindow(fWindow);
    PostProcessMessage(fProcess, kMessageChangeMenuBar, 2);
    return;
  }
  if (fDesign) {
    CloseDesignToolbar();
  } else {
    if (fWindow) TbHideWindow(fWindow);
    DisposeWindow();
  }
  fFloating = false;
  ShiftDocumentArea(int16_t(-fShifted));
  fShifted = 0;
  fMode = -1;
  gShellOptions.toolbarShown = 0;
}

void ToolBarQ9::Refresh(bool force) {
  if (!InOwnProcess()) return;
  if (fSettingsChanged) {
    fSettingsChanged = false;
    ChooseMode();
    return;
  }
  if (!fWindow) return;
  const uint32_t now = TbTickCount();
  if (!force && now - fLastRefresh < kRefreshTicks) return;
  fLastRefresh = now;
  if (fMode == kIconMode) fIcons.Update(force);
  else if (fMode == kDesignMode && fDesign) fDesign->UpdateButtons(false);
}

void ToolBarQ9::Idle() {
  // The mode follows the front window: a window of another process come to the front changes it.
  if (InOwnProcess() && fEnabled) {
    TbWindowPtr front = FrontDocumentBeside(fWindow);
    const int16_t owner = front ? GetWindowOwner(front) : 0;
    if (owner != fFrontOwner) {
      fFrontOwner = owner;
      ChooseMode();
    }
  }
  DockWhenInBand();
  Refresh(false);
  if (fWindow && fMode == kIconMode) {
    TbEventRecord idle{};
    idle.what = kTbNullEvent;
    fIcons.HandleEvent(idle);
  }
}

void ToolBarQ9::HandleMessage(uint32_t message, uint16_t value) {
  if (message != kMessageChangeMenuBar) return;
  if (value == 0) ChooseMode();
  else if (value == 1) Refresh(true);
  else if (value == 2) CloseToolBar();
}

bool ToolBarQ9::HandleEvent(const TbEventRecord& event) {
  if (event.what == kEventProcessMessage) {
    if (event.message != kMessageChangeMenuBar) return false;
    HandleMessage(event.message, event.modifiers);
    return true;
  }
  if (fDesign && fMode == kDesignMode) return RouteDesignEvent(event);
  if (!fWindow || fMode != kIconMode) return false;
  DockWhenInBand();
  if (!fWindow) return false;
  if (event.what == kTbMouseDown) {
    TbWindowPtr under = nullptr;
    const int16_t part = TbFindWindow(event.where, &under);
    if (under != fWindow) return false;
    if (part == kTbInDrag && fFloating) {
      DragFloating(event.where);
      return true;
    }
    TbPoint local = event.where;
    TbPortGlobalToLocal(&fWindow->port, &local);
    if (part == kTbInContent && fIcons.ButtonAt(local) < 0) {
      if (!fFloating) DragStrip(event.where);
      return true;
    }
  }
  return fIcons.HandleEvent(event);
}

namespace {

// The mouse on the screen while the button is down; the last place once it is up.
bool NextScreenMouse(TbWindowPtr window, TbPoint* mouse) {
  TbPort* saved = TbGetPort();
  TbSetPort(&window->port);
  TbPoint local = *mouse;
  TbPortGlobalToLocal(&window->port, &local);
  const bool down = NextTrackedMouse(&local);
  if (!down) TbGetMouse(&local);
  TbPortLocalToGlobal(&window->port, &local);
  *mouse = local;
  TbSetPort(saved);
  return down;
}

TbRect ScreenRect() {
  const DisplayRect screen = DisplayGetScreenBounds();
  return TbRect{int16_t(screen.top), int16_t(screen.left), int16_t(screen.bottom), int16_t(screen.right)};
}

}  // namespace

void ToolBarQ9::DragStrip(TbPoint press) {
  TbPoint mouse = press;
  while (NextScreenMouse(fWindow, &mouse)) {
  }
  const int16_t dockBottom = int16_t(GetClassicMenuBarHeight() + kToolbarDockBand);
  if (mouse.v < dockBottom) return;
  // The strip's grab point keeps its place under the mouse, as far as the strip's left part goes.
  TbRect content{};
  TbGetWindowContentRect(fWindow, &content);
  Float(int16_t(mouse.h - std::min<int16_t>(int16_t(press.h - content.left), 40)), int16_t(mouse.v - (press.v - content.top)));
}

void ToolBarQ9::DragFloating(TbPoint press) {
  const TbRect screen = ScreenRect();
  TbDragWindow(fWindow, press, &screen);
  DockWhenInBand();
}

// Wherever the floating window was dragged from (its caption here, or the layer's own drag), a window
// left in the band under the menu bar docks.
void ToolBarQ9::DockWhenInBand() {
  if (!fFloating || !fWindow || TbButton()) return;
  TbRect structure{};
  TbGetWindowStructureRect(fWindow, &structure);
  if (structure.top < GetClassicMenuBarHeight() + kToolbarDockBand) Dock();
}

// The design toolbar's events reach its form through the dialog chain: presses in the strip, its
// updates and activations, and keys while it is the activated window (typing in its search field).
bool ToolBarQ9::RouteDesignEvent(const TbEventRecord& event) {
  bool mine = false;
  switch (event.what) {
    case kTbMouseDown: {
      TbWindowPtr under = nullptr;
      TbFindWindow(event.where, &under);
      mine = under == fWindow;
      // A press in the strip gives it the keys, for its search field, until another window is chosen.
      if (mine && GetActivatedWindow() != fWindow) ActivateWindowForProcess(fWindow);
      break;
    }
    case kTbKeyDown:
    case kTbAutoKey: mine = GetActivatedWindow() == fWindow; break;
    case kTbUpdateEvt:
    case kTbActivateEvt: mine = TbWindowFromMessage(event.message) == fWindow; break;
    default: break;
  }
  if (!mine) return false;
  TbEventRecord routed = event;
  RouteEventToDialog(&routed);
  return true;
}

void ToolBarQ9::DisposeWindow() {
  if (fDesign) return;
  fIcons.Detach();
  if (gShellWindows.toolbarWindow == fWindow) gShellWindows.toolbarWindow = nullptr;
  if (fWindow) TbDisposeWindow(fWindow);
  fWindow = nullptr;
}

void ToolBarQ9::Float(int16_t left, int16_t top) {
  if (fFloating || !fWindow) return;
  int16_t width = 60;
  for (const OldQ9ToolBar::Button& b : fIcons.Buttons())
    if (b.visible) width = std::max<int16_t>(width, int16_t(b.right + 7));
  const TbRect screen = ScreenRect();
  const int16_t caption = TbWindowTitleHeight(kFloatingToolbarProc);
  // A place the screen does not hold (a smaller screen than the one it was left on) comes inside it.
  left = std::clamp<int16_t>(left, screen.left, int16_t(std::max<int>(screen.left, screen.right - width)));
  top = std::clamp<int16_t>(top, int16_t(GetClassicMenuBarHeight() + caption),
                            int16_t(std::max<int>(GetClassicMenuBarHeight() + caption, screen.bottom - kIconToolbarHeight)));
  DisposeWindow();
  gShellOptions.toolbarShown = 0;
  ShiftDocumentArea(int16_t(-fShifted));
  fShifted = 0;
  const TbRect bounds{top, left, int16_t(top + kIconToolbarHeight), int16_t(left + width)};
  static const unsigned char kTitle[] = "\x07ToolBar";
  fWindow = TbNewCWindow(nullptr, &bounds, kTitle, true, kFloatingToolbarProc, kTbInFrontOfAll, false, 0);
  if (!fWindow) {
    fMode = -1;
    return;
  }
  RegisterWindowKind(fWindow, kToolbarWindowTag);
  gShellWindows.toolbarWindow = fWindow;
  fFloating = true;
  fIcons.Attach(fWindow);
  fIcons.Draw();
  SaveToolbarLayout(fWindow);
}

void ToolBarQ9::Dock() {
  if (!fFloating) return;
  DisposeWindow();
  fFloating = false;
  fMode = -1;
  SaveToolbarLayout(nullptr);
  SetMode(kIconMode);
}

ToolBarQ9& ToolBar() {
  std::unique_ptr<ToolBarQ9>& manager = CurrentAppShellState().toolBar;
  if (!manager) manager = std::make_unique<ToolBarQ9>();
  return *manager;
}

TbWindowPtr GetToolBarWindow() {
  const std::unique_ptr<ToolBarQ9>& manager = CurrentAppShellState().toolBar;
  return manager ? manager->GetWindow() : nullptr;
}

TbWindowPtr DesignToolbarWindow() {
  TbWindowPtr window = GetToolBarWindow();
  return window && TbIsWindowVisible(window) ? window : nullptr;
}

void SetToolbarActive() { ToolBar().SetEnabled(true); }
void SetToolbarInactive() { ToolBar().SetEnabled(false); }

void SetMenuIcons(int16_t menu, TbHandle list) { ToolBar().Icons().SetMenuIcons(menu, list); }

void RemoveMenuIcons(int16_t menu) {
  if (CurrentAppShellState().toolBar) ToolBar().Icons().RemoveMenuIcons(menu);
}
