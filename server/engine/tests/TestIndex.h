// TestIndex: a unique index over a long integer in field 1 of table 1 (a record's first four
// bytes), a real B-tree of the data file read through the test record form.
#pragma once

#include <cstring>
#include <set>
#include <vector>

#include "language/core/TableDescriptors.h"
#include "server/engine/FieldIndexes.h"
#include "server/engine/IndexStorage.h"
#include "server/engine/Records.h"
#include "server/engine/tests/TestRecordForm.h"

class TestIndex {
 public:
  TestIndex() {
    TbHandle fields = GetTableDescriptor(1);
    SetFieldType(fields, 1, kFieldLong);
    test_records::LayOut(fields);
    IndexDescription d{};
    d.words[0] = 3;
    d.words[1] = 1;
    d.words[2] = 1;
    Index() = CreateIndexRecord(kFieldLong, d, 0);
    SetFieldWord(fields, 1, kFieldEntryFlags, int16_t(kFieldFlagIndexed | kFieldFlagUnique));
    SetFieldWord(fields, 1, kFieldEntryIndex, Index());
    SetTableFieldList(1, fields);
    test_records::Install();
  }
  ~TestIndex() { InstallHook<RecordFormServices>(RecordFormServices{}); }
  TestIndex(const TestIndex&) = delete;
  TestIndex& operator=(const TestIndex&) = delete;

  static int16_t& Index() {
    static int16_t index = 0;
    return index;
  }
  // The records the index holds for the key, as the calling process sees them.
  static std::set<int32_t> RecordsWithKey(int32_t key) {
    class Collect : public IndexRecordVisitor {
     public:
      bool Visit(int32_t record) override {
        found.insert(record);
        return true;
      }
      std::set<int32_t> found;
    };
    LangValue value;
    value.tag = kLangLong;
    value.longValue = key;
    IndexKeyRange range;
    range.low = range.high = &value;
    Collect collect;
    IndexWalkRange(Index(), range, collect);
    return collect.found;
  }
  static std::vector<uint8_t> RecordWithKey(int32_t key, uint8_t filler) {
    std::vector<uint8_t> bytes(8, filler);
    std::memcpy(bytes.data(), &key, 4);
    return bytes;
  }
};
