/*
 * Edits working copies of a report's page header and footer and hands them back on acceptance.
 * AfterOpen fills the form's lists, loads both parts from the report, then shows one of them. From
 * then on the form's variables hold the shown part: ReadPart moves them into the part and ShowPart
 * moves a part out to them, so a part must be read before the other is shown. A click ends in
 * ReadPart and DrawPreview, which draws from the parts and not from the form. CanAccept reads once
 * more and writes both parts to the report.
 */
#include "services/quickreport/CQRHeadersFootersDialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "services/quickreport/CQR_Output.h"
#include "services/quickreport/CQR_Printer_Output.h"
#include "services/quickreport/CReportPrintSession.h"
#include "services/quickreport/QuickReportCodes.h"
#include "services/quickreport/QuickReportState.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/RealHelpers.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"

namespace {

constexpr char kFormName[] = "NQR Headers Footers";
constexpr int16_t kTexts = 852;
constexpr int16_t kNumberFormats = 74;
// First positions in string list 852: 38 and 39 name the two parts, 40 to 42 the units, 43 to 45
// the codes.
constexpr int16_t kPartTexts = 38, kUnitTexts = 40, kCodeTexts = 43;
constexpr double kPointsPerInch = 72;
// Prepare and ShowPart loop over these with a literal 7 and ReadPart bounds its index by 7, so a
// size added here needs those changed too.
constexpr int32_t kSizes[] = {9, 10, 12, 14, 18, 24, 36};
constexpr const char* kCodes[] = {"#P", "#H", "#D"};
constexpr const char* kTextVariables[] = {"vLeft", "vCenter", "vRight"};
// The first box is plain; box k + 1 stands for bit k of the font's style.
constexpr const char* kFaces[] = {"cbFace404", "cbFace405", "cbFace406", "cbFace407", "cbFace408", "cbFace409"};
constexpr const char* kPlacements[] = {"bImgLeft", "bImgCenter", "bImgRight"};
// Pictures shown in a form are scaled into their box, keeping their proportions.
constexpr char kScaledPicture[] = "\x06";

// The part owns the clone, so editing it leaves the report's picture alone. No picture, or one
// without data, gives null.
std::unique_ptr<VPicture> CopyOf(const VPicture* picture) {
  const VImageData* image = picture ? picture->GetPicture() : nullptr;
  if (!image || !image->HasData()) return nullptr;
  return std::make_unique<VPicture>(image->Clone());
}


CQR_DialHeadersFooters*& Running() { return CurrentQuickReportState().headersDialog; }

// The bytes are in kCharSetMac, whatever the name says. WriteToReport and ReadPart convert back
// with the same character set, so they must change together.
std::string Utf8(const VString& text) {
  char buffer[1024] = {};
  text.ToCString(buffer, sizeof buffer, kCharSetMac);
  return buffer;
}

// The list counts from 1 and the vector from 0: the name at index i is item i + 1 of the pop-up.
// Without gVSystem the result is empty.
std::vector<std::string> FontNames() {
  std::vector<std::string> names;
  if (!gVSystem) return names;
  const VArrayString& list = gVSystem->GetFontList(true);
  for (int32_t i = 1; i <= list.GetCount(); ++i) {
    VStr<255> name;
    list.GetString(name, nullptr, i);
    names.push_back(Utf8(name));
  }
  return names;
}

}  // namespace

CQR_DialHeadersFooters::CQR_DialHeadersFooters(CQR_Document& report)
    : VDialQ9(nullptr, kFormName, true), fReport(report) {
  SetTitle("Headers and Footers");
}

// The slot is cleared only while it still points here, so another dialog registered since then
// keeps its place.
CQR_DialHeadersFooters::~CQR_DialHeadersFooters() {
  if (Running() == this) Running() = nullptr;
}

// Unit 0 is points, 1 centimetres, 2 inches: 36 points give 1.27 in unit 1 and 0.5 in unit 2.
double CQR_DialHeadersFooters::ToUnit(int32_t points, int32_t unit) {
  switch (unit) {
    case 1: return points / kPointsPerInch * 2.54;
    case 2: return points / kPointsPerInch;
    default: return points;
  }
}

// The inverse of ToUnit: 1.27 in unit 1 is 1.27 * 72 / 2.54 = 36 points.
int32_t CQR_DialHeadersFooters::FromUnit(double value, int32_t unit) {
  double points = value;
  if (unit == 1) points = value * kPointsPerInch * 0.39370078740157477;
  if (unit == 2) points = value * kPointsPerInch;
  // A height is whole points, kept where a page's band can be.
  if (!std::isfinite(points) || points < 0) points = 0;
  // The upper limit lets WriteToReport and DrawPreview narrow a typed height to int16_t.
  if (points > 32767) points = 32767;
  return RealToLong(&points);
}

