// TestRecordForm: the record form the engine's tests install: the buffer is the packed record
// itself, each field at the place the test's layout gives it in the table's descriptor (offset word
// 36): alphanumeric fields as a length byte and their declared length of characters, reals as
// doubles, dates as three words (day, month, year), Booleans and integers as 16 bits, long
// integers and times as 32, 64-bit integers as 64. The client's codec lays records out its own way;
// the engine reads fields only through this service, so either serves its tests.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "server/records/RecordFormServices.h"
#include "server/records/tests/TestValues.h"
#include "toolbox/values/LangValue.h"

namespace test_records {

constexpr int32_t kOffsetWord = 36;

inline int32_t FieldSize(TbHandle d, int16_t f) {
  switch (FieldType(d, f)) {
    case kFieldAlpha: return FieldWord(d, f, kFieldEntryAlphaLength) + 1;
    case kFieldReal: case kFieldLong8: return 8;
    case kFieldDate: return 6;
    case kFieldLong: case kFieldTime: return 4;
    default: return 2;
  }
}

// Gives each field its place, one after the other; answers the record's size.
inline int32_t LayOut(TbHandle d) {
  int32_t at = 0;
  for (int16_t f = 1; f <= DescriptorFieldCount(d); ++f) {
    SetFieldWord(d, f, kOffsetWord, int16_t(at));
    at += FieldSize(d, f);
  }
  return at;
}

inline int32_t RecordSize(TbHandle d) {
  const int16_t n = DescriptorFieldCount(d);
  return n == 0 ? 0 : FieldWord(d, n, kOffsetWord) + FieldSize(d, n);
}

inline bool Read(TbHandle d, const uint8_t* bytes, int32_t length, int16_t f, LangValue* v) {
  if (f < 1 || f > DescriptorFieldCount(d)) return false;
  const int32_t at = FieldWord(d, f, kOffsetWord);
  if (at < 0 || at + FieldSize(d, f) > length) return false;
  const uint8_t* p = bytes + at;
  *v = LangValue{};
  int16_t word = 0;
  switch (FieldType(d, f)) {
    case kFieldAlpha:
      v->tag = kLangFixedString;
      v->fixed.capacity = 255;
      std::memcpy(v->fixed.string, p, size_t(p[0] < FieldSize(d, f) ? p[0] + 1 : FieldSize(d, f)));
      v->fixed.string[0] = uint8_t(p[0] < FieldSize(d, f) ? p[0] : FieldSize(d, f) - 1);
      return true;
    case kFieldReal: v->tag = kLangReal; std::memcpy(&v->real, p, 8); return true;
    case kFieldDate: v->tag = kLangDate; std::memcpy(&v->date, p, 6); return true;
    case kFieldBoolean: v->tag = kLangBoolean; std::memcpy(&word, p, 2); v->boolean = word != 0; return true;
    case kFieldInteger: v->tag = kLangInteger; std::memcpy(&v->integer, p, 2); return true;
    case kFieldLong: v->tag = kLangLong; std::memcpy(&v->longValue, p, 4); return true;
    case kFieldTime: v->tag = kLangTime; std::memcpy(&v->longValue, p, 4); return true;
    case kFieldLong8: v->tag = kLangLong8; std::memcpy(&v->long8, p, 8); return true;
    default: return false;
  }
}

inline bool Write(TbHandle d, uint8_t* bytes, int16_t f, const LangValue& v) {
  uint8_t* p = bytes + FieldWord(d, f, kOffsetWord);
  const int16_t word = int16_t(v.tag == kLangBoolean ? v.boolean : v.tag == kLangInteger ? v.integer : v.longValue);
  switch (FieldType(d, f)) {
    case kFieldAlpha: {
      if (v.tag != kLangFixedString) return false;
      const int32_t n = v.fixed.string[0] < FieldSize(d, f) - 1 ? v.fixed.string[0] : FieldSize(d, f) - 1;
      std::memset(p, 0, size_t(FieldSize(d, f)));
      p[0] = uint8_t(n);
      std::memcpy(p + 1, v.fixed.string + 1, size_t(n));
      return true;
    }
    case kFieldReal: std::memcpy(p, &v.real, 8); return true;
    case kFieldDate: std::memcpy(p, &v.date, 6); return true;
    case kFieldBoolean: case kFieldInteger: std::memcpy(p, &word, 2); return true;
    case kFieldLong: case kFieldTime: std::memcpy(p, &v.longValue, 4); return true;
    case kFieldLong8: std::memcpy(p, &v.long8, 8); return true;
    default: return false;
  }
}

inline bool FieldValue(TbHandle d, TbHandle record, int16_t f, LangValue* v) {
  return record && *record && Read(d, reinterpret_cast<const uint8_t*>(*record), TbGetHandleSize(record), f, v);
}

inline bool SetField(TbHandle d, TbHandle record, int16_t f, const LangValue& v) {
  if (!record || f < 1 || f > DescriptorFieldCount(d)) return false;
  const int32_t need = RecordSize(d);
  if (TbGetHandleSize(record) < need) {
    const int32_t had = TbGetHandleSize(record);
    TbSetHandleSize(record, need);
    std::memset(*record + had, 0, size_t(need - had));
  }
  return Write(d, reinterpret_cast<uint8_t*>(*record), f, v);
}

inline bool PackedField(int16_t table, const uint8_t* packed, int32_t length, int16_t f, LangValue* v) {
  TbHandle d = GetTableDescriptor(table);
  return d && Read(d, packed, length, f, v);
}

inline void Install() {
  RecordFormServices form{};
  form.fieldValue = FieldValue;
  form.setFieldValue = SetField;
  form.packedFieldValue = PackedField;
  InstallHook<RecordFormServices>(form);
}

// A record's bytes with these values in the fields from 1 on.
inline std::vector<uint8_t> Make(int16_t table, const std::vector<LangValue>& values) {
  TbHandle d = GetTableDescriptor(table);
  std::vector<uint8_t> bytes(size_t(RecordSize(d)), 0);
  for (size_t i = 0; i < values.size(); ++i) Write(d, bytes.data(), int16_t(i + 1), values[i]);
  return bytes;
}

}  // namespace test_records
