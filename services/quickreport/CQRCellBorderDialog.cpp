/*
 * Lets the user put a line of a chosen kind and colour on the sides and inner lines of a set of
 * cells, with a preview. The chooser holds the current line; a check box or a preset button writes
 * it into the shown set, and the preview is drawn again from that. Three sets are kept apart: the
 * opening one, which "bRestore" brings back, the shown one, which clicks change, and the result,
 * which takes over the shown set on acceptance. The two views are created on request, so the code
 * that uses them allows for their absence.
 */
#include "services/quickreport/CQRCellBorderDialog.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/porting/TbResources.h"
#include "services/quickreport/QuickReportState.h"
#include "toolbox/graphics/ShellHelperServices.h"
#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/views/VClic.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/VPlugIn.h"

namespace {

CQRCellBorderDialog*& Running() { return CurrentQuickReportState().borderDialog; }

constexpr char kFormName[] = "NQR Borders";
constexpr char kChooserArea[] = "vChooser";
constexpr char kPreviewArea[] = "vPreview";
constexpr int32_t kPreviewInset = 10;
constexpr char kColours[] = "arColors";
// The colour names of the pop-up, items 1 to 8 standard colours, 9 another colour.
// The colours' names: in a list of their own, the builder's style submenu having list 14909 in the one
// resource file that holds both.
constexpr int16_t kColourNames = 14911;
// The chooser's names of its kinds 0, 1 and 2 (items 4, 5 and 6; 3 names the mixed kind), beside the
// display-format submenu's title, item 1 of the same list.
constexpr int16_t kChooserTexts = 14910, kChooserFirstText = 4;
constexpr int32_t kHalfPointKind = 2;
constexpr int16_t kChooserFont = 5;
constexpr int32_t kChooserInset = 5;
constexpr int32_t kBlack = 10;
// The standard colour each pop-up item gives.
constexpr int32_t kItemColours[] = {kBlack, 13, 12, 16, 11, 15, 14, 0};
// The item after them runs the system's colour dialog.
constexpr int32_t kOtherColourItem = 9;
constexpr int16_t kDialogWaitParameter = 13;  // the time-out
constexpr int32_t kDialogWaitValue = -43200;

struct Box {
  const char* name;
  int32_t side;
};
// The order is that of the arguments of SetBoxes, which walks both lists with one index; changing
// it here alone would put lines on the wrong sides.
constexpr Box kBoxes[] = {{"chkTop", CQR_CellBorders::kTop},   {"chkHInner", CQR_CellBorders::kInnerHorizontal},
                          {"chkBottom", CQR_CellBorders::kBottom}, {"chkLeft", CQR_CellBorders::kLeft},
                          {"chkVInner", CQR_CellBorders::kInnerVertical}, {"chkRight", CQR_CellBorders::kRight}};

}  // namespace

void CQRBorderViewer::Draw(VPainter& painter) {
  const int32_t left = kPreviewInset, top = kPreviewInset;
  // At least 2 units are kept between opposite edges, so that even in a tiny area the middle
  // differs from both: 10 and 12 give 11.
  const int32_t right = std::max(left + 2, GetWidth() - kPreviewInset), bottom = std::max(top + 2, GetHeight() - kPreviewInset);
  const int32_t middleX = (left + right) / 2, middleY = (top + bottom) / 2;
  painter.SetFillRGB(0xFFFFFF);
  painter.FillRectCoords(0, 0, GetWidth(), GetHeight());
  const CQR_BorderLine none = NoBorderLine();
  const CQR_BorderLine& l = fBorders[CQR_CellBorders::kLeft];
  const CQR_BorderLine& t = fBorders[CQR_CellBorders::kTop];
  const CQR_BorderLine& r = fBorders[CQR_CellBorders::kRight];
  const CQR_BorderLine& b = fBorders[CQR_CellBorders::kBottom];
  // The last four arguments are the lines met at the two ends: left and right for a horizontal
  // line, top and bottom for a vertical one, with none where the preview has no further cell.
  DrawBorderLine(painter, t, true, left, top, right, top, l, none, r, none);
  DrawBorderLine(painter, b, true, left, bottom, right, bottom, l, none, r, none);
  DrawBorderLine(painter, l, false, left, top, left, bottom, t, none, b, none);
  DrawBorderLine(painter, r, false, right, top, right, bottom, t, none, b, none);
  if (fHorizontalInner)
    DrawBorderLine(painter, fBorders[CQR_CellBorders::kInnerHorizontal], true, left, middleY, right, middleY, l, none, r, none);
  if (fVerticalInner)
    DrawBorderLine(painter, fBorders[CQR_CellBorders::kInnerVertical], false, middleX, top, middleX, bottom, t, none, b, none);
}

