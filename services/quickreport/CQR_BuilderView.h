// CQR_BuilderView: what the two surfaces of a quick report's editor share, the list's grid
// (CQR_BuilderListView) and the cross table's nine cells (CQR_BuilderXView). A surface is a scrolled
// view in its own scroller inside the area that owns the report; it draws the ruler above its grid,
// keeps the place a dragged field would go (the drop target while it moves, the mark drawn there, the
// place of the last drop until it is read) and takes the mouse on itself: a press on a field of the
// list drags it onto the grid, a press on the grid selects, a press on the cell already selected types
// over it in the surface's in-place entry. The entry's changes are written into the cell at the next
// idle pass (message 3000 marks the commit 3001 pending), so that many changes make one commit.
// Indexes of drops and columns are the surface's own; points are the content's.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "services/quickreport/CRulerView.h"
#include "toolbox/views/VScrolledView.h"

class CQR_BuilderPlugin;
class CQR_ColResizeDragger;
class CQR_Document;
class CQR_FontInfo;
class CQR_VFrameTextEdit;
class VClic;
class VPainter;
class VTextMenu;

// The submenus of a context menu, as ContextMenuCommands lists them: the font, the size, the
// styles, the alignments, the text colour and the display formats of the clicked column.
enum : int32_t {
  kQRFontSubmenu = -1000,
  kQRSizeSubmenu = -1001,
  kQRColourSubmenu = -1002,
  kQRAlignmentSubmenu = -1006,
  kQRStyleSubmenu = -1007,
  kQRFormatSubmenu = -2606,
};
// The string lists of the context menu: its title and its submenus' (font, size, style,
// alignment, colour), the sizes, the alignments (by type, left, centre, right), the styles
// (plain, bold, italic, underline) and the display formats' title.
constexpr int16_t kQRMenuTitlesList = 14906;
constexpr int32_t kQRColumnResizeCursor = 9008;
constexpr int32_t kQRTextCursor = 1;
constexpr int16_t kQRSizesList = 14907;
constexpr int16_t kQRAlignmentsList = 14908;
constexpr int16_t kQRStylesList = 14909;
constexpr int16_t kQRFormatTitleList = 14910;
// The entry's text is written into its cell: sent to the surface at the idle pass after a change.
constexpr int32_t kQRCommitCellEdit = 3001;

// The display formats offered for a field type, each as its name and the format it gives.
std::vector<std::pair<std::string, std::string>> QRDisplayFormatEntries(int16_t fieldType);

class CQR_BuilderView : public VScrolledView {
 public:
  // A surface of an area on screen lies in the area's scroller and has its entry, hidden between
  // edits; one of an area made by a command has no parent and no entry.
  CQR_BuilderView(VFrame* owner, CQR_BuilderPlugin* area);
  ~CQR_BuilderView() override;
  CQR_BuilderView(const CQR_BuilderView&) = delete;
  CQR_BuilderView& operator=(const CQR_BuilderView&) = delete;

  CQR_Document& Report() const;
  CQR_BuilderPlugin* Area() const { return fArea; }
  CRulerView& Ruler() { return fRuler; }

  // A drag over the view: the place under the point is the drop target; an accepted drop keeps its
  // place until GetDropIndex reads it.
  void DragOver(int32_t x, int32_t y) { fDropTarget = DropIndexAt(x, y); }
  void DragLeft() { fDropTarget = 0; }
  void AcceptDrop(int32_t x, int32_t y) { fPendingDrop = DropIndexAt(x, y); }
  int32_t GetDropIndex();
  void SetDropMark(int32_t mark) { fDropMark = mark; }
  int32_t DropMark() const { return fDropMark; }

