// The output markers of the form's entry as the rulers change them: their order top to bottom is the
// header, the additional headers, the detail, the breaks and the footer, and every change keeps it.
#include <algorithm>
#include <vector>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/TableForms.h"

namespace {

constexpr int16_t kHighest = 0x7FFF;
constexpr int16_t kWidestWidthMarker = 1000;

int32_t MarkerOffset(int32_t index) { return kFormEntryMarkers + 2 * index; }

}  // namespace

int16_t LayoutEditor::BreakCount() const {
  return int16_t(std::clamp<int32_t>(FormEntryWord(kFormEntryBreakCount), 1, kMostBreakMarkers));
}

int16_t LayoutEditor::HeaderCount() const {
  return int16_t(std::clamp<int32_t>(FormEntryWord(kFormEntryHeaderCount), 0, kMostHeaderMarkers));
}

int16_t LayoutEditor::MarkerPosition(int16_t index) const {
  return index >= 0 && index < kFormMarkerCount ? FormEntryWord(MarkerOffset(index)) : int16_t(0);
}

bool LayoutEditor::MarkerInUse(int16_t index) const {
  if (!fHasFormEntry || index < 0 || index >= kFormMarkerCount) return false;
  if (index < kMarkerFirstBreak) return true;
  if (index < kMarkerFirstExtraHeader) return index < kMarkerFirstBreak + BreakCount();
  return index < kMarkerFirstExtraHeader + HeaderCount();
}

std::vector<int16_t> LayoutEditor::MarkersTopDown() const {
  std::vector<int16_t> order;
  if (!fHasFormEntry) return order;
  order.push_back(kMarkerHeader);
  for (int16_t i = 0; i < HeaderCount(); ++i) order.push_back(int16_t(kMarkerFirstExtraHeader + i));
  order.push_back(kMarkerDetail);
  for (int16_t i = 0; i < BreakCount(); ++i) order.push_back(int16_t(kMarkerFirstBreak + i));
  order.push_back(kMarkerFooter);
  return order;
}

bool LayoutEditor::MarkerLimits(int16_t index, bool withBelow, int16_t* low, int16_t* high) const {
  const std::vector<int16_t> order = MarkersTopDown();
  const auto at = std::find(order.begin(), order.end(), index);
  if (at == order.end()) return false;
  *low = at == order.begin() ? int16_t(0) : MarkerPosition(*(at - 1));
  *high = at + 1 == order.end() ? kHighest : MarkerPosition(*(at + 1));
  // The markers below move along: the footer, the lowest of them, stays within the form's coordinates.
  if (withBelow) *high = int16_t(std::max<int32_t>(MarkerPosition(index), kHighest - (MarkerPosition(kMarkerFooter) - MarkerPosition(index))));
  *high = std::max(*high, *low);
  return true;
}

void LayoutEditor::MoveMarkerTo(int16_t index, int16_t position, bool withBelow) {
  const std::vector<int16_t> order = MarkersTopDown();
  const auto at = std::find(order.begin(), order.end(), index);
  if (at == order.end()) return;
  const int32_t by = int32_t(position) - MarkerPosition(index);
  for (auto m = at; m != order.end() && (m == at || withBelow); ++m)
    SetFormEntryWord(MarkerOffset(*m), int16_t(std::clamp<int32_t>(MarkerPosition(*m) + by, 0, kHighest)));
}

bool LayoutEditor::RemoveMarker(int16_t index) {
  if (!MarkerInUse(index)) return false;
  int32_t first = 0, count = 0, countOffset = 0;
  if (index >= kMarkerFirstExtraHeader) {
    first = kMarkerFirstExtraHeader, count = HeaderCount(), countOffset = kFormEntryHeaderCount;
  } else if (index >= kMarkerFirstBreak && BreakCount() > 1) {
    first = kMarkerFirstBreak, count = BreakCount(), countOffset = kFormEntryBreakCount;
  } else {
    return false;  // the footer, the header, the detail and the only break stay
  }
  for (int32_t i = index; i + 1 < first + count; ++i) SetFormEntryWord(MarkerOffset(i), MarkerPosition(int16_t(i + 1)));
  SetFormEntryWord(MarkerOffset(first + count - 1), 0);
  SetFormEntryWord(countOffset, int16_t(count - 1));
  return true;
}

int16_t LayoutEditor::AddMarkerCopy(int16_t index, bool* refused) {
  *refused = false;
  if (!MarkerInUse(index)) return -1;
  if (index == kMarkerFooter) return index;
  if (index == kMarkerDetail) {
    *refused = true;
    return index;
  }
  const bool header = index == kMarkerHeader || index >= kMarkerFirstExtraHeader;
  const int32_t first = header ? kMarkerFirstExtraHeader : kMarkerFirstBreak;
  const int32_t count = header ? HeaderCount() : BreakCount();
  const int32_t most = header ? kMostHeaderMarkers : kMostBreakMarkers;
  if (count >= most) {
    *refused = true;
    // A full set of additional headers still lets the one pressed be dragged.
    return index >= kMarkerFirstExtraHeader ? index : int16_t(-1);
  }
  // The copy takes the place after the one pressed (the header's copy is the first additional header),
  // those after it one index further.
  const int32_t copy = index == kMarkerHeader ? first : index + 1;
  for (int32_t i = first + count; i > copy; --i) SetFormEntryWord(MarkerOffset(i), MarkerPosition(int16_t(i - 1)));
  SetFormEntryWord(MarkerOffset(copy), MarkerPosition(index));
  SetFormEntryWord(header ? kFormEntryHeaderCount : kFormEntryBreakCount, int16_t(count + 1));
  return int16_t(copy);
}

int16_t LayoutEditor::WidthMarker() const { return FormEntryWord(kFormEntryWidthMarker); }

void LayoutEditor::SetWidthMarker(int16_t position) {
  SetFormEntryWord(kFormEntryWidthMarker, std::clamp<int16_t>(position, 0, kWidestWidthMarker));
}
