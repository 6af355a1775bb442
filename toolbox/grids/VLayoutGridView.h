// VLayoutGridView: a list box as the form editor shows it, a live grid whose cells name the column's
// array and the row. The designer selects headers and columns, drags header borders (of any column) and
// headers, and inserts, duplicates and deletes columns from a context menu; every change goes through
// the editor's list box object, which keeps a sub-object per column and per header and the undo steps.
#pragma once

#include <cstdint>

#include "platform/porting/TbMenus.h"
#include "toolbox/grids/VGridView.h"

// What the grid reaches of the form editor's list box object that owns it.
class ILayoutGridOwner {
 public:
  virtual ~ILayoutGridOwner() = default;
  virtual void RefreshPropertyList(bool values, bool names) = 0;
  virtual void MarkFormChanged(bool changed) = 0;
  // Mode 0 exactly the range (others deselected), 1 adds it, 2 removes it; the owner sets the grid's
  // selectedColumns or selectedHeaders the same way. A first below 1 is the whole count.
  virtual void SelectColumns(int32_t first, int32_t count, int16_t mode) = 0;
  virtual void SelectHeaders(int32_t first, int32_t count, int16_t mode) = 0;
  virtual void RenumberMovedColumn(int32_t from, int32_t to) = 0;
  virtual void OpenPropertyList() = 0;
  // The column's object method opened in the method editor (made when missing); its identifier.
  virtual int16_t EditColumnMethod(int32_t column) = 0;
  virtual void OpenUndoStep(int16_t kind) = 0;
  // Columns inserted into the grid with a column and a header sub-object each.
  virtual void InsertColumns(int32_t position, int32_t count) = 0;
  virtual void DeleteColumns(int32_t first, int32_t count) = 0;
  // A copy of a column's method (by its identifier) for a duplicated column; the copy's identifier
  // (0 when none was made).
  virtual int16_t DuplicateColumnMethod(int16_t method) = 0;
  virtual void SetSubObjectMethodId(int32_t column, int16_t id) = 0;
};

class VLayoutGridView : public VGridView {
 public:
  // The context menu's commands.
  enum : int32_t { kMenuNumber = 100, kInsertColumn = 101, kDuplicateColumn = 102, kDeleteColumn = 103,
                   kShowHiddenColumns = 104 };
  static constexpr int16_t kUndoColumns = 200;

  VLayoutGridView(VFrame* parent, const VShape* shape, ILayoutGridOwner* owner);
  ~VLayoutGridView() override;

  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  void DrawCell(VPainter& painter, const VRegion* region, VCellScrolledView* pane, int32_t column, int32_t row,
                int32_t x, int32_t y, int32_t width, int32_t height, int16_t layer) override;
  void DrawColumnHeaderCell(VPainter& painter, VCellScrolledView* pane, int32_t column, int32_t x, int32_t y,
                            int32_t width, int32_t height, int16_t layer) override;
  void CellClicked(VCellScrolledView* pane, int32_t column, int32_t row, VClic& clic) override;
  void ColumnHeaderClicked(VCellScrolledView* pane, int32_t column, VClic& clic) override;
  // In the editor every column's border drags, resizable or not.
  bool CanResizeLine(bool rows, int32_t line) const override { (void)rows, (void)line; return true; }
  int32_t GetLastVisibleColumn() const override;
  void SetFormColumnVisible(int32_t column, bool visible) override;
  bool IsFormColumnVisible(int32_t column) const override;
  bool IsDesignView() const override { return true; }

  // Pops the context menu up at the point (the grid's coordinates); duplicate and delete are offered only
  // on a column. The command chosen (0 none) is also sent to the grid as a message.
  int32_t ShowContextMenu(int32_t x, int32_t y, bool onColumn);
  // The settings and columns of another grid taken over (the columns' methods duplicated by the owner).
  void CopyGridDefinition(const VGridView& source);
  // -1 toggles; columns whose visibleInForm is off are shown with the switch on.
  void ToggleShowHiddenColumns(int16_t value = -1);
  bool GetShowHiddenColumns() const { return showHiddenColumns; }
  int32_t GetAnchorColumn() const { return anchorColumn; }
  TbMenuHandle GetContextMenu() const { return contextMenu; }

 private:
  void MakeContextMenu();
  // The menu at a press in one of the grid's panes.
  void MenuAtClick(VCellScrolledView* pane, const VClic& clic, bool onColumn);
  // One new column at the anchor, with its sub-objects; false when none was made.
  bool InsertAtAnchor();
  // Deselects all headers, or all columns, through the owner; the anchor goes back to 1.
  void ClearOtherSelection(bool headers);

  TbMenuHandle contextMenu = nullptr;
  ILayoutGridOwner* layoutObject;
  bool showHiddenColumns = true;
  int32_t anchorColumn = 1;
};
