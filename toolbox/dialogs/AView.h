// AView: the base of every view of the window framework: a rectangle of a window description
// (AWindowDesc) drawn with the porting layer's drawing calls in the window's port, with its frame,
// focus ring, scroll bars, text style and the hooks through which clicks, keys, the wheel and drags
// between views reach it. The kinds of views override what they draw and how they answer.
#pragma once

#include <cstdint>

#include "platform/porting/TbRegion.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/views/VMsgHandler.h"

class ADropDataHandler;
class APropertyMenuHandler;
class AScrollerView;
class AWindowDesc;
struct ItemAttributes;

// The four-character codes of the views' kinds and of the drag data they trade.
constexpr uint32_t kViewKindNone = TbFourCC("none");
constexpr uint32_t kDragReject = TbFourCC("Rjct");
constexpr uint32_t kViewKindPushButton = TbFourCC("push");
constexpr uint32_t kViewKindCheckBox = TbFourCC("chck");
constexpr uint32_t kViewKindRadioButton = TbFourCC("rdio");
constexpr uint32_t kViewKindEdit = TbFourCC("Edit");

// Frame styles.
enum : int32_t {
  kFrameNone = 0,
  kFramePlain = 1,
  kFrameBevel = 6,
};

// The edit commands a window sends its focused view, in the order of its five edit operations.
enum : int32_t {
  kEditCommandCut = -2,
  kEditCommandCopy = -3,
  kEditCommandPaste = -4,
  kEditCommandSelectAll = -5,
  kEditCommandClear = -6,
};

// The scroll parts a view is asked about (the scroll bar's parts and its own moves).
enum : int16_t {
  kScrollHome = 1,
  kScrollEnd = 2,
  kScrollLineUp = 20,
  kScrollLineDown = 21,
  kScrollPageUp = 22,
  kScrollPageDown = 23,
  kScrollThumb = 129,
};

// The keys a view with a vertical bar scrolls by.
enum : uint8_t {
  kKeyHome = 1,
  kKeyEnd = 4,
  kKeyPageUp = 11,
  kKeyPageDown = 12,
};

constexpr int16_t kFrameOutset = 5;    // the frame rectangle around the bounds
constexpr int16_t kBarAllowance = 21;  // what an attached bar adds to the frame rectangle
constexpr int16_t kBarWidth = 16;      // an attached bar's width, which the drawn frame takes in

class AView : public VMsgHandler {
 public:
  AView();
  ~AView() override;
  AView(const AView&) = delete;
  AView& operator=(const AView&) = delete;

