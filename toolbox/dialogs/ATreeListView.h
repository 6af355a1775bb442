// ATreeListView: a framework view over a tree view (class 'LsTV'), with an optional title row of two
// columns above it. Clicks, keys and the wheel go to the tree; a double-click posts message 2 to
// the window with the item; a drag of an item offers its text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "toolbox/dialogs/ATreeView.h"
#include "toolbox/dialogs/AListView.h"

constexpr uint32_t kViewKindTreeList = TbFourCC("LsTV");
constexpr uint32_t kDragKindFieldId = TbFourCC("fldI");
constexpr int32_t kMsgTreeDoubleClick = 2;
constexpr int16_t kMinimumDrawnSide = 20;
constexpr int32_t kDragTextLimit = 80;

class ATreeListView : public AListView {
 public:
  ATreeListView(ATreeViewNotify itemProc, int32_t treeKind, uint32_t treeStyle, bool hasTitles);
  ~ATreeListView() override;

  bool InitFromAttributes(const unsigned char* title, const ItemAttributes* attributes) override;
  void DrawContent() override;
  void Click(TbPoint point, uint16_t modifiers, bool mouseUp) override;
  bool DoubleClick(TbPoint point, uint16_t modifiers) override;
  bool Hit(TbPoint, uint16_t) override { return false; }
  bool DoCommand(int32_t code, intptr_t value, intptr_t data) override;
  void SetBounds(const TbRect& rect, bool redraw) override;
  bool CanDrawContent() override;
  void AdjustCursor(TbPoint point, uint16_t modifiers) override;
  bool Idle() override;
  bool KeyDown(uint8_t character, uint16_t modifiers) override;
  void Wheel(int32_t amount, uint16_t modifiers) override;
  void StartDrag(TbPoint point, ADropDataHandler* handler) override;
  void DrawDragOutline(TbPoint point, ADropDataHandler* handler, bool show) override;
  void EndDrag(TbPoint point, ADropDataHandler* handler) override;
  bool GetDragData(uint32_t kind, void** data, int32_t* length) override;
  void RequestRefresh() override { fRefreshPending = 1; }

  virtual void GetColumnTitles(unsigned char* first, unsigned char* second, int16_t room);

  ATreeView* GetTreeView() const { return fTree.get(); }
  int32_t GetSelectedIndex() const;
  void InvalidateTitles();
  TbRect TreeArea() const;

 private:
  std::string CurrentItemText() const;

  std::unique_ptr<ATreeView> fTree;
  ATreeViewNotify fItemProc;
  int32_t fTreeKind;
  uint32_t fTreeStyle;
  int16_t fTitleHeight = 16;
  uint8_t fHasTitles;
  uint8_t fMayDrag = 1;
  uint8_t fRefreshPending = 0;
};

// The tree list that owns a tree widget, as the widget's call-back finds it (null without one).
inline ATreeListView* GetTreeOwner(const ATreeView* tree) {
  return tree ? reinterpret_cast<ATreeListView*>(tree->ownerData) : nullptr;
}
inline void SetTreeOwner(ATreeView* tree, ATreeListView* owner) {
  if (tree) tree->ownerData = reinterpret_cast<intptr_t>(owner);
}
