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
#include "design/formobjects/ObjectProperties.h"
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

  // The selected headers, else the selected columns, stand for the list box in the property list:
  // whether any is selected; a property's state for them (1 when their property set lists it, else 0);
  // their common value (null when they differ); its change on each (false when none took it).
  bool HasSelectedParts() const;
  int16_t PartPropertyState(int32_t property) const;
  PropertyValue GetPartProperty(int32_t property) const;
  bool SetPartProperty(int32_t property, const PropertyValue& value);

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
  // The selected parts by number from 1: the headers when any is selected, else the columns.
  std::vector<int32_t> SelectedParts(bool* headers) const;
  bool GetPart(bool header, int32_t part, int32_t property, PropertyValue* value) const;
  bool SetPart(bool header, int32_t part, int32_t property, const PropertyValue& value);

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