void CQRBorderChooser::SelectItem(int32_t item) {
  // A number outside the list leaves the selection as it was, as when a click lands below the last
  // item.
  if (item >= 1 && item <= kItems) fSelected = item;
}

void CQRBorderChooser::Draw(VPainter& painter) {
  const int32_t height = ItemHeight(), width = GetWidth();
  painter.SetFillRGB(0xFFFFFF);
  painter.FillRectCoords(0, 0, width, GetHeight());
  for (int32_t item = 1; item <= kItems; ++item) {
    const int32_t top = (item - 1) * height;
    if (item == fSelected) {
      painter.SetFillRGB(0xD0D0D0);
      painter.FillRectCoords(0, top, width, height);
    }
    // Items count from 1 and kinds from 0, so item 2 is kind 1, the hairline.
    const int32_t kind = item - 1;
    // No line, the hairline and the half-point line are named; the others are shown as they print.
    if (kind <= kHalfPointKind) {
      // Kind 0 takes text 4 of the list and kind 2 text 6.
      const std::string name = TbIndText(kChooserTexts, int16_t(kChooserFirstText + kind));
      VStr<255> text;
      text.FromCString(name.c_str(), kCharSetMac);
      painter.SetFontByNumber(kChooserFont);
      // The name of the empty line stays black, since such a line has no colour to show; the other
      // two names appear in the chosen colour.
      if (kind == 0) painter.SetTextColor(kBlack);
      else painter.SetTextRGB(COLORREF(fColor));
      painter.DrawTextInBox(text, 0, 1, kChooserInset, top, width - 2 * kChooserInset, height, true);
      continue;
    }
    CQR_BorderLine line = NoBorderLine();
    line.kind = uint8_t(kind);
    line.SetColor(fColor);
    // A sample stands alone: no line meets its ends.
    const CQR_BorderLine none = NoBorderLine();
    DrawBorderLine(painter, line, true, kChooserInset, top + height / 2, width - kChooserInset, top + height / 2, none,
                   none, none, none);
  }
}

bool CQRBorderChooser::MouseDown(VClic& clic) {
  // With items 20 units high, a click at 45 gives 45 / 20 + 1 = item 3.
  SelectItem(clic.GetY() / ItemHeight() + 1);
  Invalidate(0);
  return true;
}

// All three sets start out equal, so the result is the opening set for as long as nothing is
// accepted.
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

bool CQRCellBorderDialog::BindAreas() {
  BindAreaCallback(kChooserArea);
  BindAreaCallback(kPreviewArea);
  // The pop-up's entries must stay in the order of kItemColours, because ColourChosen uses the
  // item's number to index that table.
  FillFromResource(kColours, TbFourCC("STR#"), kColourNames);
  return true;
}

// Builds the panel for one of the two areas and keeps a pointer to the view inside it, through
// which the dialog later sets colours, lines and selection. Any other area name gets null.
VPlugIn* CQRCellBorderDialog::CreateAreaView(const std::string& areaName, AreaCallData* data) {
  if (areaName != kChooserArea && areaName != kPreviewArea) return nullptr;
  auto* panel = new VPlugIn(this, data ? data->name : nullptr, data);
  if (areaName == kChooserArea) {
    fChooser = new CQRBorderChooser;
    panel->SetContent(fChooser);
  } else {
    fViewer = new CQRBorderViewer;
    panel->SetContent(fViewer);
  }
  return panel;
}

bool CQRCellBorderDialog::AfterOpen() {
  Running() = this;
  Reset();
  return true;
}

// The viewer is given the set only here, so a change to the shown set has to be followed by this
// call to become visible.
void CQRCellBorderDialog::ShowLines() {
  if (!fViewer) return;
  fViewer->SetBorders(fShown);
  fViewer->Invalidate(0);
}

// Serves both the opening and "bRestore", and therefore puts back the colour, the line kind and
// the boxes as well as the borders.
void CQRCellBorderDialog::Reset() {
  fResult = fOpening;
  fShown = fOpening;
  // A preset is offered only when the inner lines it draws exist: "bColumn" needs the vertical
  // one, "bRow" the horizontal one and "bAll" both.
  EnableObject("chkVInner", fVerticalInner);
  EnableObject("bColumn", fVerticalInner);
  EnableObject("chkHInner", fHorizontalInner);
  EnableObject("bRow", fHorizontalInner);
  EnableObject("bAll", fVerticalInner && fHorizontalInner);
  if (fViewer) fViewer->SetInnerLines(fVerticalInner, fHorizontalInner);
  // Item 1 is black, the same colour the chooser receives below.
  SetVariableLong(kColours, 1);
  if (fChooser) {
    fChooser->SetColor(StandardColour(kBlack));
    fChooser->SelectItem(2);  // a hairline
    fChooser->Invalidate(0);
  }
  // A mixed line leaves its box off but stays in the shown set, so accepting without touching that
  // side hands it back unchanged.
  for (const Box& b : kBoxes) SetVariableLong(b.name, IsDrawn(fOpening[b.side]) == 1 && fOpening[b.side].kind != kQRMixedLine);
  ShowLines();
}

