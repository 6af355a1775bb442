#include "language/commands/PointerValues.h"

#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"

bool MakePointerValue(const PointerRecord& record, LangValue& value) {
  DisposeValue(value);
  TbHandle h = NewMemHandle(kPointerRecordSize);
  if (!h) return false;
  std::memcpy(*h, &record, sizeof record);
  value.tag = kLangPointer;
  value.pointer = h;
  return true;
}

PointerRecord TablePointerRecord(int16_t table, int16_t field, int16_t subfield) {
  PointerRecord r = NilPointerRecord();
  r.kind = kPointerKindField;
  r.field.field = field;
  r.field.table = table;
  r.field.pathLength = subfield > 0 ? 1 : 0;
  if (subfield > 0) r.field.path[0] = subfield;
  return r;
}

PointerRecord VariablePointerRecord(uint8_t scope, const unsigned char* name, int32_t element) {
  PointerRecord r = NilPointerRecord();
  r.kind = kPointerKindVariable;
  r.scope = scope;
  int n = name[0] > 31 ? 31 : name[0];
  r.name[0] = uint8_t(n);
  std::memcpy(r.name + 1, name + 1, size_t(n));
  r.element = element;
  return r;
}

PointerRecord NilPointerRecord() {
  PointerRecord r;
  std::memset(&r, 0, sizeof r);
  r.element = -1;
  return r;
}

bool IsNilPointerRecord(const PointerRecord& r) {
  if (r.kind == kPointerKindField) return r.field.field == 0 && r.field.table == 0;
  return r.name[0] == 0;
}

bool PointerRecordOf(const LangValue& value, PointerRecord& record) {
  record = NilPointerRecord();
  if (value.tag != kLangPointer || !value.pointer || TbGetHandleSize(value.pointer) < kPointerRecordSize) return false;
  std::memcpy(&record, *value.pointer, sizeof record);
  return !IsNilPointerRecord(record);
}
