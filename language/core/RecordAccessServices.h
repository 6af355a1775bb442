// RecordAccessServices: what field references need of the database access above the language core
// (the client's record buffers, or the server's data engine): a field reference resolved against
// the structure and the process's current records into the field's place, type and declared
// length, and the field's raw value read and written there (alpha as a short string, pictures as
// tag 10, the other types under their own tags). The database access installs them; without it no
// table exists, so no reference resolves to a field.
#pragma once

#include <cstdint>

#include "language/core/CommandCall.h"
#include "toolbox/values/LangValue.h"
#include "language/core/TableDescriptors.h"  // the field types
#include "toolbox/values/ServiceHook.h"

struct FieldAccess {
  int16_t table = 0;
  int16_t field = 0;
  void* recordContext = nullptr;  // null: the table has no current record
  uint8_t type = 0;
  int16_t declaredLength = 0;
};

struct RecordAccessServices {
  // False when the reference designates no field of the structure.
  bool (*resolveField)(const ValueReference& field, int16_t defaultTable, void* callRecordContext, FieldAccess* access);
  int16_t (*readField)(const FieldAccess& access, LangValue& raw);
  // Writes and marks the record and the field modified.
  int16_t (*writeField)(const FieldAccess& access, const LangValue& raw);
};
template <>
const RecordAccessServices ServiceHook<RecordAccessServices>::kStandard;
