// CQRCellBorderDialog: the dialog "NQR Borders" that sets the lines around the selected cells of a
// quick report: the six lines of the block (its outer four and the two inner ones) as check boxes, the
// line kind they take, presets (all, row, column, border, bottom, none) and Restore. The result set
// holds the lines the user set; a line still mixed leaves each cell's own line as it is.
#pragma once

#include "services/quickreport/CQR_CellBorders.h"
#include "toolbox/dialogs/VDialQ9.h"

class CQRCellBorderDialog : public VDialQ9 {
 public:
  // Inner lines are offered only for a block of several columns or several rows.
  CQRCellBorderDialog(const CQR_CellBorders& set, bool verticalInner, bool horizontalInner);
  ~CQRCellBorderDialog() override;

  const CQR_CellBorders& Result() const { return fResult; }
  // The lines the check boxes and presets have set so far.
  const CQR_CellBorders& Shown() const { return fShown; }

  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  bool CanAccept(const std::string& name, int16_t page) override;

 private:
  void Reset();
  CQR_BorderLine CurrentLine();
  void SetBoxes(bool top, bool hInner, bool bottom, bool left, bool vInner, bool right);

  CQR_CellBorders fOpening;
  CQR_CellBorders fResult;
  CQR_CellBorders fShown;
  bool fVerticalInner, fHorizontalInner;
};

// The dialog while it runs, null otherwise.
CQRCellBorderDialog* RunningBorderDialog();
