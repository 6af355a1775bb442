/*
 * Keeps a set of a table's records as two bitmaps, one for stored record numbers and one for the
 * provisional numbers of a transaction, which are shifted down by kTransactionRecordBase. Adding a
 * record grows the bitmap it belongs to, while lookups and removals beyond the end simply find
 * nothing. Changes to the bits raise a modification counter, by which the count knows whether its
 * cached value still holds. Saving writes the bitmaps into named sets, the provisional one only
 * inside a transaction.
 */
#include "server/engine/VUserSet.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "server/engine/EngineBits.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/Selections.h"
#include "server/engine/Sets.h"

namespace {

void Grow(std::vector<uint8_t>& bits, int32_t* count, int32_t wanted) {
  if (wanted <= *count) return;
  // Rounded up to whole bytes, so 10 bits take 2. Added bytes are zero, and a bitmap never shrinks
  // here.
  bits.resize(size_t((wanted + 7) / 8), 0);
  *count = wanted;
}

void WriteInto(TbHandle set, int16_t table, const std::vector<uint8_t>& bits, int32_t count) {
  std::memcpy(*set + kSetFieldTable, &table, 2);
  std::memcpy(*set + kSetFieldBitCount, &count, 4);
  const int32_t bytes = (count + 7) / 8 + 98;
  TbSetHandleSize(set, bytes);
  // The handle is followed again because resizing may move the block, and the bits are copied only
  // if the new size was really reached.
  if (TbGetHandleSize(set) == bytes) std::memcpy(*set + kNamedSetHeadSize, bits.data(), bits.size());
}

}  // namespace

void VUserSet::Extend() {
  Grow(fBits, &fBitCount, BitmapBound(fTable));
  // The negated table number asks for the bound of the transaction's bitmap. The added bits are
  // zero, so the modification counter need not change.
  Grow(fTransactionBits, &fTransactionCount, BitmapBound(-fTable));
}

void VUserSet::Add(int32_t record) {
  if (record < 0) return;
  ++fModification;
  if (record >= kTransactionRecordBase) {
    // Record 18,000,005 becomes bit 5 and needs at least 6 bits.
    Grow(fTransactionBits, &fTransactionCount, record - kTransactionRecordBase + 1);
    SetBit(fTransactionBits.data(), record - kTransactionRecordBase);
    return;
  }
  Grow(fBits, &fBitCount, record + 1);
  SetBit(fBits.data(), record);
}

void VUserSet::Remove(int32_t record) {
  ++fModification;
  if (record >= kTransactionRecordBase) {
    if (record - kTransactionRecordBase < fTransactionCount) ClearBit(fTransactionBits.data(), record - kTransactionRecordBase);
  } else if (record >= 0 && record < fBitCount) {
    ClearBit(fBits.data(), record);
  }
}

bool VUserSet::Contains(int32_t record) const {
  if (record >= kTransactionRecordBase)
    return record - kTransactionRecordBase < fTransactionCount && TestBit(fTransactionBits.data(), record - kTransactionRecordBase);
  return record >= 0 && record < fBitCount && TestBit(fBits.data(), record);
}

int32_t VUserSet::Count() const {
  // Bits are counted again only after a change, so repeated calls are cheap; a method that alters
  // bits has to raise fModification.
  if (fCountedAt != fModification) {
    fCachedCount = CountBits(fBits.data(), fBitCount) + CountBits(fTransactionBits.data(), fTransactionCount);
    fCountedAt = fModification;
  }
  return fCachedCount;
}

void VUserSet::Clear() {
  ++fModification;
  // The sizes stay, so records added again need no new growth.
  std::fill(fBits.begin(), fBits.end(), 0);
  std::fill(fTransactionBits.begin(), fTransactionBits.end(), 0);
}

int32_t VUserSet::AddSelectionRange(int32_t record, int32_t position) {
  Extend();
  const TableSelectionState* s = TableState(fTable);
  if (!s || s->selectionCount == 0) return position;
  int32_t first = PositionOfRecord(fTable, record);
  // A record outside the selection counts as position 0. With the record at 7 and position 3, the
  // records at 3 to 7 are added and 3 is returned.
  if (first < 0) first = 0;
  const int32_t low = first < position ? first : position;
  const int32_t high = first < position ? position : first;
  for (int32_t p = low; p <= high && p < s->selectionCount; ++p) Add(SelectionGetRecord(p, fTable));
  return low;
}

void VUserSet::SaveAsNamedSet(const unsigned char* name) {
  if (TbHandle set = FindOrCreateNamedSet(name, fTable)) WriteInto(set, fTable, fBits, fBitCount);
  // The transaction's part is a separate set under the same name, asked for with the third
  // argument.
  if (InTransaction()) {
    if (TbHandle part = FindOrCreateNamedSet(name, fTable, true))
      WriteInto(part, fTable, fTransactionBits, fTransactionCount);
  }
}
