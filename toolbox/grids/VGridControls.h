// The controls a grid shows in the cells of a column: a check box for Booleans and numbers shown as
// check boxes, a drop-down arrow for a column that offers a list. One control view per column
// (VGridControlView) is moved over each cell as the grid draws or clicks it; it holds the drawn control
// (VGridControl) and the command that carries its value: 20001 a check box's long or Boolean, 20000 a
// drop-down's items and the chosen text. The drop-down opens its items in a list of its own
// (VGridDropDownList) at most 7 rows high.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolbox/grids/VGridStyles.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VTextDropDown.h"
#include "toolbox/views/VView.h"

class VClic;
class VCommand;
class VGridColumn;
class VPainter;
class VPoint;
class VRect;

enum : int32_t { kGridDropDownCommand = 20000, kGridCheckBoxCommand = 20001 };

// A drop-down's command: the items (Macintosh texts) as its value array, no current item.
std::unique_ptr<VCommand> MakeGridDropDownCommand(const std::vector<std::string>& items);

class VGridControl : public VObject {
 public:
  VGridControl(VFrame* host, int32_t commandNumber);
  ~VGridControl() override = default;

  // A point in the control's rectangle makes a click there; true when the control took it.
  virtual bool HandleClickAt(const VPoint& point);
  virtual void Draw(VPainter& painter);
  virtual bool Click(VClic& clic) = 0;
  virtual void Activate() {}
  virtual void Deactivate() {}

  // The host's rectangle (in its parent) inset by 2, the control's size placed in it by the alignments.
  void GetRect(VRect& rect) const;
  bool HitTest(const VPoint& point) const;
  enum : int32_t { kStart = 0, kCentre = 1, kEnd = 2 };
  void SetAlignment(int32_t horizontal, int32_t vertical) {
    horizontalAlignment = horizontal;
    verticalAlignment = vertical;
  }
  void GetAlignment(int32_t* horizontal, int32_t* vertical) const {
    *horizontal = horizontalAlignment;
    *vertical = verticalAlignment;
  }
  void SetControlSize(int16_t width, int16_t height) {
    controlWidth = width;
    controlHeight = height;
  }
  void GetControlSize(int16_t* width, int16_t* height) const {
    *width = controlWidth;
    *height = controlHeight;
  }
  void SetPressed(bool on) { fPressed = on; }
  bool IsPressed() const { return fPressed; }
  void SetTitle(const VString& title) { fTitle.AssignString(title); }
  const VString& GetTitle() const { return fTitle; }
  void SetFont(const VGridFont& font) { fFont.CopyFrom(font, -1); }
  const VGridFont& GetFont() const { return fFont; }
  void SetColumn(VGridColumn* column) { fColumn = column; }
  VGridColumn* GetColumn() const { return fColumn; }
  VFrame* GetHost() const { return fHost; }
  VCommand* GetCommand() const { return fCommand; }
  bool IsEnabled() const;

 protected:
  VFrame* fHost;
  VCommand* fCommand;
  VStr<255> fTitle;
  VGridFont fFont;
  VGridColumn* fColumn = nullptr;
  bool fPressed = false;
  int32_t horizontalAlignment = kStart;
  int32_t verticalAlignment = kEnd;
  int16_t controlWidth = 0;
  int16_t controlHeight = 0;
};

// A long cycles 0, 1, 2 (off, on, mixed); a Boolean flips.
class VGridCheckBox : public VGridControl {
 public:
  VGridCheckBox(VFrame* host, bool threeState);
  void Draw(VPainter& painter) override;
  bool Click(VClic& clic) override;
  bool IsThreeState() const { return fThreeState; }
  // 0 off, 1 on, 2 mixed, as the command holds it.
  int32_t GetState() const;

 private:
  bool fThreeState;
};

class VGridDropDownList;

class VGridDropDown : public VGridControl {
 public:
  explicit VGridDropDown(VFrame* host);
  ~VGridDropDown() override;
  void Draw(VPainter& painter) override;
  bool Click(VClic& clic) override;
  void Activate() override;
  void Deactivate() override;
  VGridDropDownList* GetList() const { return fList; }

