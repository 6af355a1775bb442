// IndexKeyServices: the B-tree operations on field keys that the data engine calls when records
// change or are looked up by value. The B-trees keep their pages in the data file through the
// engine's page storage and are installed over these defaults when they start; the defaults are
// those of a data file without indexes: no index can be opened, so there is no key to remove and
// no record to find by key.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"

struct IndexKeyServices {
  // Brackets every use of an index; open answers whether the index can be used (for reading only
  // when asked).
  bool (*openIndex)(int16_t index, bool readOnly);
  void (*endIndexOperation)(int16_t index);
  void (*removeKey)(int16_t index, const LangValue& key, int32_t record);
  void (*insertKey)(int16_t index, const LangValue& key, int32_t record);
  // The first record with that key, -1 when none.
  int32_t (*findFirstRecord)(int16_t index, const LangValue& key);
};

void InstallIndexKeyServices(const IndexKeyServices& services);
const IndexKeyServices& GetIndexKeyServices();
