// ListLayoutFuzz: a list form's learned layout ('LAYc') as the structure gives it back, read for a
// list of table 1 in a structure of three tables of four fields. A layout that reads is written again
// and must read back the same. The seed is a layout the prefetcher's writer makes.
#include <vector>

#include "app/dataentry/VDBPrefetcher.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/StartSystem.h"
#include "language/core/TableDescriptors.h"

namespace {

constexpr int16_t kTables = 3, kFields = 4;

}  // namespace

void FuzzStartUp() {
  StartSystemForFuzzing();
  ExtendDescriptorArray(kTables);
  for (int16_t t = 1; t <= kTables; ++t) SetTableDescriptor(t, NewTableDescriptor(t, kFields));
}

std::vector<FuzzSeed> FuzzSeeds() {
  const ListLayout layout{1, {1, -2}, {{1, 1, 0}, {1, 4, 0}, {2, 3, 0}}};
  return {{"two-tables", WriteListLayout(layout)}};
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  ListLayout read;
  if (!ReadListLayout(data, int32_t(size), 1, &read)) return;
  const std::vector<uint8_t> again = WriteListLayout(read);
  ListLayout reread;
  if (!ReadListLayout(again.data(), int32_t(again.size()), 1, &reread) || reread.fields.size() != read.fields.size() ||
      reread.tables != read.tables)
    __builtin_trap();
}
