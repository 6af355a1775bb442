/*
 * Asks for a percentage and scales the whole form by it. ScaleFormAfterAsking runs the dialog
 * modally and, unless Open returns false, hands the percentage and the pictures choice to
 * ScaleObjects, which begins an undo step, scales the objects page by page and then the form's
 * markers. In the dialog a click either sets a fixed percentage or opens the ratio field, whose
 * value is read only in Accepted.
 */
#include "design/formeditor/ScaleDialog.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "design/formeditor/LayoutEditor.h"

namespace {

constexpr char kScaleForm[] = "Scale";
constexpr int16_t kModalDialog = 1;
// These nearly cancel each other: a marker at 100 goes to 134 and then back to 100, the half of
// 100.5 being dropped.
constexpr int16_t kLarger = 134, kSmaller = 75;

// The number the name ends with: 3 for "r3", 0 for none.
int32_t TrailingNumber(const std::string& name) {
  size_t at = name.size();
  while (at > 0 && name[at - 1] >= '0' && name[at - 1] <= '9') --at;
  return at == name.size() ? 0 : std::atoi(name.c_str() + at);
}

}  // namespace

CScaleDialog::CScaleDialog() : VDialQ9(nullptr, kScaleForm, true) { SetWindowType(2, false, false, true); }

bool CScaleDialog::BeforeOpen() {
  SetVariableLong("r1", 0);
  SetVariableLong("r2", 1);
  SetVariableLong("r3", 0);
  SetVariableLong("cb4", 0);
  SetVariableLong("vRatio", 100);
  return true;
}

bool CScaleDialog::AfterOpen() {
  SetObjectEnterable("vRatio", false);
  FocusObject("r1");
  return true;
}

void CScaleDialog::SetCustom(bool custom) {
  // Without this, a second click on a choice of the same kind would move the focus again.
  if (custom == fCustom) return;
  fCustom = custom;
  SetObjectEnterable("vRatio", custom);
  FocusObject(custom ? "vRatio" : "r1");
}

void CScaleDialog::ObjectClicked(const std::string& name, int16_t) {
  switch (TrailingNumber(name)) {
    case 1: fPercent = kLarger; SetCustom(false); break;
    case 2: fPercent = kSmaller; SetCustom(false); break;
    case 3: SetCustom(true); break;
    case 4: fPictures = !fPictures; break;
    default: break;
  }
}

bool CScaleDialog::Accepted() {
  // The ratio is limited before the cast, so an entry of 40000 becomes 32767 instead of wrapping
  // to a negative number.
  if (fCustom) fPercent = int16_t(std::clamp<int32_t>(GetVariableLong("vRatio"), -32768, 32767));
  return true;
}

bool ScaleFormAfterAsking(LayoutEditor& editor) {
  CScaleDialog dialog;
  if (!dialog.Open(0, kModalDialog)) return false;
  editor.ScaleObjects(dialog.Percent(), dialog.ScalesPictures());
  return true;
}

void LayoutEditor::ScaleObjects(int16_t percent, bool pictures) {
  BeginUndoStep("Scale");
  // Every page, page 0 behind the others too, from the last.
  for (int16_t page = int16_t(PageCount() - 1); page >= 0; --page)
    for (LayoutObject* o = GetLayoutObjectAt(page); o; o = o->next) o->Scale(percent, pictures);
  ScaleMarkers(percent);
  SetModified();
}

void LayoutEditor::ScaleMarkers(int16_t percent) {
  if (!fHasFormEntry) return;
  // The footer, header and detail, the breaks in use and the additional headers in use: all of them,
  // so that they keep their order.
  const int32_t breaks = std::clamp<int32_t>(FormEntryWord(kFormEntryBreakCount), 1, kMostBreakMarkers);
  const int32_t headers = std::clamp<int32_t>(FormEntryWord(kFormEntryHeaderCount), 0, kMostHeaderMarkers);
  std::vector<int32_t> markers;
  for (int32_t m = 0; m < kMarkerFirstBreak + breaks; ++m) markers.push_back(m);
  for (int32_t m = 0; m < headers; ++m) markers.push_back(kMarkerFirstExtraHeader + m);
  for (int32_t m : markers) {
    const int32_t at = kFormEntryMarkers + 2 * m;
    // Multiplied in 32 bits before dividing, so 150 at 75 percent gives 112; a negative result is
    // then stored as 0.
    const int32_t scaled = int32_t(FormEntryWord(at)) * percent / 100;
    SetFormEntryWord(at, int16_t(std::clamp<int32_t>(scaled, 0, 0x7FFF)));
  }
}