// Builds the line that a box or preset applies. Item 4 gives kind 3, and without a chooser the
// line is a hairline.
CQR_BorderLine CQRCellBorderDialog::CurrentLine() {
  CQR_BorderLine line = NoBorderLine();
  line.kind = uint8_t(fChooser ? fChooser->SelectedItem() - 1 : kQRHairline);
  if (fChooser) line.SetColor(fChooser->Color());
  return line;
}

// Sets all the offered sides at once: a side passed as false loses its line, it does not keep the
// earlier one.
void CQRCellBorderDialog::SetBoxes(bool top, bool hInner, bool bottom, bool left, bool vInner, bool right) {
  const bool on[] = {top, hInner, bottom, left, vInner, right};
  const CQR_BorderLine current = CurrentLine(), none = NoBorderLine();
  for (size_t i = 0; i < std::size(kBoxes); ++i) {
    const bool inner = kBoxes[i].side == CQR_CellBorders::kInnerVertical || kBoxes[i].side == CQR_CellBorders::kInnerHorizontal;
    const bool offered = kBoxes[i].side == CQR_CellBorders::kInnerVertical     ? fVerticalInner
                         : kBoxes[i].side == CQR_CellBorders::kInnerHorizontal ? fHorizontalInner
                                                                                : true;
    // An inner line that is not offered keeps both its value and its box, even when "bNone" clears
    // the rest.
    if (inner && !offered) continue;
    fShown[kBoxes[i].side] = on[i] ? current : none;
    SetVariableLong(kBoxes[i].name, on[i] ? 1 : 0);
  }
  ShowLines();
}

int32_t CQRCellBorderDialog::StandardColour(int32_t code) {
  COLORREF colour = RGB(0, 0, 0);
  SharedLookColor(code, &colour);
  // A line's colour is the same red + 256 green + 65536 blue.
  return int32_t(colour & 0xFFFFFF);
}

// Changes only the chooser's colour. Lines already in the shown set keep theirs until a box or a
// preset applies the current line again.
void CQRCellBorderDialog::ColourChosen() {
  const int32_t item = GetVariableLong(kColours);
  if (!fChooser) return;
  if (item == kOtherColourItem) {
    // The process takes a long time-out while the dialog waits for the user.
    DoDatabaseParameter(1, kDialogWaitParameter, kDialogWaitValue);
    uint32_t colour = uint32_t(fChooser->Color()) & 0xFFFFFF;
    // Without a colour from the system's dialog the chooser keeps the one it had.
    if (!gVSystem || !gVSystem->ChooseColor(colour)) return;
    fChooser->SetColor(int32_t(colour));
    fChooser->Invalidate(0);
    return;
  }
  // An item outside the table is dropped before it can serve as an index.
  if (item < 1 || item > int32_t(std::size(kItemColours))) return;
  // The pop-up counts from 1 and the table from 0, so item 2 reads entry 1, which is code 13.
  fChooser->SetColor(StandardColour(kItemColours[item - 1]));
  fChooser->Invalidate(0);
}

// The pop-up and the buttons return at once, as their handlers do their own redrawing; what goes
// on from there is looked up among the check boxes.
void CQRCellBorderDialog::ObjectClicked(const std::string& name, int16_t) {
  if (name == kColours) return ColourChosen();
  if (name == "bRestore") return Reset();
  if (name == "bNone") return SetBoxes(false, false, false, false, false, false);
  if (name == "bBottom") return SetBoxes(false, false, true, false, false, false);
  // The arguments run top, inner horizontal, bottom, left, inner vertical, right, so a plain frame
  // has the second and the fifth off.
  if (name == "bBorder") return SetBoxes(true, false, true, true, false, true);
  if (name == "bAll") return SetBoxes(true, true, true, true, true, true);
  if (name == "bColumn") return SetBoxes(true, false, true, true, true, true);
  if (name == "bRow") return SetBoxes(true, true, true, true, false, true);
  // The result still equals the opening set at this point, so switching a box off shows that side
  // as it was when the dialog opened.
  for (const Box& b : kBoxes)
    if (name == b.name) fShown[b.side] = GetVariableLong(b.name) != 0 ? CurrentLine() : fResult[b.side];
  ShowLines();
}

bool CQRCellBorderDialog::CanAccept(const std::string&, int16_t) {
  // From here on Result gives the edited set; without this step the caller would get the opening
  // one.
  fResult = fShown;
  return true;
}

CQRCellBorderDialog* RunningBorderDialog() { return Running(); }
