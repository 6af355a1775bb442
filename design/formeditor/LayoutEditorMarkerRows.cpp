// LayoutEditorMarkerRows: the output markers typed in the property list. Row 60 is the detail, 61 the
// header, 62 to 71 the additional headers, 72 the footer, 73 to 82 the breaks; row 83 names none.
#include <algorithm>
#include <vector>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/TableForms.h"

namespace {

constexpr int32_t kDetailRow = 60, kHeaderRow = 61, kFirstHeaderRow = 62, kFooterRow = 72, kFirstBreakRow = 73;
constexpr int32_t kNoMarkerRow = 83;
constexpr char kMarkerStep[] = "Marker";

int16_t IndexOfRow(int32_t property) {
  if (property == kDetailRow) return kMarkerDetail;
  if (property == kHeaderRow) return kMarkerHeader;
  if (property == kFooterRow) return kMarkerFooter;
  if (property >= kFirstHeaderRow && property < kFooterRow) return int16_t(kMarkerFirstExtraHeader + property - kFirstHeaderRow);
  if (property >= kFirstBreakRow && property < kNoMarkerRow) return int16_t(kMarkerFirstBreak + property - kFirstBreakRow);
  return -1;
}

}  // namespace

bool LayoutEditor::GetMarkerProperty(int32_t property, PropertyValue* value) const {
  const int16_t index = IndexOfRow(property);
  if (index < 0 || !MarkerInUse(index)) return false;
  *value = PropertyValue::Number(MarkerPosition(index));
  return true;
}

int16_t LayoutEditor::SetMarkerFromProperty(int32_t property, const int32_t* value) {
  const int16_t index = IndexOfRow(property);
  if (index < 0 || !HasFormEntry()) return -1;
  if (!value) {
    // Emptied: only an additional header or a break (while another stays) goes.
    if (!MarkerInUse(index) || index < kMarkerFirstBreak) return -1;
    BeginUndoStep(kMarkerStep);
    if (!RemoveMarker(index)) {
      DropUndoStep();
      return -1;
    }
    SetModified();
    return 1;
  }
  const bool header = index >= kMarkerFirstExtraHeader;
  int16_t low = 0, high = 0, target = index;
  const bool adding = !MarkerInUse(index);
  if (!adding) {
    MarkerLimits(index, false, &low, &high);
  } else {
    // A row past those in use adds the next one of its kind, after the last in use and before the
    // detail (an additional header) or the footer (a break).
    const int16_t count = header ? HeaderCount() : BreakCount();
    if (count >= (header ? kMostHeaderMarkers : kMostBreakMarkers)) return -1;
    const int16_t first = header ? int16_t(kMarkerFirstExtraHeader) : int16_t(kMarkerFirstBreak);
    target = int16_t(first + count);
    low = MarkerPosition(count > 0 ? int16_t(target - 1) : header ? int16_t(kMarkerHeader) : int16_t(kMarkerDetail));
    high = MarkerPosition(header ? int16_t(kMarkerDetail) : int16_t(kMarkerFooter));
  }
  if (*value < low || *value > high) return -1;
  if (!adding && MarkerPosition(index) == *value) return 0;
  BeginUndoStep(kMarkerStep);
  if (adding) {
    bool refused = false;
    const int16_t last = int16_t(target - 1);
    // The copy of the last in use (or of the header, for the first additional header) is the new one.
    const int16_t from = header && target == kMarkerFirstExtraHeader ? int16_t(kMarkerHeader) : last;
    if (AddMarkerCopy(from, &refused) != target || refused) {
      DropUndoStep();
      return -1;
    }
  }
  MoveMarkerTo(target, int16_t(*value), false);
  SetModified();
  return 1;
}
