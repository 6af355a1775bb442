// TestIndex: an index over each record's first four bytes (a long integer in field 1 of table 1),
// kept in a map as the B-trees would keep it, with the record form's field access that reads it.
#pragma once

#include <cstring>
#include <map>
#include <set>

#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/RecordFormServices.h"
#include "server/engine/Records.h"
#include "server/index/IndexKeyServices.h"

class TestIndex {
 public:
  TestIndex() {
    TbHandle fields = GetTableDescriptor(1);
    SetFieldType(fields, 1, kFieldLong);
    SetFieldWord(fields, 1, kFieldEntryFlags, int16_t(kFieldFlagIndexed | kFieldFlagUnique));
    SetFieldWord(fields, 1, kFieldEntryIndex, 1);
    SetTableFieldList(1, fields);
    Keys().clear();
    InstallIndexKeyServices(IndexKeyServices{Open, End, Remove, Insert, First});
    RecordFormServices form{};
    form.fieldValue = FieldValue;
    InstallRecordFormServices(form);
  }
  ~TestIndex() {
    InstallIndexKeyServices(IndexKeyServices{});
    InstallRecordFormServices(RecordFormServices{});
  }
  TestIndex(const TestIndex&) = delete;
  TestIndex& operator=(const TestIndex&) = delete;

  static std::map<int32_t, std::set<int32_t>>& Keys() {
    static std::map<int32_t, std::set<int32_t>> keys;
    return keys;
  }
  static std::vector<uint8_t> RecordWithKey(int32_t key, uint8_t filler) {
    std::vector<uint8_t> bytes(8, filler);
    std::memcpy(bytes.data(), &key, 4);
    return bytes;
  }

 private:
  static bool Open(int16_t index, bool) { return index == 1; }
  static void End(int16_t) {}
  static void Insert(int16_t, const LangValue& key, int32_t record) { Keys()[key.longValue].insert(record); }
  static void Remove(int16_t, const LangValue& key, int32_t record) { Keys()[key.longValue].erase(record); }
  static int32_t First(int16_t, const LangValue& key) {
    auto it = Keys().find(key.longValue);
    return it == Keys().end() || it->second.empty() ? -1 : *it->second.begin();
  }
  static bool FieldValue(TbHandle, TbHandle record, int16_t field, LangValue* value) {
    if (field != 1 || TbGetHandleSize(record) < 4) return false;
    value->tag = kLangLong;
    std::memcpy(&value->longValue, *record, 4);
    return true;
  }
};
