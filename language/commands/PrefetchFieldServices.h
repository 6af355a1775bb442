// PrefetchFieldServices: on a client, the field access tells the list being drawn which fields its
// rows read, and reads the fields of a record installed from the list's prefetched rows from those
// rows instead of loading the record. Data entry installs it with its list prefetcher; without it
// no list prefetches, and every record is read from its own buffer.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"
#include "toolbox/values/ServiceHook.h"

struct PrefetchFieldServices {
  // The field read or written is registered with the process's current prefetcher, if any.
  void (*registerField)(int16_t table, int16_t field);
  // The table's current record is the one the current prefetcher installed.
  bool (*servesTable)(int16_t table);
  // The field's raw value in the installed row (the caller disposes of it); false when the row does
  // not hold it, the record then read from its own buffer.
  bool (*cachedField)(int16_t table, int16_t field, LangValue* raw);
};
template <>
const PrefetchFieldServices ServiceHook<PrefetchFieldServices>::kStandard;
