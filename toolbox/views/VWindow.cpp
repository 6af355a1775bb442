// VWindow: making and wrapping the porting-layer window, the process-wide list, the window's place
// and size, its visibility, activation and title, and the lent painter. Messages, clicks, keys,
// the mouse, zooming and dragging are in VWindowEvents.cpp.
#include "toolbox/views/VWindow.h"

#include <algorithm>


#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/VScreenPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/VTask_Root.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VFocusMgr.h"
#include "toolbox/views/ViewsState.h"

namespace {

// The flags say what a kind permits. CreateMacWindow combines closeBox, sizable and zoomBox with
// the caller's arguments, so a plain box asked for with a close box still gets none.
struct KindDefinition {
  int16_t kind;
  int16_t procID;
  bool closeBox;  // the argument decides
  bool sizable;
  bool zoomBox;
  bool titleBar;
};

// The document row's procID is not used to create a window: CreateMacWindow takes the number from
// DocumentProc, since it depends on the boxes.
constexpr KindDefinition kKinds[] = {
    {kWindowPlainBox, 1, false, false, false, false},   {kWindowMovableModal, 5, true, false, false, true},
    {kWindowAltBox, 2, false, false, false, false},     {kWindowShadowBox, 3, false, false, false, false},
    {kWindowDocument, 0, true, true, true, true},       {kWindowFloating, 720, true, true, true, true},
};
// Stands for every kind without a row. CreateMacWindow recognizes it by its address, as its procID
// 2 is also that of kWindowAltBox.
constexpr KindDefinition kOtherKind{0, 2, false, false, false, false};

// The document window's definition by its boxes.
int16_t DocumentProc(bool sizable, bool zoomBox) {
  // Sizable gives 0, sizable with zoom box 8, zoom box alone 12, neither 4. ReadKindOfExisting
  // decodes the same four numbers, so the two must change together.
  if (sizable) return zoomBox ? 8 : 0;
  return zoomBox ? 12 : 4;
}

// Returns a reference to the static row, not a copy, because the caller compares the address with
// that of kOtherKind.
const KindDefinition& DefinitionOf(int16_t kind) {
  for (const KindDefinition& d : kKinds)
    if (d.kind == kind) return d;
  return kOtherKind;
}

enum : int32_t {
  kCreationModeNone = 0,
  kCreationModeFloating = 2,
  kCreationModeOther = 8,
};

constexpr int16_t kHiddenPlace = -500;
constexpr int16_t kStartSize = 100;

// The list is made at first use. The local is a reference to the pointer in the views state, so
// the assignment stores the new list there.
VChainListOf<VWindow*>& Windows() {
  VChainListOf<VWindow*>*& windows = CurrentViewsState().windows;
  if (!windows) windows = new VChainListOf<VWindow*>;
  return *windows;
}

// Makes a port current for the time of a call.
class PortSwitch {
 public:
  explicit PortSwitch(TbPort* port) : fSaved(TbGetPort()) { TbSetPort(port); }
  ~PortSwitch() { TbSetPort(fSaved); }
  PortSwitch(const PortSwitch&) = delete;
  PortSwitch& operator=(const PortSwitch&) = delete;

 private:
  TbPort* fSaved;
};

}  // namespace

// Comes first in every constructor: the focus manager must exist before the window can gain or
// lose focus, and LeaveFocusMgr uses it without a null test.
void VWindow::InitFields() {
  fFocusMgr = new VFocusMgr(this);
  StoreFocused(false);
  StoreVisible(false);
}

VWindow::VWindow(VFrame* hostFrame, TbWindowPtr window) : fHostFrame(hostFrame), fWrapsExisting(1) {
  InitFields();
  // Must be set before UpdateGlobalPosition, which does nothing without a window, and before
  // ReadKindOfExisting, which reads through it.
  fMacWindow = window;
  fNativeWindow = TbGetWindowHWND(window);
  UpdateGlobalPosition(false);
  ReadKindOfExisting();
  unsigned char title[256] = {};
  TbGetWTitle(window, title);
  VStr<255> text;
  text.FromMacPString(title);
  // The frame's own SetText only stores the text; VWindow::SetText would write the title just read
  // back to the window.
  VFrame::SetText(text);
  // Shown or not, the window is its owner's to show: as a frame it is visible, so that what it
  // holds paints when its window is updated.
  VFrame::SetVisible(true);
  Register();
}

VWindow::VWindow(VTask_Root* ownerTask, int16_t kind, bool sizable, bool zoomBox, bool closeBox) {
  InitFields();
  CreateMacWindow(kind, sizable, zoomBox, closeBox);
  SetOwnerTask(ownerTask);
  Register();
}