 private:
  VGridDropDownList* fList;  // a child of the host, which deletes it
};

class VGridControlView : public VView {
 public:
  VGridControlView(VFrame* parent, std::unique_ptr<VCommand> command);
  ~VGridControlView() override;

  bool ContainsPoint(const VPoint& point) const override;
  void Draw(VPainter& painter) override;
  VCommand* GetCommand(int32_t number) override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;

  virtual bool HandleClickAt(const VPoint& point);
  virtual bool Click(VClic& clic);
  virtual bool IsCheckBox() const { return false; }
  virtual bool IsDropDown() const { return false; }

  void SetEnabled(bool on);
  bool IsEnabled() const;
  void SetPressed(bool on);
  void SetFont(const VGridFont& font);
  void SetColumn(VGridColumn* column);
  void SetControlTitle(const VString& title);
  // The command's value becomes these items (Macintosh texts); the choice is cleared.
  void SetItems(const std::vector<std::string>& items);
  VGridControl* GetControl() const { return fControl.get(); }
  VCommand* GetCommand() const { return fCommand.get(); }
  // Moves the view over a cell, in its parent's coordinates.
  void PlaceOver(int32_t x, int32_t y, int32_t width, int32_t height);
  // The message the control sent since it was last asked: 20001 a check box clicked, 20000 a choice.
  int32_t TakeMessage();

  // Where the control shares the cell with text: the rectangle shrinks clear of the control.
  void ShrinkForControl(VRect& rect) const;
  void ShrinkForControlVertically(VRect& rect) const;

 protected:
  void SetControl(std::unique_ptr<VGridControl> control) { fControl = std::move(control); }

 private:
  std::unique_ptr<VCommand> fCommand;
  std::unique_ptr<VGridControl> fControl;
  int32_t fMessage = 0;
};

class VGridCheckBoxView : public VGridControlView {
 public:
  VGridCheckBoxView(VFrame* parent, bool holdsLong);
  bool IsCheckBox() const override { return true; }
};

class VGridDropDownView : public VGridControlView {
 public:
  VGridDropDownView(VFrame* parent, const std::vector<std::string>& items);
  bool IsDropDown() const override { return true; }
  VGridDropDown* GetDropDown() const { return static_cast<VGridDropDown*>(GetControl()); }
};

// The items of a cell's drop-down: the host's command 20000 holds them and the choice. Its popup is a
// text list in a vertical scroller that fills the drop window; popupBounds holds where it may open, the
// fourth value the height available (-1 while unknown).
class VGridDropDownList : public VTextDropDown {
 public:
  explicit VGridDropDownList(VFrame* host);
  int32_t GetListHeight(int32_t space) override;
  int32_t GetListWidth(int32_t) override { return GetPopupWidth(); }
  bool HasList() override { return HasItems(); }
  void FillDropWindow(VDropWindow* window) override;
  void EmptyDropWindow() override;
  void Draw(VPainter&) override {}
  void Paint(VPainter&) override {}

  int32_t GetPopupHeight() const;
  int32_t GetPopupWidth() const { return GetWidth(); }
  bool HasItems() const;
  // The scroller and its list over the rectangle of the open drop window.
  void BuildPopup(const VRect& rect);
  void DeletePopup();
  void SetPopupBounds(int32_t left, int32_t top, int32_t right, int32_t available);
  void GetPopupBounds(int32_t bounds[4]) const { std::copy(popupBounds, popupBounds + 4, bounds); }
  VTextDropDownList* GetPopupList() const { return popupList; }
  int32_t GetPopupItemHeight() const { return itemHeight; }

  // Pixels of the screen for a size in points (72 a inch), truncated.
  static int32_t PointsToPixels(int32_t points);
  // Rows of the list at most: more items scroll.
  static constexpr int32_t kMostRows = 7;

 private:
  VDropWindow* fWindow = nullptr;  // the drop window while the popup is built in it
  VViewScroller* scroller = nullptr;
  VTextDropDownList* popupList = nullptr;
  int32_t itemHeight;
  int32_t popupBounds[4] = {-1, -1, -1, -1};
};
