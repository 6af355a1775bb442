/*
 * Converts reals between 10-byte extended form and doubles for a single value, a block, a list of
 * array blocks and a list of field entries, the larger conversions building on the smaller.
 * Functions that replace a handle through a pointer leave the old one with the caller, whereas
 * ConvertRealArrayHandles consumes its source. Field entries are checked against the open
 * structure before their value is touched. The math functions are thin wrappers; the direction set
 * by SetRoundingDirection governs later RealToLong calls.
 */
#include "toolbox/values/RealHelpers.h"

#include <cmath>
#include <cstring>
#include <new>

#include "toolbox/values/ByteSwap.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/ScalarConversions.h"
#include "toolbox/values/StructureCounts.h"

namespace {
constexpr int32_t kExtendedSize = 10;
constexpr int32_t kDoubleSize = 8;
constexpr uint8_t kKindReal = 1;
constexpr uint8_t kKindDate = 4;
constexpr uint8_t kKindWordA = 6;
constexpr uint8_t kKindWordB = 8;
constexpr uint8_t kKindLongA = 9;
constexpr uint8_t kKindLongB = 11;
constexpr int32_t kFieldAt = 0;
constexpr int32_t kTableAt = 2;
constexpr int32_t kKindAt = 6;
constexpr int32_t kValueAt = 8;

int32_t RecordCount(TbHandle list) { return list ? TbGetHandleSize(list) / int32_t(sizeof(LangValue)) : 0; }

// The address holds only while the block stays put, so fetch it again after resizing the list.
LangValue* Records(TbHandle list) { return reinterpret_cast<LangValue*>(*list); }

int16_t WordAt(const uint8_t* p) {
  int16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

// The table and field of an entry exist in the open structure.
bool EntryExists(const uint8_t* entry, int16_t defaultTable) {
  int32_t table = WordAt(entry + kTableAt);
  if (table == 0) table = defaultTable;
  if (table < 1 || table > StructureTableCount()) return false;
  int32_t field = WordAt(entry + kFieldAt);
  // A negative field passes on its table alone; field 0 never exists.
  return field < 0 || (field >= 1 && field <= StructureFieldCount(table));
}

// Both forms share the place at offset 8, so the value passes through a local. A double fills 8 of
// the 10 bytes, and the last two keep their old content.
void ConvertEntryReal(uint8_t* entry, bool toDouble) {
  if (toDouble) {
    double value;
    MacExtendedToDouble(entry + kValueAt, &value);
    std::memcpy(entry + kValueAt, &value, kDoubleSize);
  } else {
    double value;
    std::memcpy(&value, entry + kValueAt, kDoubleSize);
    DoubleToMacExtended(value, entry + kValueAt);
  }
}

// Reals are absent here because their conversion already settles the byte order; kinds not listed
// stay unswapped.
void SwapEntryValue(uint8_t* entry) {
  switch (entry[kKindAt]) {
    case kKindDate: SwapWordsInPlace(entry + kValueAt, 3); break;
    case kKindWordA:
    case kKindWordB: SwapBytes16(entry + kValueAt); break;
    case kKindLongA:
    case kKindLongB: SwapBytes32(entry + kValueAt); break;
    default: break;
  }
}

void SwapEntryNumbers(uint8_t* entry) {
  SwapBytes16(entry + kFieldAt);
  SwapBytes16(entry + kTableAt);
}
}  // namespace

void MacExtendedToDouble(const void* extended, double* value) { Extended80ToDouble(extended, value); }

void DoubleToMacExtended(double value, void* extended) { DoubleToExtended80(&value, extended); }

// A trailing partial real is dropped: 25 bytes give 2 reals and a 16-byte block. A null or empty
// block still yields a new, empty one.
int16_t ExtendedHandleToDoubles(TbHandle* block) {
  int32_t count = *block ? TbGetHandleSize(*block) / kExtendedSize : 0;
  TbHandle doubles = NewMemHandle(count * kDoubleSize);
  if (!doubles) return LastMemError;
  if (count > 0) {
    HandleStateSaver saver(*block);
    Extended80sToDoubles(**block, reinterpret_cast<double*>(*doubles), count);
  }
  *block = doubles;
  return 0;
}

void ExtendedHandleIntoDoubles(TbHandle extended, TbHandle doubles) {
  int32_t count = extended ? TbGetHandleSize(extended) / kExtendedSize : 0;
  // Resizing comes before the count test, so a null or empty source still empties doubles.
  if (SetMemHandleSize(doubles, count * kDoubleSize) != 0 || count == 0) return;
  HandleStateSaver saver(extended);
  Extended80sToDoubles(*extended, reinterpret_cast<double*>(*doubles), count);
}

int16_t DoublesHandleToExtended(TbHandle* block) {
  int32_t count = *block ? TbGetHandleSize(*block) / kDoubleSize : 0;
  TbHandle extended = NewMemHandle(count * kExtendedSize);
  if (!extended) return LastMemError;
  if (count > 0) {
    HandleStateSaver saver(*block);
    DoublesToExtended80(reinterpret_cast<const double*>(**block), *extended, count);
  }
  *block = extended;
  return 0;
}

int16_t ConvertRealArrayListToExtended(TbHandle* list) {
  int32_t count = RecordCount(*list);
  // Only the first tag is tested; the records after it are taken to be real arrays too. An
  // unchanged *list with answer 0 means nothing was converted.
  if (count == 0 || Records(*list)[0].tag != kLangRealArray) return 0;
  TbHandle converted = nullptr;
  // The copy's records still name the old list's blocks until the loop replaces them one by one.
  DuplicateMemHandle(*list, &converted);
  if (!converted) return LastMemError;
  for (int32_t i = 0; i < count; ++i) {
    TbHandle inner = Records(converted)[i].array.handle;
    int16_t error = inner ? DoublesHandleToExtended(&inner) : 0;
    if (error != 0) {
      // Only records before i hold new blocks; the rest still share the old list's and must
      // survive. A failure at i = 2 frees blocks 0 and 1.
      for (int32_t j = 0; j < i; ++j) DisposeMemHandle(Records(converted)[j].array.handle);
      DisposeMemHandle(converted);
      return error;
    }
    Records(converted)[i].array.handle = inner;
  }
  *list = converted;
  return 0;
}

void ConvertRealArrayHandles(TbHandle source, TbHandle destination) {
  int32_t count = RecordCount(source);
  int32_t old = RecordCount(destination);
  // Shrinking would lose these handles, so their blocks go first: from 5 records to 3, those of
  // records 3 and 4 are freed.
  for (int32_t i = count; i < old; ++i) DisposeMemHandle(Records(destination)[i].array.handle);
  if (SetMemHandleSize(destination, count * int32_t(sizeof(LangValue))) != 0) return;
  // Grown records hold leftover bytes until constructed, and the loop below tests their handles
  // for null.
  for (int32_t i = old; i < count; ++i) new (Records(destination) + i) LangValue{};
  for (int32_t i = 0; i < count; ++i) {
    LangValue& to = Records(destination)[i];
    to.tag = kLangRealArray;
    if (!to.array.handle) to.array.handle = NewMemHandle(0);
    if (!to.array.handle) continue;
    ExtendedHandleIntoDoubles(Records(source)[i].array.handle, to.array.handle);
    // Taken from the block's actual size: 24 bytes give 2, an empty block gives -1.
    to.array.count = TbGetHandleSize(to.array.handle) / kDoubleSize - 1;
  }
  for (int32_t i = 0; i < count; ++i) DisposeMemHandle(Records(source)[i].array.handle);
  DisposeMemHandle(source);
}

// Swaps no table or field numbers, so these must already be in host order for the existence check.
void ConvertFieldValueReals(void* list, int32_t count, int16_t defaultTable, bool toDouble) {
  auto* entry = static_cast<uint8_t*>(list);
  for (int32_t i = 0; i < count; ++i, entry += kFieldValueEntrySize) {
    if (entry[kKindAt] == kKindReal && EntryExists(entry, defaultTable)) ConvertEntryReal(entry, toDouble);
  }
}

void ConvertFieldValueRealsToDouble(void* list, int32_t count, int16_t defaultTable) {
  ConvertFieldValueReals(list, count, defaultTable, true);
}

void ConvertFieldValueList(void* list, int32_t count, int16_t defaultTable, bool incoming) {
  auto* entry = static_cast<uint8_t*>(list);
  for (int32_t i = 0; i < count; ++i, entry += kFieldValueEntrySize) {
    // EntryExists needs host order, so numbers are swapped before the check on the way in and
    // after it on the way out. Unswapped, table 1 would read as 256. They are swapped even when
    // the entry does not exist.
    if (incoming) SwapEntryNumbers(entry);
    if (EntryExists(entry, defaultTable)) {
      if (entry[kKindAt] == kKindReal) {
        ConvertEntryReal(entry, incoming);
      } else {
        SwapEntryValue(entry);
      }
    }
    if (!incoming) SwapEntryNumbers(entry);
  }
}

// Rounding first leaves truncation no fraction to cut: 2.7 gives 3 when rounding to nearest.
// Larger results keep their low 32 bits, so 4294967301.0 gives 5.
int32_t RealToLong(const double* value) { return TruncateRealToLong(TbRint(*value)); }

void SetRoundingDirection(int16_t direction) { TbSetRound(direction); }

double RealPower(double base, double exponent) { return TbPower(base, exponent); }

void RealToDecimal(const TbDecForm* form, double value, TbDecimal* decimal) { TbNum2Dec(form, value, decimal); }

double RealLn(double x) { return double(std::log(static_cast<long double>(x))); }

double RealExp(double x) { return double(std::exp(static_cast<long double>(x))); }

double RealCos(double x) { return double(std::cos(static_cast<long double>(x))); }

double RealSin(double x) { return double(std::sin(static_cast<long double>(x))); }

double RealTan(double x) { return double(std::tan(static_cast<long double>(x))); }

double RealArctan(double x) { return double(std::atan(static_cast<long double>(x))); }
