/*
 * Builds the standard table definition: a new descriptor with the table's box copied into its
 * bytes. The name is ignored, and a failed allocation gives null.
 */
#include "server/engine/EngineStructureServices.h"

#include <cstring>

#include "language/core/TableDescriptors.h"

namespace {

constexpr int32_t kDescriptorBox = 14;  // top, left, bottom, right
constexpr int16_t kBoxWidth = 120;
constexpr int16_t kBoxHeight = 55;

TbHandle EmptyDefinition(int16_t left, int16_t top, const unsigned char*, int16_t table) {
  TbHandle d = NewTableDescriptor(table, 0);
  if (!d) return nullptr;
  // With left 10 and top 20 the box is 20, 10, 75, 130.
  const int16_t box[4] = {top, left, int16_t(top + kBoxHeight), int16_t(left + kBoxWidth)};
  std::memcpy(*d + kDescriptorBox, box, sizeof box);
  return d;
}

}  // namespace

template <>
const EngineStructureServices ServiceHook<EngineStructureServices>::kStandard = {.newTableDefinition = EmptyDefinition};
