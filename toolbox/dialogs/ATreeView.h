// ATreeView: the tree of items that the framework's tree list views show: texts, a user value,
// images, expanded and selected states, reached only through the operations below, and telling its
// owner through one notification procedure. ATreeView_Mac draws it itself with the porting layer's
// drawing calls (this system has no native tree control, so every kind of tree is this one): items
// in an array whose free slots are reused, one line each, an expand box, a scroll bar of its own,
// selection by mouse and keys, and finding an item by typing the start of its text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbRegion.h"
#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/values/VObject.h"

class AScrollerView;
class ATreeView;

// View options.
enum : uint32_t {
  kTreeEditLabels = 0x01,
  kTreeSelectByClick = 0x02,
  kTreeMultipleSelection = 0x04,
  kTreeTwoColumns = 0x08,
  kTreeDeleteKeys = 0x10,
  kTreeTellDeletions = 0x20,
  kTreeImages = 0x40,
  kTreeFlat = 0x80,
};

// The flags of an item description.
enum : uint32_t {
  kTreeInfoSelected = 0x01,
  kTreeInfoExpanded = 0x02,
  kTreeInfoHasChildren = 0x04,
  kTreeInfoNoSecondValue = 0x08,
  kTreeInfoChildrenLater = 0x20,
};

struct ATreeViewItemInfo {
  int16_t textLength = 0;
  const unsigned char* text = nullptr;  // Mac Roman, not length-prefixed
  int16_t secondTextLength = 0;
  const unsigned char* secondText = nullptr;
  uint32_t flags = 0;
  int32_t userValue = 0;
  int32_t image = -1;
  int32_t selectedImage = -1;
};

// Notification codes.
enum : int16_t {
  kTreeCollapsed = 0,
  kTreeWillExpand = 1,
  kTreeWillEditFirst = 2,
  kTreeWillEditSecond = 3,
  kTreeNeedsTexts = 4,
  kTreeTextEdited = 5,
  kTreeDeleting = 6,
  kTreeDividerMoved = 7,
};

struct ATreeViewNotice {
  int32_t item = -1;
  ATreeViewItemInfo info;
};

using ATreeViewNotify = bool (*)(ATreeViewNotice* block, ATreeView* tree, int16_t code, ATreeViewNotice* same);

// Relations of GetNextItem.
enum : int16_t {
  kTreeSelected = 0,
  kTreeFirstChild = 1,
  kTreeParent = 2,
  kTreeFirstTop = 3,
  kTreeNextSibling = 4,
  kTreePreviousSibling = 5,
  kTreeNextVisible = 6,
  kTreePreviousVisible = 7,
  kTreeDragItem = 8,
  kTreeNextInOrder = 9,
  kTreeLastChild = 10,
};

// Parts of HitTest.
enum : int16_t {
  kTreePartNone = 0,
  kTreePartText = 1,
  kTreePartExpandBox = 2,
  kTreePartDivider = 3,
  kTreePartSecondText = 4,
  kTreePartImage = 5,
};

// Actions of Expand.
enum : int16_t {
  kTreeCollapse = 0,
  kTreeExpand = 1,
  kTreeToggle = 2,
};

class ATreeView : public VObject {
 public:
  ATreeView() = default;
  ~ATreeView() override;
  ATreeView(const ATreeView&) = delete;
  ATreeView& operator=(const ATreeView&) = delete;

  virtual int32_t InsertItem(int32_t, int32_t, const ATreeViewItemInfo&) { return -1; }
  virtual void SetBounds(const TbRect& rect);
  virtual void Draw(const TbRect& area);
  virtual void EnsureVisible(int32_t, bool) {}
  virtual int32_t GetCount() { return 0; }
  virtual bool Click(TbPoint, uint16_t, bool* dragStarted);
  virtual void ScrollLines(int32_t) {}
  virtual int32_t GetNextItem(int32_t, int16_t) { return -1; }
  virtual int32_t HitTest(TbPoint, int16_t* part);
  virtual bool GetItemInfo(int32_t, ATreeViewItemInfo*) { return false; }
  virtual void SetItemInfo(int32_t, const ATreeViewItemInfo&) {}
  virtual bool Key(uint8_t, uint16_t) { return false; }
  virtual void Idle() {}
  virtual void DeleteChildren(int32_t item);
  virtual void DeleteItem(int32_t) {}
  virtual bool AdjustCursor(TbPoint) { return false; }
  virtual void SetFocus(bool) {}
  virtual void LockUpdates(bool end);
  virtual bool EditCommand(int16_t) { return false; }
  virtual void Expand(int32_t, int16_t) {}
  virtual bool BeginDrag(TbPoint point);
  virtual void DragTo(TbPoint point);
  virtual void EndDrag();
  virtual int16_t GetIndent() { return 0; }
  virtual void SetIndent(int16_t) {}
  virtual bool GetItemRegion(int32_t, TbRegion*) { return false; }
  virtual void GetColumnPositions(int16_t* first, int16_t* divider, int16_t* second, int16_t* right);
  virtual void DrawScrollBar() {}
  virtual AScrollerView* GetScrollBar() { return nullptr; }
  virtual bool Open(TbWindowPtr) { return true; }

  // Tells the owner; the user value it leaves is the item's afterwards (by the caller).
  bool Notify(int16_t code, ATreeViewNotice* block);