VWindow::VWindow(VFrame* hostFrame, int16_t kind, bool sizable, bool zoomBox, bool closeBox) : fHostFrame(hostFrame) {
  InitFields();
  CreateMacWindow(kind, sizable, zoomBox, closeBox);
  Register();
}

VWindow::~VWindow() {
  // Runs while the focus manager still exists, because a focused window deactivates it on the way
  // out.
  PrepareToClose();
  delete fPainter;
  fPainter = nullptr;
  LeaveFocusMgr();
  fFocusMgr = nullptr;
  Unregister();
  // A wrapper did not create its porting-layer window, so it leaves that window in place.
  if (fWrapsExisting) return;
  if (fMacWindow) TbDisposeWindow(fMacWindow);
  fMacWindow = nullptr;
  if (fOwnerTask) fOwnerTask->RemoveOwnedObject(this);
}

void VWindow::CreateMacWindow(int16_t kind, bool sizable, bool zoomBox, bool closeBox) {
  const KindDefinition& d = DefinitionOf(kind);
  fKind = kind;
  fWrapsExisting = 0;
  fHasCloseBox = d.closeBox && closeBox;
  fResizable = d.sizable && sizable;
  fHasZoomBox = d.zoomBox && zoomBox;
  fHasTitleBar = d.titleBar;
  const int16_t procID = kind == kWindowDocument ? DocumentProc(sizable, zoomBox) : d.procID;
  const bool listed = &d != &kOtherKind;
  if (kind == kWindowFloating) VEngine::SetWindowCreationMode(kCreationModeFloating);
  if (!listed) VEngine::SetWindowCreationMode(kCreationModeOther);
  const TbRect bounds{kHiddenPlace, kHiddenPlace, int16_t(kHiddenPlace + kStartSize),
                      int16_t(kHiddenPlace + kStartSize)};
  static const unsigned char kNoTitle[1] = {0};
  fMacWindow = TbNewCWindow(nullptr, &bounds, kNoTitle, true, procID, kTbInFrontOfAll, fHasCloseBox, 0);
  if (!fMacWindow) return;
  fNativeWindow = TbGetWindowHWND(fMacWindow);
  VEngine::SetWindowEnabled(&fMacWindow->port, IsEnabled());
  VEngine::SetWindowCreationMode(kCreationModeNone);
  UpdateGlobalPosition(false);
  TbHideWindow(fMacWindow);
  // UpdateGlobalPosition has just stored the window as visible, since it was created shown, off
  // the screen. If the flag stayed set, a later SetVisible(true) would return at once and the
  // window would never appear.
  StoreVisible(false);
  TbSetPort(&fMacWindow->port);
  TbClipRect(&fMacWindow->port.portRect);
}

// The reverse of DocumentProc and the kind table: 12, for instance, reads as a document with a
// zoom box that is not resizable. A number without a case gives kind 0 with a title bar.
void VWindow::ReadKindOfExisting() {
  const int16_t procID = TbGetWindowProcID(fMacWindow);
  switch (procID) {
    case 0: case 4: case 8: case 12: fKind = kWindowDocument; fHasTitleBar = 1; break;
    case 1: fKind = kWindowPlainBox; break;
    case 2: fKind = kWindowAltBox; break;
    case 3: fKind = kWindowShadowBox; break;
    case 5: fKind = kWindowMovableModal; fHasTitleBar = 1; break;
    default: fKind = 0; fHasTitleBar = 1; break;
  }
  fHasCloseBox = fMacWindow->goAwayFlag;
  fHasZoomBox = procID == 8 || procID == 12;
  fResizable = procID == 0 || procID == 8;
}

void VWindow::Register() {
  VChainListOf<VWindow*>& windows = Windows();
  // Wrappers of one native window form a chain with only the newest listed. If B wraps the window
  // that A already wraps, A leaves the list, B's older link points to A and A's newer link to B.
  if (VWindow* older = FromNativeWindow(fNativeWindow)) {
    windows.DeleteItem(older, true);
    fOlderWrapper = older;
    older->fNewerWrapper = this;
  }
  windows.Add(this);
}

// Takes this wrapper out of its chain, wherever it stands. With A, B and C made in that order,
// removing B links C to A and leaves C listed; removing C lists B again.
void VWindow::Unregister() {
  VChainListOf<VWindow*>& windows = Windows();
  if (fNewerWrapper) fNewerWrapper->fOlderWrapper = fOlderWrapper;
  if (fOlderWrapper) fOlderWrapper->fNewerWrapper = fNewerWrapper;
  // Only the newest wrapper was listed, so an older one takes its place only when nothing newer
  // exists.
  if (!fNewerWrapper && fOlderWrapper) windows.Add(fOlderWrapper);
  windows.DeleteItem(this, true);
  fNewerWrapper = fOlderWrapper = nullptr;
}

