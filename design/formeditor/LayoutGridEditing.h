// LayoutGridEditing: the form editor's list box object at work. While a list box is selected in the
// layout window its grid is shown live over it (the cells naming the column's array and the row); the
// grid's presses, context menu and column changes come here: this object keeps one sub-object per
// column and one per header (their names, methods and selection), writes the grid's columns back into
// the list box's stored chunks and keeps the undo step of the last column change.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/formobjects/LayoutObjects.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/grids/VLayoutGridView.h"

class LayoutEditor;
class VWindow;

class LayoutGridEditing : public ILayoutGridOwner {
 public:
  // The grid over the list box's place in the window; null grid when its stored chunks cannot be read.
  LayoutGridEditing(LayoutEditor& editor, VLayoutGrid& object, TbWindowPtr window);
  ~LayoutGridEditing() override;
  LayoutGridEditing(const LayoutGridEditing&) = delete;
  LayoutGridEditing& operator=(const LayoutGridEditing&) = delete;

  VLayoutGrid& Object() const { return fObject; }
  VLayoutGridView* Grid() const { return fGrid; }
  // A press in the window's content handed to the grid; false when it fell outside it.
  bool Press(const TbEventRecord& event);
  void Draw();
  // Whether a change since the last call asks the window to show the form again.
  bool TakeChanged();
  // The last column change given up: the list box's columns as they were before it. False without one.
  bool Undo();
  const std::string& UndoText() const { return fUndoText; }

  struct SubObject {
    std::string name;
    int16_t method = 0;
    bool selected = false;
  };
  const std::vector<SubObject>& ColumnObjects() const { return fColumns; }
  const std::vector<SubObject>& HeaderObjects() const { return fHeaders; }

  // The list box object's operations the grid calls.
  void RefreshPropertyList(bool values, bool names) override;
  void MarkFormChanged(bool changed) override;
  void SelectColumns(int32_t first, int32_t count, int16_t mode) override;
  void SelectHeaders(int32_t first, int32_t count, int16_t mode) override;
  void RenumberMovedColumn(int32_t from, int32_t to) override;
  void OpenPropertyList() override;
  int16_t EditColumnMethod(int32_t column) override;
  void OpenUndoStep(int16_t kind) override;
  void InsertColumns(int32_t position, int32_t count) override;
  void DeleteColumns(int32_t first, int32_t count) override;
  int16_t DuplicateColumnMethod(int16_t method) override;
  void SetSubObjectMethodId(int32_t column, int16_t id) override;

 private:
  bool LoadGrid();
  void StoreGrid();
  void Place();
  void ReadSubObjects();
  void Select(std::vector<SubObject>& objects, bool headers, int32_t first, int32_t count, int16_t mode);
  std::string NewName(const char* stem) const;

  LayoutEditor& fEditor;
  VLayoutGrid& fObject;
  std::unique_ptr<VWindow> fHost;
  VLayoutGridView* fGrid = nullptr;  // a child of the host
  std::vector<SubObject> fColumns;
  std::vector<SubObject> fHeaders;
  std::vector<uint8_t> fUndoChunks;
  std::string fUndoText;
  bool fHasUndo = false;
  bool fChanged = false;
};
