/*
 * Applies one of three fixed styles to the fonts of a report. A click in the form reaches
 * ObjectClicked, which finds the area by its reference and passes the button's name to ApplyStyle.
 * That changes the report at once, without waiting for the dialog to be accepted.
 */
#include "services/quickreport/CQR_AutoFormatDialog.h"

#include "services/quickreport/CQR_BuilderPlugin.h"
#include "services/quickreport/QuickReportCodes.h"
#include "services/quickreport/QuickReportState.h"
#include "toolbox/dialogs/DialogContexts.h"

namespace {

constexpr char kFormName[] = "NQR_Formatting";

// A style: the size and style bits of the titles, the detail and the break lines.
struct Style {
  const char* button;
  int16_t titleSize;
  uint8_t titleStyle, detailStyle, breakStyle;
};
// A button's name selects its entry, so names must match the form's objects. Style bits combine: 1
// | 4 is 5.
constexpr Style kStyles[] = {
    {"bPlain", 12, 0, 0, 0},
    {"bClassic", 12, 1, 0, 1},
    {"bEmphasis", 14, 1 | 4, 0, 2},
};

CQR_AutoFormatDialog*& Running() { return CurrentQuickReportState().autoFormatDialog; }

// The font is read first so that only the style, and the size if above 0, change; size 0 keeps the
// row's own.
void SetRow(CQR_Document& r, int32_t column, int16_t row, int16_t size, uint8_t style) {
  CQR_FontInfo font;
  r.GetFont(column, row, font);
  if (size > 0) font.size = size;
  font.style = style;
  r.SetFont(column, row, font);
}

}  // namespace

CQR_AutoFormatDialog::CQR_AutoFormatDialog(CQR_BuilderPlugin* area)
    : VDialQ9(nullptr, kFormName, true), fArea(area) {
  SetWindowType(5, true, false, true);
  SetTitle("Automatic Formatting");
}

CQR_AutoFormatDialog::~CQR_AutoFormatDialog() {
  if (Running() == this) Running() = nullptr;
}

bool CQR_AutoFormatDialog::AfterOpen() {
  Running() = this;
  SetVariableLong("nqr_area", fArea ? fArea->Reference() : 0);
  return true;
}

bool CQR_AutoFormatDialog::ApplyStyle(CQR_BuilderPlugin& area, const std::string& name) {
  for (const Style& s : kStyles) {
    if (name != s.button) continue;
    CQR_Document& r = area.Report();
    for (int32_t c = 0; c < r.ColumnCount(); ++c) {
      SetRow(r, c, kQRTitleRow, s.titleSize, s.titleStyle);
      SetRow(r, c, kQRDetailRow, 0, s.detailStyle);
      // The bound is inclusive: a report with 2 break levels has 3 break rows to set, at offsets
      // 0, 1 and 2.
      for (int16_t level = 0; level <= r.BreakLevels(); ++level) SetRow(r, c, int16_t(kQRFirstBreakRow + level), 0, s.breakStyle);
    }
    // The area is told once, after all columns are done. An unknown name changes nothing and does
    // not get here.
    area.ReportChanged();
    return true;
  }
  return false;
}

void CQR_AutoFormatDialog::ObjectClicked(const std::string& name, int16_t) {
  // The area is looked up again: a style never reaches an area that has gone.
  CQR_BuilderPlugin* area = fArea ? FindQuickReportArea(fArea->Reference()) : nullptr;
  if (area) ApplyStyle(*area, name);
}

CQR_AutoFormatDialog* RunningAutoFormatDialog() { return Running(); }

bool RunAutoFormat(CQR_BuilderPlugin* area) {
  if (!area) return false;
  CQR_AutoFormatDialog dialog(area);
  return dialog.Open(0, kDialogModal);
}