VWindow* VWindow::FromNativeWindow(HWND window) {
  // A window whose creation failed is registered with a null handle. Without this test a null
  // would match it, and Register would chain two unrelated windows.
  if (!window) return nullptr;
  for (auto* node = Windows().GetFirstNode(); node; node = node->next)
    if (node->item->GetNativeWindow() == window) return node->item;
  return nullptr;
}

VWindow* VWindow::FromMacWindow(TbWindowPtr window) {
  return window ? FromNativeWindow(TbGetWindowHWND(window)) : nullptr;
}

int32_t VWindow::CollectTaskWindows(const VTask_Root* task, VWindow** windows, int32_t capacity) {
  int32_t count = 0;
  // Stops without notice once the array is full, so a result equal to the capacity may be
  // incomplete. A null task collects the listed windows that have no owner task.
  for (auto* node = Windows().GetFirstNode(); node && count < capacity; node = node->next)
    if (node->item->fOwnerTask == task) windows[count++] = node->item;
  return count;
}

void VWindow::SetOwnerTask(VTask_Root* task) {
  if (task == fOwnerTask) return;
  if (fOwnerTask) fOwnerTask->RemoveOwnedObject(this);
  fOwnerTask = task;
  if (fOwnerTask) fOwnerTask->AddOwnedObject(this);
}

// Reads the state back from the porting layer and never moves the window. Each border is the
// distance from the structure edge to the content edge: content left 100 and structure left 96
// give a left border of 4.
void VWindow::UpdateGlobalPosition(bool) {
  if (!fMacWindow) return;
  TbRect content{};
  TbRect structure{};
  TbGetWindowContentRect(fMacWindow, &content);
  TbGetWindowStructureRect(fMacWindow, &structure);
  StoreBounds(content.left, content.top, content.right - content.left, content.bottom - content.top);
  fBorders[0] = int16_t(content.left - structure.left);
  fBorders[1] = int16_t(structure.right - content.right);
  fBorders[2] = int16_t(content.top - structure.top);
  fBorders[3] = int16_t(structure.bottom - content.bottom);
  StoreVisible(TbIsWindowVisible(fMacWindow));
  StoreWindowPosition(0, 0);
}

void VWindow::SetPosition(int32_t x, int32_t y, int16_t mode) {
  // A wrapped window is not moved from here; the request is dropped and the frame takes the
  // window's actual place instead.
  if (fWrapsExisting) {
    UpdateGlobalPosition(false);
    return;
  }
  if (fMacWindow) TbMoveWindow(fMacWindow, int16_t(x), int16_t(y), false);
  VFrame::SetPosition(x, y, mode);
}

void VWindow::SetSize(int32_t width, int32_t height, int16_t mode) {
  if (fWrapsExisting) {
    UpdateGlobalPosition(false);
    return;
  }
  if (fMacWindow) TbSizeWindow(fMacWindow, int16_t(width), int16_t(height), false);
  VFrame::SetSize(width, height, mode);
  // A single child always fills the client area. With no child or several, nothing is laid out
  // here. GetChild counts from 1.
  if (CountChildren() != 1) return;
  VFrame* only = GetChild(1);
  only->SetPosition(0, 0, kRedrawLater);
  only->SetSize(width, height, kRedrawLater);
}

void VWindow::SetText(const VString& text) {
  VFrame::SetText(text);
  if (!fMacWindow) return;
  // A Pascal string: one length byte and up to 255 characters.
  unsigned char title[256] = {};
  text.ToPString(title, 255, kCharSetMac);
  TbSetWTitle(fMacWindow, title);
}

void VWindow::SetVisible(bool visible) {
  if (visible == GetVisibleFlag()) return;
  VFrame::SetVisible(visible);
  if (!fMacWindow) return;
  if (!visible) {
    // Focus goes before the window is hidden, so its frames are deactivated while it still shows.
    // Showing the window activates it in turn.
    if (IsFocused()) LoseFocus(nullptr);
    TbHideWindow(fMacWindow);
    return;
  }
  TbShowWindow(fMacWindow);
  TakeFocus();
}

void VWindow::TakeFocus() {
  if (IsFocused()) return;
  // The flag is set before the frames are activated, so IsInActiveWindow already answers true to
  // them. LoseFocus undoes the steps in reverse and clears the flag last.
  StoreFocused(true);
  fFocusMgr->Activate();
  ActivateAll(true);
}

