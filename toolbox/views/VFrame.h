// VFrame: the node of the view tree: a rectangle placed in its parent, drawn through the window's
// painter, that takes clicks, keys, the wheel and the keyboard focus and sends messages up to its
// parents. A frame keeps its position in its parent (x, y) and, kept in step, in the client area
// of its window (windowX, windowY). Views (VView) hold child frames; the window (VWindow) is the
// root. Everything runs on the one user-interface thread.
#pragma once

#include <cstdint>

#include "platform/display/DisplayWindow.h"
#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/values/VObject.h"

class VClic;
class VCommand;
class VDragDropProperties;
class VDragger;
class VFocusMgr;
class VKeySwitch;
class VLookHandler;
class VPainter;
class VResourceFile;
class VPoint;
class VRect;
class VRegion;
class VShape;
class VShortcut;
class VString;

constexpr int16_t kParentLookKind = -2;  // the frame takes its parent's look kind

class VFrame : public VObject {
 public:
  // Joins the parent's children (when the parent is a view) and takes the shape's place and size,
  // or the parent's size at (0, 0) without a shape.
  explicit VFrame(VFrame* parent = nullptr, const VShape* shape = nullptr);
  ~VFrame() override;
  VFrame(const VFrame&) = delete;
  VFrame& operator=(const VFrame&) = delete;

