// ServerTableCreation: the engine's own steps of a new table (TableCreation.h), kept apart from the
// editor's records, whose names of the same resources it would clash with.
#include "design/structure/StructureFileOperations.h"

#include <cstring>

#include "language/core/TableDescriptors.h"
#include "server/engine/TableCreation.h"

namespace {

constexpr int32_t kDescriptorBoxAt = 14;  // top, left, bottom, right

}  // namespace

int16_t AddServerTable(const unsigned char* name, const TbRect& box, int16_t* table) {
  *table = 0;
  const int16_t number = NextTableNumber();
  TbHandle d = NewTableDescriptor(number, 0);
  if (!d) return -108;
  const int16_t words[4] = {box.top, box.left, box.bottom, box.right};
  std::memcpy(*d + kDescriptorBoxAt, words, sizeof words);
  if (const int16_t err = AddTableDefinition(d, name)) return err;
  *table = number;
  return 0;
}