  TbWindowPtr window = nullptr;
  ATreeViewNotify notify = nullptr;
  uint32_t flags = 0;
  intptr_t ownerData = 0;
  TbRect bounds{};
  int32_t dragItem = -1;
  TbRegion* dragOutline = nullptr;
  TbPoint lastDragPoint{};
  uint8_t dragOutlineShown = 0;
  int16_t notifyDepth = 0;
  int16_t updateLock = 0;
};

class ATreeView_Mac : public ATreeView {
 public:
  explicit ATreeView_Mac(int16_t look);
  ~ATreeView_Mac() override;

  int32_t InsertItem(int32_t parent, int32_t after, const ATreeViewItemInfo& info) override;
  void SetBounds(const TbRect& rect) override;
  void Draw(const TbRect& area) override;
  void EnsureVisible(int32_t item, bool startEditing) override;
  int32_t GetCount() override;
  bool Click(TbPoint point, uint16_t modifiers, bool* dragStarted) override;
  void ScrollLines(int32_t lines) override;
  int32_t GetNextItem(int32_t item, int16_t relation) override;
  int32_t HitTest(TbPoint point, int16_t* part) override;
  bool GetItemInfo(int32_t item, ATreeViewItemInfo* info) override;
  void SetItemInfo(int32_t item, const ATreeViewItemInfo& info) override;
  bool Key(uint8_t character, uint16_t modifiers) override;
  void DeleteItem(int32_t item) override;
  bool AdjustCursor(TbPoint point) override;
  void LockUpdates(bool end) override;
  void Expand(int32_t item, int16_t action) override;
  int16_t GetIndent() override { return fIndent; }
  void SetIndent(int16_t pixels) override { fIndent = pixels; }
  bool GetItemRegion(int32_t item, TbRegion* region) override;
  void GetColumnPositions(int16_t* first, int16_t* divider, int16_t* second, int16_t* right) override;
  void DrawScrollBar() override;
  AScrollerView* GetScrollBar() override { return fScrollBar.get(); }
  bool Open(TbWindowPtr window) override;

  int16_t GetLineHeight() const { return fLineHeight; }
  int32_t GetScrollOffset() const { return fScrollOffset; }
  // The visible items in display order (an item, its visible descendants, its next sibling).
  std::vector<int32_t> DisplayOrder() const;
  TbRect ContentRect() const;
  // The scroll bar asks: a move by part, or to a value.
  bool ScrollTo(int16_t part, int32_t* value);

 private:
  struct Item {
    int32_t parent = -1;  // -1 top level, -2 a free slot
    std::string text;
    std::string secondText;
    bool ownerText = false;  // the owner supplies the texts (notification 4)
    int32_t next = -1;
    int32_t firstChild = -1;
    uint32_t flags = 0;
    int32_t userValue = 0;
    int32_t selectedImage = -1;
    int32_t image = -1;
  };
  enum : uint32_t {
    kItemExpanded = 0x01,
    kItemSelected = 0x02,
    kItemVisible = 0x04,
    kItemChildrenLater = 0x08,
    kItemNoSecondValue = 0x10,
    kItemSecondSelected = 0x20,
  };

  bool IsUsed(int32_t item) const;
  int32_t Depth(int32_t item) const;
  bool HasOrWillHaveChildren(int32_t item) const;
  int32_t& FirstOf(int32_t parent);
  void Unlink(int32_t item);
  void SetVisibleBelow(int32_t item, bool visible);
  int32_t LineOf(int32_t item) const;  // the item's place in the display order, -1 when hidden
  int32_t WholeLines() const;
  TbRect ExpandBoxRect(int32_t item, int32_t line) const;
  TbRect TextRect(int32_t item, int32_t line) const;
  std::string TextOf(int32_t item);
  void DrawLine(int32_t item, int32_t line, const TbRect& content);
  void DrawImage(int32_t item, const TbRect& textRect, const TbRect& content);
  void DrawExpandBox(const TbRect& box, bool expanded);
  void SelectOnly(int32_t item);
  void Changed();
  void UpdateScrollBar();
  bool TypeAhead(uint8_t character);

  std::vector<Item> fItems;
  int32_t fFirstTop = -1;
  std::unique_ptr<AScrollerView> fScrollBar;
  std::unique_ptr<class TreeScrollRelay> fRelay;
  int16_t fDivider = 0;
  std::string fTypeAhead;
  uint32_t fTypeAheadTick = 0;
  int32_t fLastClicked = -1;
  uint32_t fLastClickTick = 0;
  int32_t fScrollOffset = 0;
  int16_t fFont = 0;
  int16_t fSize = 0;
  int16_t fLineHeight = 16;
  int16_t fAscentSpace = 0;
  int16_t fDescent = 0;
  int16_t fIndent;
  int16_t fLook;  // 0 the Macintosh look, 1 the Windows look
};

// The tree of a kind (0 and 3 self-drawn, 1 and 2 native where possible, which is never here),
// opened on the window with the bounds, options, notification and owner data; null for another
// kind or a tree that does not open.
ATreeView* NewTreeWidget(int32_t kind, const TbRect& bounds, uint32_t options, TbWindowPtr window,
                          ATreeViewNotify notify, intptr_t ownerData);
inline void DeleteTreeWidget(ATreeView* tree) { delete tree; }