// Must run before ShowPart, which selects items of the lists filled here. Items count from 1,
// hence k + 1 throughout.
bool CQR_DialHeadersFooters::Prepare() {
  for (const char* name : {"tCodeLeft", "tCodeCenter", "tCodeRight"}) {
    ClearStringArray(name);
    for (int16_t k = 0; k < 3; ++k) SetArrayElementText(name, int16_t(k + 1), TbIndText(kTexts, int16_t(kCodeTexts + k)));
  }
  ClearStringArray("tEditWhat");
  for (int16_t k = 0; k < 2; ++k) SetArrayElementText("tEditWhat", int16_t(k + 1), TbIndText(kTexts, int16_t(kPartTexts + k)));
  ClearStringArray("tUnits");
  for (int16_t k = 0; k < 3; ++k) SetArrayElementText("tUnits", int16_t(k + 1), TbIndText(kTexts, int16_t(kUnitTexts + k)));
  SetTextArray("arFont402", FontNames());
  ClearLongArray("arSize403");
  for (int16_t k = 0; k < 7; ++k) SetArrayElementNumber("arSize403", int16_t(k + 1), kSizes[k]);
  SetObjectFormat("vImgPreview", kScaledPicture);
  SetObjectFormat("vPreview", kScaledPicture);
  return true;
}

bool CQR_DialHeadersFooters::AfterOpen() {
  Running() = this;
  Prepare();
  LoadFromReport();
  SetVariableLong("tEditWhat", fEditingHeader ? 1 : 2);
  SetVariableLong("bWithFrame", fWithFrame);
  ShowPart();
  DrawPreview();
  return true;
}

// Band 0 is the header and band 1 the footer, the same order as fParts. Each band has one font,
// kept at column 0 of its row.
void CQR_DialHeadersFooters::LoadFromReport() {
  for (int32_t which = 0; which < 2; ++which) {
    Part& p = fParts[which];
    p.height = fReport.GetBandHeight(which);
    for (int32_t j = 0; j < 3; ++j) {
      VText text;
      fReport.GetBandText(which, j, text);
      p.texts[j] = Utf8(text);
    }
    fReport.GetFont(0, which == 0 ? kQRPageHeaderRow : kQRPageFooterRow, p.font);
    p.picture = CopyOf(fReport.GetBandPicture(which));
    p.mode = fReport.GetBandPictureMode(which);
  }
  fUnit = uint8_t(fReport.GetHeightUnit());
  fWithFrame = fReport.GetFrame() ? 1 : 0;
}

// Both parts are written, not just the one shown, so the shown one must have gone through ReadPart
// first. The pictures stay owned by the parts.
void CQR_DialHeadersFooters::WriteToReport() {
  for (int32_t which = 0; which < 2; ++which) {
    const Part& p = fParts[which];
    fReport.SetBandHeight(which, int16_t(p.height));
    for (int32_t j = 0; j < 3; ++j) {
      VText text;
      text.AppendBytes(p.texts[j].data(), int32_t(p.texts[j].size()), kCharSetMac);
      fReport.SetBandText(which, j, text);
    }
    fReport.SetFont(0, which == 0 ? kQRPageHeaderRow : kQRPageFooterRow, p.font);
  }
  fReport.SetHeightUnit(fUnit);
  fReport.SetFrame(fWithFrame != 0);
  for (int32_t which = 0; which < 2; ++which) fReport.SetBandPicture(which, fParts[which].picture.get(), fParts[which].mode);
}

void CQR_DialHeadersFooters::ShowHeight() {
  SetVariableLong("tUnits", fUnit + 1);
  // Points are shown as whole numbers; the other two units take their format from item 2 of the
  // number formats list.
  SetVariableFormat("vHeight", fUnit == 0 ? std::string("### ##0") : TbIndText(kNumberFormats, 2));
  SetVariableReal("vHeight", ToUnit(Shown().height, fUnit));
}

double CQR_DialHeadersFooters::TypedHeight() { return GetVariableReal("vHeight"); }

