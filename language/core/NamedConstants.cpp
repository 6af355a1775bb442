/*
 * Resolves a constant's token to a name and copies that constant's value out of one table kept in
 * the shared language state. A token holds either the name itself or a reference to a list
 * resource entry that begins with the name. The result stays undefined when no table is set or the
 * name is not in it.
 */
#include "language/core/NamedConstants.h"

#include <cstring>

#include "language/core/LanguageCoreState.h"
#include "language/core/ValueCopies.h"
#include "language/core/VQ9Variables.h"
#include "platform/porting/TbResources.h"
#include "toolbox/values/MemoryHandles.h"

namespace {
VQ9Variables*& Constants() { return CurrentLanguageCoreState().started.namedConstants; }

constexpr uint8_t kCompactLength = 5;
constexpr uint8_t kCompactMarker = 2;

// Entry n (1-based) of a list resource shaped as a string list: a 16-bit count, then the entries.
bool ListEntry(TbHandle list, int16_t n, unsigned char* entry) {
  entry[0] = 0;
  int32_t size = list ? TbGetHandleSize(list) : 0;
  if (size < 2 || n < 1) return false;
  int16_t count;
  std::memcpy(&count, *list, 2);
  int32_t at = 2;
  // Entries vary in length, so the walk starts at the first: with 3 characters in entry 1 at
  // offset 2, entry 2 starts at 2 + 1 + 3 = 6.
  for (int16_t i = 1; i <= count && at < size; ++i) {
    uint8_t length = uint8_t((*list)[at]);
    if (at + 1 + length > size) return false;
    if (i == n) {
      entry[0] = length;
      std::memcpy(entry + 1, *list + at + 1, length);
      return true;
    }
    at += 1 + length;
  }
  return false;
}
}  // namespace

void SetNamedConstantTable(VQ9Variables* table) { Constants() = table; }

VQ9Variables* NamedConstantTable() { return Constants(); }

void ReadNamedConstant(const uint8_t* token, LangValue& value) {
  value.tag = kLangUndefined;
  unsigned char name[32];
  const unsigned char* given = token + 2;
  if (given[0] == kCompactLength && given[1] == kCompactMarker) {
    int16_t list, item;
    std::memcpy(&list, given + 2, 2);
    std::memcpy(&item, given + 4, 2);
    unsigned char entry[256];
    ListEntry(TbGetResource(kConstantListType, list), item, entry);
    // "Pi:3" gives "Pi"; without a colon the whole entry is the name, and a failed ListEntry
    // leaves it empty.
    int32_t n = 0;
    while (n < entry[0] && entry[1 + n] != ':') ++n;
    // name has 32 bytes, one of them the length.
    if (n > 31) n = 31;
    name[0] = uint8_t(n);
    std::memcpy(name + 1, entry + 1, size_t(n));
  } else {
    CutVariableName(given, name);
  }
  if (!Constants()) return;
  LangValue shared;
  if (Constants()->GetVariable(name, shared)) CopyValue(shared, value);
}