  // In slot order.
  virtual void SetPosition(int32_t x, int32_t y, int16_t mode);
  virtual void SetSize(int32_t width, int32_t height, int16_t mode);
  virtual void UpdateGlobalPosition(bool parentScrolled);
  virtual bool ContainsLocalPoint(const VPoint& point) const;
  virtual bool ContainsPoint(const VPoint& point) const;  // the point in the parent's coordinates
  virtual TbTypeCode GetFrameKind() const { return 0; }
  virtual bool IsView() const { return false; }
  virtual void Draw(VPainter& painter);
  virtual void Invalidate(int16_t mode);
  virtual void InvalidateRect(int32_t x, int32_t y, int32_t width, int32_t height, int16_t mode);
  virtual void InvalidateShape(const VShape& shape);
  virtual void InvalidateChildFrame(VFrame* frame);
  virtual void SetTextFromCString(const char* text);
  virtual void SetText(const VString& text);
  virtual void SetTextFromPString(const unsigned char* text);
  virtual VString* GetText() const { return fText; }
  virtual void SetVisible(bool visible);
  virtual bool IsVisible() const { return fVisible && !fHidden; }
  virtual void SetTransparent(bool transparent) { fTransparent = transparent; }
  virtual bool IsInActiveWindow() const;
  virtual bool MouseDown(VClic&) { return false; }
  virtual bool RightMouseDown(VClic&) { return false; }
  virtual void HandleWheel(VClic& clic);
  virtual int16_t HandleKey(VKeySwitch& key);
  virtual void MarkChanged() {}
  virtual void LoseFocus(VFrame* newFocus);
  virtual void TakeFocus();
  virtual void FocusChanged(VFrame*, VFrame*) {}
  virtual void WatchFocus(bool watch);
  virtual bool CanLoseFocus() { return true; }
  virtual bool IsActive() const { return fVisible && fEnabled && !fHidden; }
  virtual bool RequestFocus();
  virtual intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter);
  virtual void Idle(bool) {}
  virtual void Activate(bool) {}
  virtual void MouseMoved(VClic& clic, bool entered);
  virtual void AdjustCursor(VClic& clic);
  virtual void MouseMovedInside(VClic& clic);
  virtual void MouseLeft() {}
  virtual int32_t GetCursorIdAt(const VPoint&) { return fCursorId; }
  virtual int32_t GetCursorId() const { return fCursorId; }
  virtual void SetCursorId(int32_t cursorId) { fCursorId = cursorId; }
  // The display has no input method: no composition window to place.
  virtual void SetCompositionFont(const VString&, int16_t, bool, bool, int32_t, int32_t) {}
  virtual VFrame* HitTest(const VPoint& point);
  virtual VFrame* FindDropTarget(VDragger* drag, const VPoint& point);
  virtual void DrawDropFeedback(VDragger*, int32_t, int32_t, VPainter*, int32_t) {}
  virtual bool AcceptsDrop(VDragger* drag, const VPoint& point);
  virtual void Drop(VDragger*, int32_t, int32_t) {}
  virtual bool WantsMouseStillDown() const { return false; }
  virtual void MouseStillDown(const VPoint&) {}
  virtual VFrame* FindClickTarget(const VPoint& point, bool needClickable);
  virtual VFrame* GetWindowFrame() const;
  virtual void SetEnabled(bool enabled);
  virtual VFocusMgr* GetFocusMgr();
  virtual intptr_t MakeDefaultFrame();
  virtual VFrame* GetDefaultFrame();
  virtual VFrame* GetFocusFrame();
  virtual void PrepareToClose();
  virtual void SetClickable(bool clickable) { fClickable = clickable; }
  virtual bool IsClickable() const { return fClickable; }
  virtual void ActivateAll(bool active) { Activate(active); }
  virtual void Paint(VPainter& painter);
  virtual void IdleAll(bool mouseDown) { Idle(mouseDown); }
  virtual bool HandleClick(VClic& clic);
  virtual void RouteWheel(VClic& clic) { HandleWheel(clic); }
  virtual VShortcut* GetShortcut(int32_t command);
  virtual VCommand* GetCommand(int32_t command);
  virtual VFrame* Clone(VFrame* newParent, int32_t value);
  virtual void CopyGeometry(VFrame* parent, const VFrame& source, int32_t value);
  virtual bool AcceptsScrapKind(TbTypeCode) { return false; }
  virtual int32_t GetEditState() { return 0; }
  virtual bool HandlesUndo() { return false; }
  virtual void GetUndoText(VString& text);
  virtual void GetRedoText(VString& text);
  virtual bool MouseUp(VClic&) { return false; }
  virtual bool RightMouseUp(VClic&) { return false; }
  virtual void FocusIdle() {}
  virtual void TrackMouseStillDown(VClic& clic);
  virtual void GetVisibleRegion(VRegion& region) const;
  virtual VPainter* GetPainter();
  virtual TbWindowPtr GetMacWindow() const;
  virtual HWND GetNativeWindow() const;
  virtual void SetLookKind(int16_t kind) { fLookKind = kind; }
  virtual void SetParent(VFrame* parent);
  virtual void AttachToParent(VFrame* parent);
  virtual void ReleasePainter();
  virtual void ScrollContent(int32_t dx, int32_t dy, VRegion& uncovered);
  virtual void GetMouseLocation(int32_t* x, int32_t* y) const;
  // Pops up the text menu of that 'XMNU' resource at the local point, the item marked (0 none)
  // checked, and carries out the choice; the menu reports to this frame.
  virtual void ShowTextMenu(VResourceFile* file, int16_t menuNumber, int32_t x, int32_t y, int32_t markedItem);
  virtual void SetHidden(bool hidden) { fHidden = hidden; }
  virtual bool HasScrollOrigin() const { return false; }
  virtual bool IsControl() const { return false; }
  virtual bool IsWindow() const { return false; }
  virtual bool IsClosing() const { return fClosing; }
  virtual VDragDropProperties* GetDragDropProperties() { return nullptr; }
  virtual void SetShown(bool shown) { fShown = shown; }
  virtual void InvalidateNativeRect(HWND window, const VRect& rect, bool validate);
  // The scroll origin that HasScrollOrigin announces; (0, 0) for other frames.
  virtual void GetScrollOrigin(int32_t* x, int32_t* y) const;
  // A frame that follows the mouse after a press on it: the task loop hands it the mouse's first
  // move after the press, in its own coordinates.
  virtual bool IsTrackingMouse() const { return false; }
  virtual void TrackMouse(VClic&) {}

  void GetPosition(int32_t* x, int32_t* y) const;
  void GetWindowPosition(int32_t* x, int32_t* y) const;
  void GetPositionPoint(VPoint& point) const;
  void GetWindowPositionPoint(VPoint& point) const;
  void GetScreenPosition(int32_t* x, int32_t* y) const;
  void GetScreenPoint(VPoint& point) const;
  void GetTopWindowPosition(int32_t* x, int32_t* y) const;
  void LocalToFramePoint(const VFrame* other, VPoint& point) const;
  void LocalToFrameShape(const VFrame* other, VShape& shape) const;
  bool IsAncestorOf(const VFrame* frame, bool directOnly) const;
  bool Overlaps(const VFrame& other) const;
  bool ReachesWindowCorner() const;
  int16_t GetEffectiveLookKind() const;
  VLookHandler* GetLookHandler() const;
  int16_t DispatchKey(VKeySwitch& key);
  void ShowDropFeedback(VDragger* drag, int32_t a, int32_t b, VPainter* painter, int32_t value);
  void DrawLookElement(VPainter& painter, int32_t element, int32_t state, const VString* text, const VRect* rect,
                       const void* value);
  static int16_t CompareByPosition(const VFrame& a, const VFrame& b);
  void SetLeft(int32_t x, int16_t mode) { SetPosition(x, fY, mode); }
  void SetTop(int32_t y, int16_t mode) { SetPosition(fX, y, mode); }

  VFrame* GetParent() const { return fParent; }
  int32_t GetX() const { return fX; }
  int32_t GetY() const { return fY; }
  int32_t GetWidth() const { return fWidth; }
  int32_t GetHeight() const { return fHeight; }
  int32_t GetWindowX() const { return fWindowX; }
  int32_t GetWindowY() const { return fWindowY; }
  bool GetVisibleFlag() const { return fVisible; }
  bool IsHidden() const { return fHidden; }
  bool IsShown() const { return fShown; }
  bool IsTransparent() const { return fTransparent; }
  bool IsEnabled() const { return fEnabled; }
  bool IsFocused() const { return fFocused; }
  int16_t GetLookKind() const { return fLookKind; }
  int16_t GetTemplateId() const { return fTemplateId; }  // the template resource it was built from; 0 none
  void SetTemplateId(int16_t id) { fTemplateId = id; }
  int32_t GetLayoutTag() const { return fLayoutTag; }
  void SetLayoutTag(int32_t tag) { fLayoutTag = tag; }
  void SetRepaintMark(bool mark) { fRepaintMark = mark; }
  bool GetRepaintMark() const { return fRepaintMark; }
  VFrame* GetKeySuccessor() const { return fKeySuccessor; }
  void SetKeySuccessor(VFrame* successor) { fKeySuccessor = successor; }

 protected:
  // For the window, whose place is the screen position of its client area and whose window
  // position stays (0, 0); and for the focus changes that the window makes itself.
  void StoreBounds(int32_t x, int32_t y, int32_t width, int32_t height);
  void StoreWindowPosition(int32_t x, int32_t y);
  void StoreVisible(bool visible) { fVisible = visible; }
  void StoreFocused(bool focused) { fFocused = focused; }
  void StoreEnabled(bool enabled) { fEnabled = enabled; }
  void StoreParent(VFrame* parent) { fParent = parent; }

 private:
  bool RedrawNow(const VRegion& visible);  // mode 2 of InvalidateRect; false when it fell back to a later redraw

  VFrame* fParent;
  int32_t fX = 0;
  int32_t fY = 0;
  int32_t fWidth = 0;
  int32_t fHeight = 0;
  int32_t fWindowX = 0;
  int32_t fWindowY = 0;
  bool fVisible = true;
  bool fShown = true;
  bool fHidden = false;
  bool fRepaintMark = false;
  bool fTransparent = false;
  bool fEnabled = false;
  bool fFocused = false;
  bool fClickable = true;
  bool fClosing = false;
  int16_t fLookKind = kParentLookKind;
  int32_t fLayoutTag = 0;
  int16_t fTemplateId = 0;
  int32_t fCursorId = 0;
  VString* fText = nullptr;
  VFrame* fKeySuccessor = nullptr;
};