  // The drop index at a point of the surface, 0 where nothing is taken.
  virtual int32_t DropIndexAt(int32_t x, int32_t y) = 0;
  // The field at a drop index put there; false when the index takes none.
  virtual bool DropField(int16_t field, int32_t index) = 0;
  // The editor's commands on the selection; false when not handled.
  virtual bool DoCommand(int32_t command) = 0;
  virtual bool IsCommandEnabled(int32_t command) = 0;
  virtual bool IsCommandChecked(int32_t command) = 0;
  virtual int32_t GetColumnWidth(int32_t index) = 0;
  virtual void SetColumnWidth(int32_t index, int32_t width) = 0;
  // Whether the selection spans several columns and several rows, for the border dialog's inner lines.
  virtual void GetInnerBorderChoices(bool* vertical, bool* horizontal) = 0;
  virtual bool IsListView() const = 0;
  // The surface drawn over the given extent (at least the view's).
  virtual void DrawSurface(VPainter& painter, int32_t width, int32_t height) = 0;
  // The extent of what the surface shows: the field list, the ruler and the grid.
  virtual void GetExtent(int32_t* width, int32_t* height) = 0;
  // A primary click at a point of the surface; true when the selection changed.
  virtual bool Click(int32_t x, int32_t y) = 0;

  // The frame's part.
  void Draw(VPainter& painter) override;
  bool MouseDown(VClic& clic) override;
  bool RightMouseDown(VClic& clic) override;
  // The column-resize cursor over a column's border, the text cursor over the one selected cell
  // (which a click types over), else the arrow.
  int32_t GetCursorIdAt(const VPoint& point) override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  // The pending command is sent to the surface itself.
  void Idle(bool mouseDown) override;
  // A scroll ends the edit under way (what it committed stays).
  void ShiftOrigin(int32_t dx, int32_t dy) override;
  int32_t PendingCommand() const { return fPendingCommand; }
  // The content's size follows the surface's extent; the scroller's bars follow.
  void UpdateContentSize();

  // The entry opened over a grid cell with the cell's text (all selected) and font; false when the
  // cell takes no typed text. An edit under way ends first.
  bool StartCellEdit(int32_t column, int32_t row);
  // The same over a cell of the cross table (index 0 to 8).
  bool StartCrossCellEdit(int32_t index);
  // The entry's text written into its cell, the entry left open; false when nothing is edited.
  bool CommitCellEdit();
  // The edit ends, its text kept; false when none was under way.
  bool EndCellEdit();
  bool IsEditingCell() const;
  CQR_VFrameTextEdit* Editor() const { return fEditor; }
  // The rectangle scrolled into sight (it is clipped to what shows), the entry moved over it.
  void ShowEditorAt(int32_t x, int32_t y, int32_t w, int32_t h, int16_t redraw);
  // The commands of the context menu of the cell under the point, 0 for a separator, a negative
  // kQR...Submenu for a submenu; none where the area offers no menu.
  std::vector<int32_t> ContextMenuCommands(int32_t x, int32_t y);

 protected:
  CQR_BuilderPlugin* fArea;
  CRulerView fRuler;
  int32_t fDropMark = 0;
  int32_t fDropTarget = 0;
  int32_t fPendingDrop = 0;

 private:
  bool CrossMouseDown(VClic& clic);
  // A field pressed in the list is dragged until the release and dropped on the surface in use.
  // It carries the field in the area's drag kind; the frame under the mouse that accepts it marks
  // where it would go and takes it at the release.
  void DragField(const VClic& press, int16_t field, int32_t dx, int32_t dy);
  void TrackResize(CQR_ColResizeDragger& resize, int32_t dx, int32_t dy);
  // The context menu of the cell under the point: the commands that apply to it.
  void ShowContextMenu(int32_t x, int32_t y);
  void AddFormatSubmenu(VTextMenu& menu, VPainter* painter, int32_t kind, int32_t x, int32_t y);
  // The entry shows the cell's font, size and style.
  void ApplyCellFont(const CQR_FontInfo& font);

  bool fEditingCross = false;
  CQR_VFrameTextEdit* fEditor = nullptr;  // a child frame, freed with the view
  int32_t fPendingCommand = 0;
  bool fPlacingEditor = false;
};
