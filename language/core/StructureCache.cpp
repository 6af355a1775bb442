#include "language/core/StructureCache.h"

#include <cstring>

#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/MemoryHandles.h"

namespace {
constexpr int32_t kStrictByte = 3;
constexpr uint8_t kStrictBit = 0x01;
constexpr int32_t kTableNameSize = 32;

TbHandle gProperties = nullptr;
TbHandle gTableNames = nullptr;
}  // namespace

bool ReloadStructureProperties() {
  static bool reloading = false;
  if (reloading) return true;
  reloading = true;
  bool busy = false;
  TbHandle properties = FetchPseudoResource(kStructurePropertiesType, 0, &busy, false);
  if (!busy) {
    gProperties = properties;
    gTableNames = GetPseudoResource(kTableNamesType, 0, false);
  }
  reloading = false;
  return busy;
}

TbHandle StructureProperties() { return gProperties; }

bool StrictConditionFlag() {
  return gProperties && TbGetHandleSize(gProperties) > kStrictByte && ((*gProperties)[kStrictByte] & kStrictBit) != 0;
}

int16_t PropertiesTableCount() {
  if (!gProperties || TbGetHandleSize(gProperties) < 2) return 0;
  int16_t count;
  std::memcpy(&count, *gProperties, 2);
  return count < 0 ? 0 : count;
}

void StructureTableName(int16_t table, unsigned char* name) {
  name[0] = 0;
  if (!gTableNames || table < 1 || int64_t(table) * kTableNameSize > TbGetHandleSize(gTableNames)) return;
  const char* entry = *gTableNames + int64_t(table - 1) * kTableNameSize;
  uint8_t n = uint8_t(entry[0]) > 31 ? 31 : uint8_t(entry[0]);
  name[0] = n;
  std::memcpy(name + 1, entry + 1, n);
}