void VWindow::LoseFocus(VFrame*) {
  if (!IsFocused()) return;
  ActivateAll(false);
  fFocusMgr->Deactivate();
  StoreFocused(false);
}

bool VWindow::QueryLong(int32_t key, int32_t* result) const {
  if (key != kWindowMenuBarFlagQuery) return VView::QueryLong(key, result);
  *result = fMenuBar;
  return true;
}

void VWindow::SetEnabled(bool enabled) {
  if (enabled == IsEnabled()) return;
  StoreEnabled(enabled);
  if (fMacWindow) VEngine::SetWindowEnabled(&fMacWindow->port, enabled);
}

void VWindow::PrepareToClose() {
  // The destructor calls this method again; the focus test keeps a second call from deactivating
  // twice.
  if (IsFocused()) LoseFocus(nullptr);
  VView::PrepareToClose();
}

VPainter* VWindow::GetPainter() {
  // One lend at a time: a second call before ReleasePainter gets null, as does a window without a
  // porting-layer window, so callers must test the result.
  if (fPainterLends > 0 || !fMacWindow) return nullptr;
  if (fPainter) {
    fPainter->SetDefaults();
  } else {
    // TbGetPortHDC takes no port and answers for the current one, so this window's port is made
    // current for the call and the former one restored after it.
    PortSwitch port(&fMacWindow->port);
    fPainter = new VScreenPainter(TbGetPortHDC());
    if (!fPainter) return nullptr;
  }
  fPainter->SetLook(VEngine::GetFormLookKind());
  fPainter->SetLook(GetLookKind());
  fPainterLends = 1;
  return fPainter;
}

// The layer keeps each port's device context for the port's life: nothing is released with it.
void VWindow::ReleasePainter() {
  if (fPainterLends == 0) return;
  fPainter->RestoreDeviceContext();
  --fPainterLends;
  // A wrapper makes a new painter for each lend; a window created here keeps its painter, and the
  // next GetPainter resets it to defaults.
  if (fWrapsExisting) {
    delete fPainter;
    fPainter = nullptr;
  } else {
    fPainter->ReleaseObjects();
  }
}

void VWindow::SetFocusMgr(VFocusMgr* manager) {
  // Setting the present manager again must do nothing: LeaveFocusMgr would delete it if this
  // window were its only user.
  if (!manager || manager == fFocusMgr) return;
  // The new manager takes over from the old one first, because LeaveFocusMgr may delete the old
  // one.
  manager->HandleMessage(this, kMsgTakeOverFocusMgr, reinterpret_cast<intptr_t>(fFocusMgr));
  LeaveFocusMgr();
  fFocusMgr = manager;
  fFocusMgr->HandleMessage(this, kMsgFocusMgrUsers, 1);
}

// The last window that uses a manager deletes it; the others tell it one user less.
void VWindow::LeaveFocusMgr() {
  // Starts at 1, so a manager that leaves the count untouched is treated as having this window
  // alone and is deleted.
  int32_t users = 1;
  fFocusMgr->HandleMessage(this, kMsgCountFocusMgrUsers, reinterpret_cast<intptr_t>(&users));
  if (users <= 1)
    delete fFocusMgr;
  else
    fFocusMgr->HandleMessage(this, kMsgFocusMgrUsers, 0);
}

// The array holds left, right, top, bottom, while the parameters run left, top, right, bottom,
// hence the crossed indexes 1 and 2.
void VWindow::GetBorders(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const {
  *left = fBorders[0];
  *right = fBorders[1];
  *top = fBorders[2];
  *bottom = fBorders[3];
}

// 32767 is the largest value that survives the int16_t casts in SetSize.
void VWindow::GetSizeLimits(int32_t* minWidth, int32_t* minHeight, int32_t* maxWidth, int32_t* maxHeight) const {
  *minWidth = *minHeight = 0;
  *maxWidth = *maxHeight = 32767;
}

void VWindow::GetWindowVisibleRegion(TbWindowPtr, VRegion&) const {}

void VSystem::GetUsableScreenArea(const VWindow* window, VRect& area) {
  TbRect screen{};
  GetScreenBounds(&screen);
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  // Without a window the borders stay 0. With side borders of 4 on a screen 1024 wide, the area
  // starts at 9 and is 1006 wide, leaving room for the border and the inset on both sides.
  if (window) window->GetBorders(&left, &top, &right, &bottom);
  constexpr int32_t kInset = 5;
  area.SetPosition(left + kInset, top + GetMenuBarHeight() + kInset);
  area.SetSize(std::max(0, screen.right - screen.left - left - right - 2 * kInset),
               std::max(0, screen.bottom - screen.top - top - bottom - 2 * kInset));
}
