/*
 * Searches the fields in ascending order from 1; a table without a descriptor counts as having no
 * fields.
 */
#include "language/core/RelationLinks.h"

#include "language/core/TableDescriptors.h"

int16_t LinkFieldTo(int16_t table, int16_t other, int16_t* keyField) {
  TbHandle descriptor = GetTableDescriptor(table);
  const int16_t count = descriptor ? DescriptorFieldCount(descriptor) : 0;
  for (int16_t f = 1; f <= count; ++f) {
    if (DescriptorRelatedTable(descriptor, f) != other) continue;
    *keyField = FieldWord(descriptor, f, kFieldEntryRelatedField);
    // A match without a positive key field is passed over, so keyField may hold a rejected value
    // when the answer is 0.
    if (*keyField > 0) return f;
  }
  return 0;
}
