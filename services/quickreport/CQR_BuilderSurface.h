// CQR_BuilderSurface: the frame inside the area's toolbars that shows the editing surface of the
// report (the field list beside the grid) and takes the mouse on it: a press on a field drags it
// onto the grid, a press on the grid selects, a press on the cell already selected types over it in
// the surface's text entry.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "toolbox/views/VFrame.h"

class CQR_BuilderPlugin;
class CQR_ColResizeDragger;
class VClic;
class CQR_FontInfo;
class CQR_VFrameTextEdit;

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

// The display formats offered for a field type, each as its name and the format it gives.
std::vector<std::pair<std::string, std::string>> QRDisplayFormatEntries(int16_t fieldType);

class CQR_BuilderSurface : public VFrame {
 public:
  CQR_BuilderSurface(CQR_BuilderPlugin* area, const VShape* shape);
  ~CQR_BuilderSurface() override;
  CQR_BuilderSurface(const CQR_BuilderSurface&) = delete;
  CQR_BuilderSurface& operator=(const CQR_BuilderSurface&) = delete;

  void Draw(VPainter& painter) override;
  bool MouseDown(VClic& clic) override;
  bool RightMouseDown(VClic& clic) override;
  // The column-resize cursor over a column's border, the text cursor over the one selected cell
  // (which a click types over), else the arrow.
  int32_t GetCursorIdAt(const VPoint& point) override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;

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
  // The commands of the context menu of the cell under the point, 0 for a separator, a negative
  // kQR...Submenu for a submenu; none where the area offers no menu.
  std::vector<int32_t> ContextMenuCommands(int32_t x, int32_t y);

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
  void PlaceEditor(int32_t x, int32_t y, int32_t w, int32_t h, int16_t redraw);
  // The entry shows the cell's font, size and style.
  void ApplyCellFont(const CQR_FontInfo& font);

  CQR_BuilderPlugin* fArea;
  bool fEditingCross = false;
  CQR_VFrameTextEdit* fEditor = nullptr;  // a child frame, which a frame does not free: the surface does
};
