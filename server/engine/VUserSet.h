// VUserSet: a set of records held in memory (the highlighted records of list forms the server
// runs): one bitmap for the records of the table and one for the records created in the current
// transaction, with a modification counter against which its count is cached.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/values/VObject.h"

class VUserSet : public VObject, public IRefCountable {
 public:
  explicit VUserSet(int16_t table) : fTable(table) {}
  ~VUserSet() override = default;

  int16_t GetTable() const { return fTable; }
  void Add(int32_t record);
  void Remove(int32_t record);
  bool Contains(int32_t record) const;
  int32_t Count() const;
  void Clear();
  // Both bitmaps cover the table's records (and the transaction's).
  void Extend();
  const std::vector<uint8_t>& Bits() const { return fBits; }
  int32_t BitCount() const { return fBitCount; }

  // Sets the bits of every record of the current selection between the record's first position
  // (0 when absent) and `position`; answers the lower of the two positions.
  int32_t AddSelectionRange(int32_t record, int32_t position);
  void SaveAsNamedSet(const unsigned char* name);

 private:
  int16_t fTable;
  std::vector<uint8_t> fBits;
  int32_t fBitCount = 0;
  std::vector<uint8_t> fTransactionBits;
  int32_t fTransactionCount = 0;
  int32_t fModification = 0;
  mutable int32_t fCachedCount = 0;
  mutable int32_t fCountedAt = -1;
};
