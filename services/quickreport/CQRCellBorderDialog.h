// CQRCellBorderDialog: the dialog "NQR Borders" that sets the lines around the selected cells of a
// quick report: the six lines of the block (its outer four and the two inner ones) as check boxes, the
// line kind they take (chosen in the area "vChooser", CQRBorderChooser), presets (all, row, column,
// border, bottom, none) and Restore; the area "vPreview" (CQRBorderViewer) draws the block's lines as
// they stand. The result set holds the lines the user set; a line still mixed leaves each cell's own
// line as it is.
#pragma once

#include "services/quickreport/CQR_CellBorders.h"
#include "toolbox/dialogs/VDialQ9.h"
#include "toolbox/views/VFrame.h"

// The block's six lines drawn as a preview: the outer four around it and, when the block has them,
// the inner ones across its middle.
class CQRBorderViewer : public VFrame {
 public:
  CQRBorderViewer() : VFrame(nullptr) {}
  void SetBorders(const CQR_CellBorders& set) { fBorders = set; }
  const CQR_CellBorders& Borders() const { return fBorders; }
  void SetInnerLines(bool vertical, bool horizontal) { fVerticalInner = vertical, fHorizontalInner = horizontal; }
  void Draw(VPainter& painter) override;

 private:
  CQR_CellBorders fBorders;  // all hairlines in black at first
  bool fVerticalInner = true, fHorizontalInner = true;
};

// The five line kinds, no line first, one item a row, each drawn in the chooser's colour; a click
// chooses the item under it.
class CQRBorderChooser : public VFrame {
 public:
  CQRBorderChooser() : VFrame(nullptr) {}
  static constexpr int32_t kItems = 5;
  int32_t SelectedItem() const { return fSelected; }  // 1 to 5: item n is line kind n - 1
  void SelectItem(int32_t item);
  void SetColor(int32_t color) { fColor = color; }
  int32_t Color() const { return fColor; }
  int32_t ItemHeight() const { return GetHeight() / kItems > 0 ? GetHeight() / kItems : 1; }
  void Draw(VPainter& painter) override;
  bool MouseDown(VClic& clic) override;

 private:
  int32_t fSelected = 2;
  int32_t fColor = 0;  // red + 256 green + 65536 blue, black at first
};

class CQRCellBorderDialog : public VDialQ9 {
 public:
  // Inner lines are offered only for a block of several columns or several rows.
  CQRCellBorderDialog(const CQR_CellBorders& set, bool verticalInner, bool horizontalInner);
  ~CQRCellBorderDialog() override;

  const CQR_CellBorders& Result() const { return fResult; }
  // The lines the check boxes and presets have set so far.
  const CQR_CellBorders& Shown() const { return fShown; }

  bool BindAreas() override;
  VPlugIn* CreateAreaView(const std::string& areaName, AreaCallData* data) override;
  bool AfterOpen() override;
  CQRBorderChooser* Chooser() const { return fChooser; }
  CQRBorderViewer* Viewer() const { return fViewer; }
  void ObjectClicked(const std::string& name, int16_t page) override;
  bool CanAccept(const std::string& name, int16_t page) override;
  // A line's colour of a standard colour code.
  static int32_t StandardColour(int32_t code);

 private:
  void Reset();
  // The pop-up "arColors" gives the chooser its colour.
  void ColourChosen();
  CQR_BorderLine CurrentLine();
  void SetBoxes(bool top, bool hInner, bool bottom, bool left, bool vInner, bool right);
  // The preview shows the lines set so far.
  void ShowLines();

  CQR_CellBorders fOpening;
  CQR_CellBorders fResult;
  CQR_CellBorders fShown;
  bool fVerticalInner, fHorizontalInner;
  CQRBorderChooser* fChooser = nullptr;  // owned by their panels
  CQRBorderViewer* fViewer = nullptr;
};

// The dialog while it runs, null otherwise.
CQRCellBorderDialog* RunningBorderDialog();
