// VWindow: the root of a frame tree, bound to one porting-layer window and its native window. It
// owns the window's painter and lends it to one drawer at a time, owns (or shares) the window's
// focus manager, answers the messages that concern the whole window, keeps the frame under the
// mouse, routes clicks, keys and the wheel to its frames, and zooms and drags the window. Its
// place (x, y) is the screen position of its client area, its size the client size, and its window
// position (0, 0); its focused flag says that it is the active window. Every VWindow is in a
// process-wide list, the newest wrapper of a native window only.
#pragma once

#include <cstdint>

#include "toolbox/views/VView.h"

class VFocusMgr;
class VTask_Root;

// Window kinds.
enum : int16_t {
  kWindowPlainBox = 1,
  kWindowMovableModal = 2,
  kWindowAltBox = 3,
  kWindowShadowBox = 4,
  kWindowDocument = 5,
  kWindowFloating = 6,
};

class VWindow : public VView {
 public:
  // Wraps a window that exists.
  VWindow(VFrame* hostFrame, TbWindowPtr window);
  // Creates the porting-layer window, hidden at (-500, -500) with a size of 100 by 100.
  VWindow(VTask_Root* ownerTask, int16_t kind, bool sizable, bool zoomBox, bool closeBox);
  VWindow(VFrame* hostFrame, int16_t kind, bool sizable, bool zoomBox, bool closeBox);
  ~VWindow() override;

  static VWindow* FromNativeWindow(HWND window);
  static VWindow* FromMacWindow(TbWindowPtr window);
  // The registered windows whose owner task is the task, newest last.
  static int32_t CollectTaskWindows(const VTask_Root* task, VWindow** windows, int32_t capacity);

  void SetPosition(int32_t x, int32_t y, int16_t mode) override;
  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  void UpdateGlobalPosition(bool parentScrolled) override;
  void Draw(VPainter&) override {}
  void InvalidateRect(int32_t, int32_t, int32_t, int32_t, int16_t) override {}
  void SetText(const VString& text) override;
  void SetVisible(bool visible) override;
  bool IsInActiveWindow() const override { return IsFocused(); }
  int16_t HandleKey(VKeySwitch& key) override;
  void LoseFocus(VFrame* newFocus) override;
  void TakeFocus() override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  VFrame* HitTest(const VPoint& point) override;
  VFrame* GetWindowFrame() const override { return const_cast<VWindow*>(this); }
  void SetEnabled(bool enabled) override;
  VFocusMgr* GetFocusMgr() override { return fFocusMgr; }
  void PrepareToClose() override;
  void IdleAll(bool mouseDown) override;
  bool HandleClick(VClic& clic) override;
  void RouteWheel(VClic& clic) override;
  VCommand* GetCommand(int32_t number) override;
  VPainter* GetPainter() override;
  TbWindowPtr GetMacWindow() const override { return fMacWindow; }
  HWND GetNativeWindow() const override { return fNativeWindow; }
  void ReleasePainter() override;
  bool IsWindow() const override { return true; }
  // Answers the menu-bar flag for the window table's menu-bar test when this is the window's object.
  bool QueryLong(int32_t key, int32_t* result) const override;

  // After those of VView.
  virtual void Zoom();
  virtual bool ReservedQuery() { return true; }
  virtual void HandleMouseMoved(VClic& clic);
  virtual void SetFocusMgr(VFocusMgr* manager);

  void SetOwnerTask(VTask_Root* task);
  VTask_Root* GetOwnerTask() const { return fOwnerTask; }
  VFrame* GetHostFrame() const { return fHostFrame; }
  VFrame* GetMouseFrame() const { return fMouseFrame; }
  int16_t GetKind() const { return fKind; }
  bool IsZoomed() const { return fZoomed != 0; }
  bool WrapsExisting() const { return fWrapsExisting != 0; }
  void SetFocusGuard(bool guard) { fFocusGuard = guard ? 1 : 0; }
  void GetBorders(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const;
  void GetMoveLimits(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const;
  void GetSizeLimits(int32_t* minWidth, int32_t* minHeight, int32_t* maxWidth, int32_t* maxHeight) const;
  bool HasCloseBox() const { return fHasCloseBox != 0; }
  bool HasGrowBox() const { return fResizable != 0; }
  bool HasZoomBox() const { return fHasZoomBox != 0; }
  // Set for a window that shows its process's menu bar; a derived window that leaves the bar to the
  // window behind clears it.
  void SetMenuBarFlag(bool on) { fMenuBar = on ? 1 : 0; }
  bool HasMenuBarFlag() const { return fMenuBar != 0; }
  // Leaves the region as it is: a window gives drag feedback no area of its own.
  void GetWindowVisibleRegion(TbWindowPtr window, VRegion& region) const;
  // Moves the window by the amount the mouse moved since the press (activating it first unless
  // Ctrl is down); the size box grows it by that amount.
  void DragWindow(const VClic& clic);
  void GrowWindow(const VClic& clic);

 private:
  void InitFields();
  void CreateMacWindow(int16_t kind, bool sizable, bool zoomBox, bool closeBox);
  void ReadKindOfExisting();
  void Register();
  void Unregister();
  void DrawSizeBox(VPainter* given);
  void LeaveFocusMgr();
  intptr_t HandleWindowMessage(VFrame* sender, int32_t code, intptr_t parameter, bool* handled);

  VWindow* fNewerWrapper = nullptr;
  VWindow* fOlderWrapper = nullptr;
  VTask_Root* fOwnerTask = nullptr;
  VFrame* fHostFrame = nullptr;
  VPainter* fPainter = nullptr;
  int16_t fPainterLends = 0;
  uint8_t fHasCloseBox = 0;
  uint8_t fResizable = 0;
  uint8_t fHasZoomBox = 0;
  uint8_t fHasTitleBar = 0;
  uint8_t fZoomed = 0;
  uint8_t fFocusGuard = 1;
  uint8_t fWrapsExisting = 0;
  TbWindowPtr fMacWindow = nullptr;
  HWND fNativeWindow = nullptr;
  int16_t fKind = 0;
  TbRect fUserState{};
  int16_t fBorders[4] = {};  // left, right, top, bottom
  VFrame* fMouseFrame = nullptr;
  int32_t fMouseX = 0;
  int32_t fMouseY = 0;
  VFocusMgr* fFocusMgr = nullptr;
  uint8_t fMenuBar = 1;
};
