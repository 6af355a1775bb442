#include "services/quickreport/CQRCellBorderDialog.h"

#include <iterator>
#include <string>
#include <vector>

#include "services/quickreport/QuickReportState.h"

namespace {

CQRCellBorderDialog*& Running() { return CurrentQuickReportState().borderDialog; }

constexpr char kFormName[] = "NQR Borders";
constexpr char kKinds[] = "arKinds";

struct Box {
  const char* name;
  int32_t side;
};
constexpr Box kBoxes[] = {{"chkTop", CQR_CellBorders::kTop},   {"chkHInner", CQR_CellBorders::kInnerHorizontal},
                          {"chkBottom", CQR_CellBorders::kBottom}, {"chkLeft", CQR_CellBorders::kLeft},
                          {"chkVInner", CQR_CellBorders::kInnerVertical}, {"chkRight", CQR_CellBorders::kRight}};

}  // namespace

CQRCellBorderDialog::CQRCellBorderDialog(const CQR_CellBorders& set, bool verticalInner, bool horizontalInner)
    : VDialQ9(nullptr, kFormName, true),
      fOpening(set),
      fResult(set),
      fShown(set),
      fVerticalInner(verticalInner),
      fHorizontalInner(horizontalInner) {
  SetTitle("Borders");
}

CQRCellBorderDialog::~CQRCellBorderDialog() {
  if (Running() == this) Running() = nullptr;
}

bool CQRCellBorderDialog::AfterOpen() {
  Running() = this;
  SetTextArray(kKinds, {"Hairline", "Half point", "One point", "Two points"});
  Reset();
  return true;
}

void CQRCellBorderDialog::Reset() {
  fResult = fOpening;
  fShown = fOpening;
  EnableObject("chkVInner", fVerticalInner);
  EnableObject("bColumn", fVerticalInner);
  EnableObject("chkHInner", fHorizontalInner);
  EnableObject("bRow", fHorizontalInner);
  EnableObject("bAll", fVerticalInner && fHorizontalInner);
  SetVariableLong(kKinds, 1);
  for (const Box& b : kBoxes) SetVariableLong(b.name, IsDrawn(fOpening[b.side]) == 1 && fOpening[b.side].kind != kQRMixedLine);
}

CQR_BorderLine CQRCellBorderDialog::CurrentLine() {
  CQR_BorderLine line = NoBorderLine();
  const int32_t item = GetVariableLong(kKinds);
  line.kind = uint8_t(item >= 1 && item <= 4 ? item : 1);
  return line;
}

void CQRCellBorderDialog::SetBoxes(bool top, bool hInner, bool bottom, bool left, bool vInner, bool right) {
  const bool on[] = {top, hInner, bottom, left, vInner, right};
  const CQR_BorderLine current = CurrentLine(), none = NoBorderLine();
  for (size_t i = 0; i < std::size(kBoxes); ++i) {
    const bool inner = kBoxes[i].side == CQR_CellBorders::kInnerVertical || kBoxes[i].side == CQR_CellBorders::kInnerHorizontal;
    const bool offered = kBoxes[i].side == CQR_CellBorders::kInnerVertical     ? fVerticalInner
                         : kBoxes[i].side == CQR_CellBorders::kInnerHorizontal ? fHorizontalInner
                                                                                : true;
    if (inner && !offered) continue;
    fShown[kBoxes[i].side] = on[i] ? current : none;
    SetVariableLong(kBoxes[i].name, on[i] ? 1 : 0);
  }
}

void CQRCellBorderDialog::ObjectClicked(const std::string& name, int16_t) {
  if (name == "bRestore") return Reset();
  if (name == "bNone") return SetBoxes(false, false, false, false, false, false);
  if (name == "bBottom") return SetBoxes(false, false, true, false, false, false);
  if (name == "bBorder") return SetBoxes(true, false, true, true, false, true);
  if (name == "bAll") return SetBoxes(true, true, true, true, true, true);
  if (name == "bColumn") return SetBoxes(true, false, true, true, true, true);
  if (name == "bRow") return SetBoxes(true, true, true, true, false, true);
  for (const Box& b : kBoxes)
    if (name == b.name) fShown[b.side] = GetVariableLong(b.name) != 0 ? CurrentLine() : fResult[b.side];
}

bool CQRCellBorderDialog::CanAccept(const std::string&, int16_t) {
  fResult = fShown;
  return true;
}

CQRCellBorderDialog* RunningBorderDialog() { return Running(); }
