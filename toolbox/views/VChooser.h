// VChooser: a scrolled view that shows the items of one list in cells of one size, left to right in
// as many columns as its width holds (at least one) and rows top to bottom. It keeps a 1-based
// selected item (0 for none), moves it with the keys and the click, and sends its selection command
// and its open command (double click, Enter) up the frame chain with the selected number.
#pragma once

#include <cstdint>

#include "toolbox/views/VScrolledView.h"

class VValueMultiple;

class VChooser : public VScrolledView {
 public:
  VChooser(VFrame* parent, int32_t cellWidth, int32_t cellHeight, VValueMultiple* list, int32_t selectionCommand,
           int32_t openCommand);

  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  // The visible cells, each through DrawItem at the cell's origin.
  void Draw(VPainter& painter) override;
  // The item under the point selected; a double click opens it.
  bool MouseDown(VClic& clic) override;
  // Arrows, Home and End move the selection; Enter and Return open it.
  int16_t HandleKey(VKeySwitch& key) override;

  // After those of VScrolledView.
  // One cell drawn in its own coordinates (0, 0, cell width, cell height); extra: the cell is drawn
  // alone, not as part of the whole view, so that its background must be laid first.
  virtual void DrawItem(VPainter& painter, int32_t item, bool selected, bool extra);

  int32_t CountItems() const;
  int32_t GetColumns() const;
  int32_t GetRows() const;
  int32_t GetCellWidth() const { return fCellWidth; }
  int32_t GetCellHeight() const { return fCellHeight; }
  void SetCellSize(int32_t width, int32_t height);
  // The item (1-based) whose cell holds the content point; 0 outside every item.
  int32_t ItemAt(int32_t x, int32_t y) const;
  // The cell of the item in content coordinates.
  void GetCellOrigin(int32_t item, int32_t* x, int32_t* y) const;
  int32_t GetSelectedItem() const { return fSelected; }
  // Out-of-range numbers select nothing; with notify the selection command goes up.
  void SetSelectedItem(int32_t item, bool notify);
  // The selected cell brought into view.
  void RevealSelection();
  // The scroll height recomputed from the list's count: cell height times rows.
  void UpdateScrollHeight();
  VValueMultiple* GetList() const { return fList; }
  void SetList(VValueMultiple* list);
  int32_t GetSelectionCommand() const { return fSelectionCommand; }
  int32_t GetOpenCommand() const { return fOpenCommand; }

 protected:
  void SendCommand(int32_t command);

 private:
  VValueMultiple* fList;
  int32_t fCellWidth;
  int32_t fCellHeight;
  int32_t fSelectionCommand;
  int32_t fOpenCommand;
  int32_t fSelected = 0;
};
