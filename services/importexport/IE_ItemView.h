// IE_ItemView: one mapping column of the import or export pane, in the pane's header strip over its
// column of the preview. A column holds its descriptor (the settings' IE_Field at its place), its
// width (a drag's or a typed one; else the pane's default), and in fixed-width text its width box
// with the box's command. It draws its header and its preview cells, tells the part of its header a
// point is over, and answers the clicks, the mouse resting over it and the box's typed widths. The
// pane (IE_Dialog) keeps the list of columns, their order and the selection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/porting/TbTypes.h"

class IE_Dialog;
class IE_Field;
class VPainter;

// The parts of a column's header that a point can be over.
enum : int16_t {
  kLeftEdgePart = 0,
  kRightEdgePart = 1,
  kNamePart = 2,
  kMenuButtonPart = 3,
  kHeaderPart = 4,
  kSourceNamePart = 5,  // a data source column's name, under the field's
};

class IE_ItemView {
 public:
  IE_ItemView(IE_Dialog& pane, IE_Field* descriptor);
  virtual ~IE_ItemView() = default;
  IE_ItemView(const IE_ItemView&) = delete;
  IE_ItemView& operator=(const IE_ItemView&) = delete;

  IE_Field* Descriptor() const { return fDescriptor; }
  // The column takes another descriptor in place of its own, which goes; the column keeps its name
  // and its width. Null when the pane no longer holds the column.
  IE_Field* ReplaceDescriptor(std::unique_ptr<IE_Field> descriptor);
  // The column's place in the pane, from 0; -1 once the pane no longer holds it.
  int32_t Index() const;

  // The width in pixels: the one dragged or typed, else 110, or in fixed-width text the pixels of
  // its characters.
  int32_t Width() const;
  void SetWidth(int32_t pixels) { fOwnWidth = pixels < 0 ? 0 : pixels; }
  bool HasOwnWidth() const { return fOwnWidth >= 0; }
  void ForgetWidth() { fOwnWidth = -1; }
  // The descriptor's width in characters, and the pixels that follow (none for 0 characters).
  void SetChars(int32_t chars);

  // The part of the header under a point of the column (its coordinates).
  virtual int16_t HitTestPart(int16_t x, int16_t y) const;
  // The same for a header of that width.
  static int16_t PartAt(int16_t x, int16_t y, int16_t width);
  // The type icon shown at the left: 1150 plus its field's type, else its descriptor's; -1 for none.
  virtual int16_t TypeIcon() const;
  // The tip over a part of the header: the item's whole title, its table with it; empty for none.
  virtual std::string TipText(int16_t part, int16_t y) const;

  // The header, its left at `left` in the painter's coordinates, shown `shown` pixels wide.
  virtual void Draw(VPainter& painter, int32_t left, int32_t top, int32_t shown);
  // One preview cell in a row at `rowTop`; false when the column begins right of the visible area
  // (the columns after it are not asked).
  bool DrawCell(VPainter& painter, const std::string& text, int32_t left, int32_t rowTop, int32_t rowHeight,
                int32_t visibleLeft, int32_t visibleRight);

  // The mouse over the column (the header's point x, y): the tip over its name or the rest of its
  // header, shown once until the mouse leaves (HideTip).
  void TrackMouse(int16_t x, int16_t y);
  bool TipShown() const { return fTipShown; }
  void HideTip();
  // The edges a drag moves: the right one always, the left one but for the first column's.
  bool OverMovableEdge(int16_t x, int16_t y) const;

  // A press on the header: the width box is typed in; the right button opens the format menu; the
  // edges start a drag; else the click that selects (the pane's rules; a plain click held opens the
  // column's menu), and in a fixed-width import
  // a press carried a few pixels sideways splits the column there.
  void Press(int16_t x, int16_t y, uint16_t modifiers, bool rightButton, TbPoint where);
  void ClickColumn(int16_t part, uint16_t modifiers, TbPoint where);
  // A plain click held for 20 ticks without moving away: the column's menu opens at the click.
  bool HeldForMenu(TbPoint where) const;

  // Fixed-width text: the box holding the width in characters, bound to a command of the pane.
  void AddWidthBox(int16_t command) { fWidthCommand = command; }
  void RemoveWidthBox();
  int16_t WidthCommand() const { return fWidthCommand; }
  bool HasWidthBox() const { return fWidthCommand != 0; }
  // The box in the column's coordinates (empty without one).
  TbRect WidthBoxRect() const;
  // Typing: the box takes the column's width as its text; digits, backspace; the text taken or
  // dropped.
  void EditWidthBox();
  bool Edited() const { return fEdited; }
  const std::string& BoxText() const { return fBoxText; }
  bool TypeKey(char key);
  void CancelEdit();
  // The text typed taken: a number of at most 32767 goes to HandleWidthCommand, anything else is refused.
  void CommitWidthBox();
  // A width typed in the box: taken by the pane's rule of the format, else refused (a beep).
  void HandleWidthCommand(int32_t chars);

 protected:
  IE_Dialog& fPane;
  IE_Field* fDescriptor;
  int32_t fOwnWidth = -1;
  int16_t fWidthCommand = 0;
  bool fEdited = false;
  std::string fBoxText;
  bool fTipShown = false;
};

// An import column: the file's column at its place, the field that receives it or none.
class IE_ImportItemView : public IE_ItemView {
 public:
  using IE_ItemView::IE_ItemView;
};

// An export column: one field or variable written, in output order.
class IE_ExportItemView : public IE_ItemView {
 public:
  using IE_ItemView::IE_ItemView;
};

// A data source table's column in an ODBC export, the field that fills it under its name.
class IE_ODBCExportItemView : public IE_ExportItemView {
 public:
  using IE_ExportItemView::IE_ExportItemView;
  int16_t HitTestPart(int16_t x, int16_t y) const override;
  // No type until a field fills it.
  int16_t TypeIcon() const override;
  std::string TipText(int16_t part, int16_t y) const override;
};

// An ODBC import column: an import column of the data source's table.
class IE_ODBCImportItemView : public IE_ImportItemView {
 public:
  using IE_ImportItemView::IE_ImportItemView;
};