void CQR_DialHeadersFooters::ShowPart() {
  Part& p = Shown();
  ShowHeight();
  for (int32_t j = 0; j < 3; ++j) SetVariableLongText(kTextVariables[j], p.texts[j]);
  const std::vector<std::string> fonts = FontNames();
  const std::string name = Utf8(p.font.fontName);
  // A font that is not in the list leaves the pop-up at 0, and ReadPart then keeps the part's font
  // name as it was.
  int32_t at = 0;
  for (size_t i = 0; i < fonts.size(); ++i)
    if (fonts[i] == name) at = int32_t(i + 1);
  SetVariableLong("arFont402", at);
  int32_t size = 0;
  for (int32_t k = 0; k < 7; ++k)
    if (kSizes[k] == p.font.size) size = k + 1;
  // A size off the list is kept in element 0, with no item selected.
  if (size == 0) SetArrayElementNumber("arSize403", 0, p.font.size);
  SetVariableLong("arSize403", size);
  SetVariableLong(kFaces[0], p.font.style == 0);
  // Style 5 has bits 0 and 2 set, so it ticks kFaces[1] and kFaces[3]; plain is ticked only for
  // style 0.
  for (int32_t k = 0; k < 5; ++k) SetVariableLong(kFaces[k + 1], p.font.style != 0 && (p.font.style >> k & 1));
  SetObjectEnterable("vImgPreview", true);
  SetObjectVisible("bImgDiscover", false);
  SetVariablePictureFromObject("vImgPreview", p.picture.get());
  for (int32_t k = 0; k < 3; ++k) SetVariableLong(kPlacements[k], p.mode == k ? 1 : 0);
}

// Stores into whichever part fEditingHeader selects at this moment, so it has to run before that
// flag changes.
void CQR_DialHeadersFooters::ReadPart() {
  Part& p = Shown();
  p.height = FromUnit(TypedHeight(), fUnit);
  for (int32_t j = 0; j < 3; ++j) p.texts[j] = GetVariableLongText(kTextVariables[j]);
  const int32_t font = GetVariableLong("arFont402");
  if (font > 0) {
    VStr<63> name;
    name.FromCString(GetArrayElementText("arFont402", int16_t(font)).c_str(), kCharSetMac);
    p.font.SetFontName(name);
  }
  const int32_t size = GetVariableLong("arSize403");
  // With nothing selected this reads element 0, where ShowPart put a size off the list: 11 points
  // come back as 11. A value outside 1 to 999 leaves the size unchanged.
  const int32_t points = GetArrayElementNumber("arSize403", int16_t(size >= 0 && size <= 7 ? size : 0));
  if (points > 0 && points < 1000) p.font.size = int16_t(points);
  // A ticked plain box overrides the others. Otherwise the bits are gathered: boxes 1 and 3 give 1
  // | 4 = 5.
  uint8_t style = 0;
  if (GetVariableLong(kFaces[0]) != 1)
    for (int32_t k = 0; k < 5; ++k)
      if (GetVariableLong(kFaces[k + 1]) == 1) style |= uint8_t(1 << k);
  p.font.style = style;
  // The placement is the radio button's; a picture pasted into the form replaces the part's.
  if (p.picture)
    for (int32_t k = 0; k < 3; ++k)
      if (GetVariableLong(kPlacements[k]) == 1) p.mode = k;
  // The part takes ownership of the returned picture and its previous one is freed; null leaves
  // the part without a picture.
  p.picture.reset(GetVariablePicture("vImgPreview"));
}

// The code is added at the end of the text: code 2 turns "At " into "At #H". A pop-up with no
// selection gives 0, which is ignored.
void CQR_DialHeadersFooters::InsertCode(int32_t code, const char* variable) {
  if (code < 1 || code > 3) return;
  SetVariableLongText(variable, GetVariableLongText(variable) + kCodes[code - 1]);
}

void CQR_DialHeadersFooters::ObjectClicked(const std::string& name, int16_t) {
  if (name == "tUnits") {
    const int32_t unit = GetVariableLong("tUnits") - 1;
    // The height typed so far stays what it was in the old unit.
    Shown().height = FromUnit(TypedHeight(), fUnit);
    // The unit changes only after the height was read in the old one: 1 typed in unit 2 becomes 72
    // points, which unit 1 then shows as 2.54.
    if (unit >= 0 && unit <= 2) fUnit = uint8_t(unit);
    ShowHeight();
    return;
  }
  if (name == "tEditWhat") {
    const bool header = GetVariableLong("tEditWhat") == 1;
    if (header != (fEditingHeader != 0)) {
      // The fields go into the old part before the flag flips, and only then are they filled from
      // the new one. In another order one part's entries would land in the other.
      ReadPart();
      fEditingHeader = header ? 1 : 0;
      ShowPart();
    }
    return;
  }
  if (name == "bWithFrame") fWithFrame = GetVariableLong("bWithFrame") != 0;
  for (int32_t k = 0; k < 3; ++k)
    if (name == kPlacements[k]) Shown().mode = k;
  if (name == "bAutoHeight" && Shown().picture) {
    // Going through the unit and back applies FromUnit's limits to the picture's height. The field
    // is refreshed at once because the ReadPart below reads the height from it again.
    Shown().height = FromUnit(ToUnit(Shown().picture->GetHeight(), fUnit), fUnit);
    ShowHeight();
  }
  const char* columns[] = {"tCodeLeft", "tCodeCenter", "tCodeRight"};
  for (int32_t j = 0; j < 3; ++j) {
    const std::string column = columns[j];
    if (name == column) InsertCode(GetVariableLong(column.c_str()), kTextVariables[j]);
    // The column's buttons insert the time, the date and the page number.
    const int32_t buttonCodes[] = {2, 3, 1};
    // Button names are the column's name plus 1 to 3: "tCodeLeft1" adds "#H" and "tCodeLeft3" adds
    // "#P" to the left text.
    for (int32_t b = 0; b < 3; ++b)
      if (name == column + std::to_string(b + 1)) InsertCode(buttonCodes[b], kTextVariables[j]);
  }
  // Plain and the five style boxes exclude each other. With none ticked ReadPart gives style 0,
  // the same as plain.
  if (name == kFaces[0]) {
    for (int32_t k = 1; k < 6; ++k) SetVariableLong(kFaces[k], 0);
  } else {
    SetVariableLong(kFaces[0], 0);
  }
  ReadPart();
  DrawPreview();
}

