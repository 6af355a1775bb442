// VFormObject_PictureMenuButtonBase: what picture menus (active kind 17, VFormObject_PictureMenu) and
// picture buttons (kind 27, VFormObject_PictureButton) share. Both
// show one cell of a picture cut into columns x rows equal cells (numbered from 1 row by row). The
// format gives columns;rows;picture, then for a menu its margins and options, for a button its
// options and animation ticks; the picture is ":n" (a picture of the program's resources), "?n"
// (the structure's picture library) or the name of a picture variable, read again at each drawing
// and click. A button's value is its shown cell from 0: a click steps to the next switchable cell,
// a two-cell button toggles, option 0x02 wraps, option 0x20 returns to the first cell, option 0x80
// keeps the last cell for the disabled look. A menu's value is the chosen cell: a click opens the
// whole picture under the object and a click on a cell chooses it (elsewhere: closes it). A button
// with animation ticks steps through its cells by itself in the window's idle passes (a click then
// raises the click event without stepping); a button steps forward only.
#pragma once

#include <cstdint>
#include <string>

#include "forms/runtime/VFormObject_Control.h"
#include "platform/porting/TbTypes.h"

// The settings a picture menu or picture button reads from its format: columns;rows;picture, then
// a menu's margins and options (menu layout) or a button's options and animation ticks.
struct VPictureButtonInfoBlock {
  VPictureButtonInfoBlock() = default;
  VPictureButtonInfoBlock(const std::string& format, bool menuLayout) { ParseSettings(format, menuLayout); }
  void ParseSettings(const std::string& format, bool menuLayout);

  int32_t columns = 0, rows = 0;
  int32_t horizontalMargin = 0, verticalMargin = 0;
  uint32_t options = 0;
  int32_t animationTicks = 0;
  std::string pictureName;  // ":n", "?n" or a variable name (at most 31 characters)
};
// Cell n of a picture of that rectangle, the leftover pixels going to the later cells; false when
// there is no such cell.
bool PictureCellRect(int32_t cell, const TbRect& picture, int32_t columns, int32_t rows, TbRect* out);
// The cell under the point (one on a boundary belongs to the earlier cell), notFound outside.
int32_t PictureCellAtPoint(const TbRect& picture, int32_t columns, int32_t rows, int32_t notFound, TbPoint point);

class VFormObject_PictureMenuButtonBase : public VFormObject_Control {
 public:
  VFormObject_PictureMenuButtonBase(VFormContext* context, RuntimeObjectRecord* record, int32_t page);
  ~VFormObject_PictureMenuButtonBase() override;

  void MouseEnter() override;
  void MouseLeave() override;
  bool IsMouseInside() const { return fMouseInside; }
  bool IsInteractive() const override { return !IsDisabled(); }
  bool CanTakeFocus(int16_t) const override { return false; }
  // A picture button steps its cell (or starts its animation); a picture menu opens its picture,
  // and a press there chooses the cell under it.
  void TrackPictureButton(int32_t clickCount);
  void TrackPictureMenu(int16_t v, int16_t h);
  bool HitTestVisible(int16_t v, int16_t h) const override;
  bool IsPoppedUp() const override { return fMenuOpen; }
  // The idle pass's animation step of a button that animates.
  void IdlePictureButton();
  // One idle step of an animated button at that tick count; true when it moved to its next cell.
  bool AnimationStep(uint32_t now);

  bool IsMenu() const { return GetRecord()->kind == kActivePictureMenu; }
  const VPictureButtonInfoBlock& Settings() const { return fSettings; }
  // The number of cells a click steps through.
  int32_t SwitchableCells() const;
  // The cell drawn now (from 1).
  int32_t ShownCell() const;
  bool IsMenuOpen() const { return fMenuOpen; }
  // The open menu's picture, in window coordinates.
  TbRect MenuPictureRect() const;
  // The format changed: the settings are read again.
  void FormatChanged();

 protected:
  TbHandle Picture() const;
  // The picture of the variable the settings name ("<>" first for an interprocess one), read anew
  // at each drawing and click; null when it holds none.
  TbHandle ReadPictureVariable() const;
  void DrawPictureButtonObject(VPainter& painter) const;
  void DrawPictureMenuObject(VPainter& painter) const;
  // The object's cell at the destination: its value's (the next for a picture button, whose first
  // cell is value 0), the disabled cell or the roll-over cell as the settings ask.
  void DrawPictureChoiceObject(VPainter& painter, const TbRect& destination, bool pictureButton) const;

 private:
  void Step();
  int32_t CellOf(bool pictureButton) const;
  void DrawPictureCell(VPainter& painter, const TbRect& destination, int32_t cell, bool dim) const;
  void DrawMenu(VPainter& painter) const;
  void InvalidateMenu() const;

  VPictureButtonInfoBlock fSettings;
  mutable TbHandle fResourcePicture = nullptr;  // a copy of the picture resource, owned
  bool fMenuOpen = false;
  int16_t currentItem = 0;  // an open menu's value when it opened, framed in the menu
  bool fMouseInside = false;  // a roll-over button under the mouse shows its roll-over cell
  bool fAnimationStarted = false;
  uint32_t fLastStep = 0;     // the tick of the last animation step
};

// A picture menu: its chosen cell, and the whole picture to choose from while open.
class VFormObject_PictureMenu : public VFormObject_PictureMenuButtonBase {
 public:
  using VFormObject_PictureMenuButtonBase::VFormObject_PictureMenuButtonBase;
  void Draw(VPainter& painter) override;
  void HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) override;
};

// A picture button: the cell it has stepped to, its roll-over and animation.
class VFormObject_PictureButton : public VFormObject_PictureMenuButtonBase {
 public:
  using VFormObject_PictureMenuButtonBase::VFormObject_PictureMenuButtonBase;
  void Draw(VPainter& painter) override;
  void HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) override;
  void Idle(bool mouseDown) override;
};
