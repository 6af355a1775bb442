// The layout of one axis over its running-sum index: a line's start is the sum of the sized records
// before it plus default sizes for the lines between them; the line under a point is found by a binary
// search over the records' ends, then by division in the default stretch that holds it. The index is
// rebuilt on the first query after the records change, and its scaled sums again when the zoom changes.
// Sums run in 64 bits and are brought back into 32 bits at the end.
#include "toolbox/grids/VCellAxis.h"

#include <algorithm>

namespace {

int32_t ToInt32(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

VCellLine* VCellAxis::EditRecord(int32_t number) {
  auto* record = static_cast<VCellLine*>(fRecords.Get(number));
  if (record) fIndex.valid = false;
  return record;
}

void VCellAxis::SetRecord(VCellLine* record, int32_t number) {
  fIndex.valid = false;
  fRecords.Set(record, number);
}

void VCellAxis::RemoveRecord(int32_t number) {
  fIndex.valid = false;
  fRecords.Remove(number, false);
}

VCellLine* VCellAxis::TakeRecord(int32_t number) {
  auto* record = static_cast<VCellLine*>(fRecords.Get(number));
  if (!record) return nullptr;
  fIndex.valid = false;
  fRecords.Remove(number, true);
  return record;
}

void VCellAxis::DisposeRecords() {
  fIndex.valid = false;
  fRecords.DeleteAll(false);
}

void VCellAxis::InsertLines(int32_t position, int32_t n) {
  if (fRecords.IsEmpty()) return;
  fIndex.valid = false;
  fRecords.InsertRange(position, n);
}

void VCellAxis::DeleteLines(int32_t position, int32_t n) {
  fIndex.valid = false;
  fRecords.DeleteRange(position, n, false);
}

const VCellAxis::Index& VCellAxis::Current(double zoom, bool scaled) const {
  Index& index = fIndex;
  if (!index.valid) {
    index.entries.clear();
    int32_t at = 0;
    while (const VCellLine* record = static_cast<const VCellLine*>(fRecords.NextFrom(&at))) {
      if (!record->IsShown())
        index.entries.push_back({at, 0, true});
      else if (record->GetSize() != -1)
        index.entries.push_back({at, record->GetSize(), false});
    }
    const size_t n = index.entries.size();
    index.sums.assign(n + 1, 0);
    index.hidden.assign(n + 1, 0);
    for (size_t i = 0; i < n; ++i) {
      index.sums[i + 1] = index.sums[i] + index.entries[i].size;
      index.hidden[i + 1] = index.hidden[i] + (index.entries[i].hidden ? 1 : 0);
    }
    index.zoom = 0;
    index.valid = true;
  }
  if (scaled && index.zoom != zoom) {
    const size_t n = index.entries.size();
    index.scaledSums.assign(n + 1, 0);
    for (size_t i = 0; i < n; ++i) index.scaledSums[i + 1] = index.scaledSums[i] + Scale(index.entries[i].size, zoom, true);
    index.zoom = zoom;
  }
  return index;
}

int32_t VCellAxis::CountBefore(int32_t number) const {
  const auto& entries = fIndex.entries;
  auto it = std::lower_bound(entries.begin(), entries.end(), number,
                             [](const Sized& entry, int32_t n) { return entry.number < n; });
  return int32_t(it - entries.begin());
}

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
  if (fRecords.IsEmpty()) return ToInt32(d * (number - 1));
  Current(zoom, scaled);
  const int32_t before = CountBefore(number);
  return ToInt32(Sums(scaled)[before] + d * (int64_t(number) - before - 1));
}

// Entry i starts at sums[i] + d * (number_i - i - 1) and ends its size later; both grow with i, so the
// first entry ending beyond the position either holds it or follows the default stretch that does.
int32_t VCellAxis::At(int32_t position, double zoom, bool scaled) const {
  if (position < 0 || count == 0) return 0;
  const int64_t d = DefaultSize(zoom, scaled);
  int64_t base = 0;
  int32_t baseNumber = 0;
  if (!fRecords.IsEmpty()) {
    const Index& index = Current(zoom, scaled);
    const std::vector<int64_t>& sums = Sums(scaled);
    auto end = [&](size_t i) { return sums[i + 1] + d * (int64_t(index.entries[i].number) - int64_t(i) - 1); };
    size_t low = 0, high = index.entries.size();
    while (low < high) {
      const size_t middle = (low + high) / 2;
      if (end(middle) > position)
        high = middle;
      else
        low = middle + 1;
    }
    if (low < index.entries.size()) {
      const Sized& entry = index.entries[low];
      const int64_t start = sums[low] + d * (int64_t(entry.number) - int64_t(low) - 1);
      if (start <= position) return entry.number > shownCount ? 0 : entry.number;
    }
    if (low > 0) {
      base = end(low - 1);
      baseNumber = index.entries[low - 1].number;
    }
  }
  if (d == 0) return 0;
  const int64_t found = baseNumber + (position - base) / d + 1;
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
  const int64_t lines = int64_t(last) - first + 1;
  if (fRecords.IsEmpty()) return defaultSize * lines;
  Current(1.0, false);
  const int32_t a = CountBefore(first);
  const int32_t b = last == INT32_MAX ? int32_t(fIndex.entries.size()) : CountBefore(last + 1);
  return defaultSize * (lines - (b - a)) + fIndex.sums[b] - fIndex.sums[a];
}

int32_t VCellAxis::CountHiddenRecords(int32_t first, int32_t last) const {
  if (last < first || fRecords.IsEmpty()) return 0;
  Current(1.0, false);
  const int32_t a = CountBefore(first);
  const int32_t b = last == INT32_MAX ? int32_t(fIndex.entries.size()) : CountBefore(last + 1);
  return fIndex.hidden[b] - fIndex.hidden[a];
}
