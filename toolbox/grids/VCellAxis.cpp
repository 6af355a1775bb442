// The layout walks of one axis: a line's start is the sum of the records before it plus default sizes for
// the lines without one; a point's line is found by the same walk, stopping in the default stretch that
// holds it. Sums run in 64 bits and are brought back into 32 bits at the end.
#include "toolbox/grids/VCellAxis.h"

#include <algorithm>

namespace {

int32_t ToInt32(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

int32_t VCellAxis::RawSize(int32_t number) const {
  const VCellLine* record = Record(number);
  if (!record) return defaultSize;
  if (!record->IsShown()) return 0;
  return record->GetSize() == -1 ? defaultSize : record->GetSize();
}

int32_t VCellAxis::Size(int32_t number, double zoom, bool scaled) const {
  if (number == 0) return DefaultSize(zoom, scaled);
  if (number < 0) return 0;
  if (number > shownCount) return fill ? DefaultSize(zoom, scaled) : 0;
  return Scale(RawSize(number), zoom, scaled);
}

int32_t VCellAxis::Start(int32_t number, double zoom, bool scaled) const {
  if (number < 0 || number > shownCount) return 0;
  const int64_t d = DefaultSize(zoom, scaled);
  if (records.IsEmpty()) return ToInt32(d * (number - 1));
  int64_t sum = 0;
  int64_t counted = 0;
  int32_t at = 0;
  while (const VCellLine* record = static_cast<const VCellLine*>(records.NextFrom(&at))) {
    if (at >= number) break;
    if (!record->IsShown()) {
      ++counted;
    } else if (record->GetSize() != -1) {
      sum = scaled ? int64_t(sum + record->GetSize() * zoom) : sum + record->GetSize();
      ++counted;
    }
  }
  return ToInt32(sum + d * (number - counted - 1));
}

int32_t VCellAxis::At(int32_t position, double zoom, bool scaled) const {
  if (position < 0 || count == 0) return 0;
  const int64_t d = DefaultSize(zoom, scaled);
  int64_t e = 0;
  int32_t f = 0;
  int32_t g = 0;
  while (const VCellLine* record = static_cast<const VCellLine*>(records.NextFrom(&g))) {
    const int64_t stretchEnd = e + d * (int64_t(g) - f - 1);
    if (d != 0 && position < stretchEnd) break;
    e = stretchEnd;
    if (record->IsShown()) {
      e += record->GetSize() < 0 ? d : Scale(record->GetSize(), zoom, scaled);
      if (position < e) return g > shownCount ? 0 : g;
    }
    f = g;
  }
  if (d == 0) return 0;
  const int64_t found = f + (position - e) / d + 1;
  return found > shownCount ? 0 : int32_t(found);
}

void VCellAxis::Limits(int32_t number, int16_t* minimum, int16_t* maximum, double zoom, bool scaled) const {
  const VCellLine* record = number == 0 ? nullptr : Record(number);
  int32_t low = record ? record->GetMinimum() : defaultMinimum;
  int32_t high = record ? record->GetMaximum() : defaultMaximum;
  if (scaled) {
    if (low != -1) low = int32_t(low * zoom);
    if (high != -1) high = std::min(int32_t(high * zoom), 32000);
  }
  *minimum = int16_t(std::clamp(low, -32768, 32767));
  *maximum = int16_t(std::clamp(high, -32768, 32767));
}

bool VCellAxis::IsShown(int32_t number) const {
  if (number > shownCount) return false;
  const VCellLine* record = Record(number);
  return !record || record->IsShown();
}

int64_t VCellAxis::SumOfSizes(int32_t first, int32_t last) const {
  if (last < first) return 0;
  int64_t sum = int64_t(defaultSize) * (int64_t(last) - first + 1);
  int32_t at = first - 1;
  while (records.NextFrom(&at)) {
    if (at > last) break;
    sum += RawSize(at) - defaultSize;
  }
  return sum;
}
