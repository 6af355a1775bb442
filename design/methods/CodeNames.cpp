#include "design/methods/CodeNames.h"

#include <cstring>

#include "design/methods/ExternalReferences.h"
#include "language/core/MethodCode.h"
#include "language/core/TableDescriptors.h"

void ResolveReference(const TokenRecord& r, TbHandle* descriptor, int16_t* field) {
  const int16_t table = r.Word(4), depth = r.Word(6);
  *descriptor = nullptr;
  *field = r.Word(2);
  if (table < 1 || table > DescriptorTableCount()) return;
  TbHandle d = TableDescriptor(table);
  int16_t last = r.Word(2);
  for (int16_t level = 0; level < depth && 8 + 2 * level + 2 <= kTokenRecordSize; ++level) {
    if (FieldType(d, last) != kSubtableFieldType) return;
    d = DescriptorSubtable(d, last);
    last = r.Word(8 + 2 * level);
  }
  *descriptor = d;
  *field = last;
}

void ResolveFieldParameter(const TokenRecord& token, int16_t* table, int16_t* field) {
  *table = 0;
  *field = 0;
  if (token.Kind() != kTokenField) return;
  *table = token.Word(4);
  *field = token.Word(2);
}

void ConstantNameFromToken(unsigned char* name, const TokenRecord& token) {
  unsigned char given[32];
  given[0] = token.bytes[2] > 31 ? 31 : token.bytes[2];
  std::memcpy(given + 1, token.bytes + 3, given[0]);
  if (token.Kind() == kTokenNamedConstant) ConstantText(given, name);
  else std::memcpy(name, given, size_t(given[0]) + 1);
}
