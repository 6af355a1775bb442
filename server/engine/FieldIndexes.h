// FieldIndexes: the index operations the engine runs on its fields' B-trees: keys added and
// removed as records change, the first record of a key, the records of a key range (into the
// bitmaps of a query, or in key order for a sort) and the selection rebuilt in key order. Inside a
// transaction a change goes to the transaction's own tree and every search sees the shared tree
// with the transaction's changes merged in, so the process finds its new records (numbers from
// 18,000,000) and no longer finds what it removed.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/LangValue.h"

enum : uint16_t {
  kFieldFlagIndexMissing = 0x0200,  // the field's index is to be built
};

// The field's index when it can be used: indexed, not waiting to be built, and present.
int16_t UsableFieldIndex(TbHandle fields, int16_t field);

void IndexInsertKey(int16_t index, const LangValue& key, int32_t record);
void IndexRemoveKey(int16_t index, const LangValue& key, int32_t record);
// The first record with the key (texts equal without regard to case), -1 when none.
int32_t IndexFindFirstRecord(int16_t index, const LangValue& key);

// A range of keys: each end open (null) or a value, inclusive or not; for alphanumeric keys a
// prefix (the keys that begin with it) or a pattern with wildcards that every key is matched with.
struct IndexKeyRange {
  const LangValue* low = nullptr;
  bool lowExclusive = false;
  const LangValue* high = nullptr;
  bool highExclusive = false;
  const unsigned char* prefix = nullptr;
  const unsigned char* pattern = nullptr;
};

class IndexRecordVisitor {
 public:
  virtual ~IndexRecordVisitor() = default;
  virtual bool Visit(int32_t record) = 0;  // false stops the walk
};

// The records of the range in key order (equal keys by record number), as the process sees them;
// 0 or the error of a page that could not be read.
int16_t IndexWalkRange(int16_t index, const IndexKeyRange& range, IndexRecordVisitor& visitor);
// Sets the bit of every record of the range: records of the data file in `bits`, records created
// in the transaction (less 18,000,000) in `transactionBits`. 0 or the error.
int16_t IndexSearchRange(int16_t index, const IndexKeyRange& range, uint8_t* bits, int32_t bitCount,
                         uint8_t* transactionBits, int32_t transactionCount);
// The table's current selection rebuilt in the order of the field's index; false when the field
// has no usable index.
bool IndexSortSelection(int16_t table, int16_t field, bool ascending);