  virtual int32_t Init(AWindowDesc* window, const TbRect& bounds, bool enabled, const unsigned char* title,
                       const ItemAttributes* attributes, int32_t index);
  virtual void DrawDecoration();
  virtual void DrawOverlay() {}
  virtual void Redraw();
  virtual void DrawContent() {}
  virtual void AdjustCursor(TbPoint point, uint16_t modifiers);
  virtual bool ContainsPoint(TbPoint point);
  virtual bool Idle() { return false; }
  virtual void Invalidate();
  virtual void Click(TbPoint, uint16_t, bool) {}
  virtual void TrackMouse(TbPoint) {}
  virtual void Wheel(int32_t, uint16_t) {}
  virtual void StartDrag(TbPoint, ADropDataHandler*) {}
  virtual void DrawDragOutline(TbPoint point, ADropDataHandler* handler, bool show);
  virtual void EndDrag(TbPoint, ADropDataHandler*) {}
  virtual uint32_t AcceptDrop(TbPoint, AView*, TbRegion*, ADropDataHandler*) { return kDragReject; }
  virtual bool GetDragData(uint32_t, void**, int32_t*) { return false; }
  virtual void Drop(AView*, TbPoint, const void*, int32_t, uint32_t) {}
  virtual void DisposeDragData(uint32_t kind, void* data);
  virtual bool Scroll(int16_t, int32_t, int32_t*, bool) { return true; }
  virtual bool KeyDown(uint8_t character, uint16_t modifiers);
  virtual bool CanFocus();
  virtual void EraseFocusRing();
  virtual bool Cut() { return false; }
  virtual bool Copy() { return false; }
  virtual bool Paste() { return false; }
  virtual bool Clear() { return false; }
  virtual bool SelectAll() { return false; }
  virtual bool IsEnabled() { return fEnabled != 0; }
  virtual void SetEnabled(bool enabled, bool redraw);
  virtual bool IsVisible() { return fVisible != 0; }
  virtual void SetVisible(bool visible);
  virtual TbRect GetFrameRect(TbRect* out);
  virtual void SetBounds(const TbRect& rect, bool redraw);
  virtual bool GetRegion(TbRegion* region);
  virtual void SetText(const unsigned char*) {}
  virtual void SpareHookA(intptr_t, intptr_t) {}
  virtual void SetFrameStyle(int32_t style) { fFrameStyle = style; }
  virtual void SetHelpNumber(int16_t number) { fHelpNumber = number; }
  virtual int16_t GetHelpNumber() { return fHelpNumber; }
  virtual void SetTextStyle(int16_t font, int16_t size, uint8_t face);
  virtual void GetTextStyle(int16_t* font, int16_t* size, uint8_t* face);
  virtual void SpareHookB(intptr_t, intptr_t) {}
  virtual void SpareHookC(intptr_t) {}
  virtual void SetValue(int32_t) {}
  virtual int32_t GetValue() { return -1; }
  virtual void SetCommand(intptr_t) {}
  virtual intptr_t GetCommand() { return 0; }
  virtual AScrollerView* SetVerticalBar(AScrollerView* bar);
  virtual AScrollerView* SetHorizontalBar(AScrollerView* bar);
  virtual void ContextClick(TbPoint) {}
  virtual void RequestRefresh() {}
  virtual void* GetControl() { return nullptr; }
  virtual bool Hit2(TbPoint point, uint16_t modifiers) { return Hit(point, modifiers); }
  virtual bool DoubleClick2(TbPoint point, uint16_t modifiers) { return DoubleClick(point, modifiers); }
  virtual bool DoubleClick(TbPoint, uint16_t) { return false; }
  virtual bool Hit(TbPoint, uint16_t) { return false; }
  virtual void FillPropertyMenu() {}
  virtual void DrawFrame();
  virtual void DrawFocusRing();
  virtual void DragHilite(ADropDataHandler* handler);
  virtual void DragUnhilite(TbRegion*) {}
  virtual void Activate(bool) {}
  virtual void FocusChanged(bool) {}
  virtual bool InitFromAttributes(const unsigned char*, const ItemAttributes*) { return true; }
  virtual bool CanDrawContent() { return true; }

  void SetFocused(bool focused);
  // Pops up the property menu built from that string list at a point of the view's port (after
  // FillPropertyMenu, which may mark its sub-menus) and answers the choice, of the kind *kind says.
  intptr_t ShowPropertyMenu(TbPoint point, int16_t menuNumber, int16_t* kind);
  // While a property menu is shown, its handler; null otherwise.
  APropertyMenuHandler* GetPropertyMenu() const { return fPropertyMenu; }
  TbRect GetHitRect(TbRect* out);
  struct TbPort* GetPortOfWindow() const;
  const TbRect& GetBounds() const { return fBounds; }
  bool IsWindowHilited() const;

  AWindowDesc* GetWindow() const { return fWindow; }
  uint32_t GetKind() const { return fKind; }
  int32_t GetItemIndex() const { return fItemIndex; }
  void SetItemIndex(int32_t index) { fItemIndex = index; }
  int16_t GetJustification() const { return fJustification; }
  bool HasOwnCursor() const { return fOwnCursor != 0; }
  bool IsFocusable() const { return fFocusable != 0; }
  AScrollerView* GetVerticalBar() const { return fVerticalBar; }
  AScrollerView* GetHorizontalBar() const { return fHorizontalBar; }
  int16_t GetLinkNumber(int which) const { return which == 0 ? fLinkA : fLinkB; }

 protected:
  AWindowDesc* fWindow = nullptr;
  uint32_t fKind = kViewKindNone;
  int32_t fItemIndex = -1;
  TbRect fBounds{};
  int32_t fFrameStyle = kFrameNone;
  int16_t fHelpNumber = 0;
  int16_t fLinkA = -1;
  int16_t fLinkB = -1;
  int16_t fFont = 0;
  int16_t fSize = 0;
  uint8_t fFace = 0;
  int16_t fJustification = 0;
  uint8_t fEnabled = 1;
  uint8_t fVisible = 1;
  uint8_t fFocusable = 0;
  uint8_t fShowsFocusRing = 1;
  uint8_t fSpareCursorFlag = 0;
  AScrollerView* fHorizontalBar = nullptr;
  AScrollerView* fVerticalBar = nullptr;
  uint8_t fOwnCursor = 0;
  APropertyMenuHandler* fPropertyMenu = nullptr;
};

// The grey pattern of the outlines the framework drags and highlights.
extern const uint8_t kFrameworkGreyPattern[8];
// The look's window background made the port's back colour.
void SetLookBackgroundColor();