// Records the page as a picture, which needs the printer's page rectangles. Another kind of output
// drops the last drawing; an empty page rectangle keeps it.
void CQR_DialHeadersFooters::DrawPreview() {
  auto* printer = dynamic_cast<CQR_Printer_Output*>(fReport.Output());
  if (!printer || printer->KindCode() != kQRPrinterOutput) {
    fPreview.reset();
    return;
  }
  TbRect page{}, content{};
  printer->GetPageRects(&page, &content);
  const int32_t width = page.right - page.left, height = page.bottom - page.top;
  if (width <= 0 || height <= 0) return;
  VPictureRecorder recorder(nullptr, 0, 0, width, height, true);
  const int32_t left = content.left, top = content.top, right = content.right, bottom = content.bottom;
  const int32_t headerHeight = fParts[0].height, footerHeight = fParts[1].height;
  recorder.SetLineRGB(0);
  recorder.FrameRectCoords(page.left, page.top, width, height);
  recorder.SetLinePattern(2);
  recorder.FrameRectCoords(left, top, right - left, bottom - top);
  recorder.SetLinePattern(1);
  // The header is measured down from the top of the content and the footer up from its bottom:
  // with the bottom at 800 and a footer of 50, its line is at 750.
  recorder.DrawLineCoords(left, top + headerHeight, right, top + headerHeight);
  recorder.DrawLineCoords(left, bottom - footerHeight, right, bottom - footerHeight);
  const TbRect header{int16_t(top), int16_t(left), int16_t(top + headerHeight), int16_t(right)};
  const TbRect footer{int16_t(bottom - footerHeight), int16_t(left), int16_t(bottom), int16_t(right)};
  VShape clip;
  clip.SetPosition(left, top);
  clip.SetSize(right - left, bottom - top);
  // Pictures and texts are confined to the content rectangle, so a band higher than the page
  // cannot draw outside it. The page frame and band lines are drawn before the clip applies.
  recorder.PushClip(false);
  recorder.ClipRect(clip, true);
  // Pictures go first so that the texts lie over them.
  if (fParts[0].picture) PlacePicture(recorder, *fParts[0].picture, int16_t(fParts[0].mode), 0, content);
  if (fParts[1].picture) PlacePicture(recorder, *fParts[1].picture, int16_t(fParts[1].mode), 2, content);
  for (int32_t which = 0; which < 2; ++which) {
    const TbRect& box = which == 0 ? header : footer;
    fParts[which].font.ApplyTo(recorder);
    recorder.SetTextRGB(COLORREF(fParts[which].font.textColor));
    for (int16_t j = 0; j < 3; ++j) {
      VText text;
      text.AppendBytes(fParts[which].texts[j].data(), int32_t(fParts[which].texts[j].size()), kCharSetMac);
      // The text's index j doubles as its horizontal placement, left, centre or right; the next
      // argument is 0 for the header and 2 for the footer.
      recorder.DrawTextInBox(text, j, int16_t(which == 0 ? 0 : 2), box.left, box.top, box.right - box.left,
                             box.bottom - box.top, true);
    }
  }
  recorder.PopClip();
  fPreview.reset(recorder.EndRecordingAsPicture());
  SetVariablePictureFromObject("vPreview", fPreview.get());
}

// The extra ReadPart picks up what was typed since the last click, which no other call has stored
// yet.
bool CQR_DialHeadersFooters::CanAccept(const std::string&, int16_t) {
  ReadPart();
  WriteToReport();
  return true;
}

CQR_DialHeadersFooters* RunningHeadersFootersDialog() { return Running(); }

bool RunHeadersFootersDialog(CQR_Document& report) {
  CQR_DialHeadersFooters dialog(report);
  return dialog.Open(0, kDialogModal);
}
