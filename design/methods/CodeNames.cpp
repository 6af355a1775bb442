/*
 * Turns field reference tokens into a table descriptor with a field number and back, and spells
 * references out as length-prefixed strings. A token keeps its field in word 2, its table in word
 * 4, its depth in word 6 and, from word 8, one more field number per level; resolving and naming
 * both walk that path down through subtable fields. The way back, from a subtable to its table, is
 * found by searching the tables' field trees depth first, comparing handles. Joined texts are cut
 * at 255 characters, so their buffers need 256 bytes.
 */
#include "design/methods/CodeNames.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "design/methods/ExternalReferences.h"
#include "design/methods/MethodTexts.h"
#include "design/methods/NameTranslation.h"
#include "language/core/PluginServices.h"
#include "language/core/StructureCache.h"
#include "language/core/MethodCode.h"
#include "language/core/TableDescriptors.h"

void ResolveReference(const TokenRecord& r, TbHandle* descriptor, int16_t* field) {
  const int16_t table = r.Word(4), depth = r.Word(6);
  *descriptor = nullptr;
  *field = r.Word(2);
  if (table < 1 || table > DescriptorTableCount()) return;
  TbHandle d = TableDescriptor(table);
  int16_t last = r.Word(2);
  // The second condition keeps the reads inside the token record whatever depth it claims. With
  // field 3, depth 1 and word 8 holding 2, field 3 of the table must be a subtable field; the
  // result is that subtable's descriptor and field 2.
  for (int16_t level = 0; level < depth && 8 + 2 * level + 2 <= kTokenRecordSize; ++level) {
    // A path through a field that is not a subtable is refused as a whole: the outputs are set
    // after the last level, so the descriptor stays null and the field stays the number of word 2.
    if (FieldType(d, last) != kSubtableFieldType) return;
    d = DescriptorSubtable(d, last);
    last = r.Word(8 + 2 * level);
  }
  *descriptor = d;
  *field = last;
}

// The depth is not looked at: for a field inside a subtable this gives the table and the table's
// own field that starts the path, where ResolveReference would follow it to the end.
void ResolveFieldParameter(const TokenRecord& token, int16_t* table, int16_t* field) {
  *table = 0;
  *field = 0;
  if (token.Kind() != kTokenField) return;
  *table = token.Word(4);
  *field = token.Word(2);
}

void ConstantNameFromToken(unsigned char* name, const TokenRecord& token) {
  unsigned char given[32];
  // Byte 2 is the length of the name that starts at byte 3; the cut to 31 keeps the copy within
  // the 32 bytes of the local buffer.
  given[0] = token.bytes[2] > 31 ? 31 : token.bytes[2];
  std::memcpy(given + 1, token.bytes + 3, given[0]);
  if (token.Kind() == kTokenNamedConstant) ConstantText(given, name);
  else std::memcpy(name, given, size_t(given[0]) + 1);
}

namespace {

constexpr int16_t kOpenBracketItem = 2;
constexpr int16_t kCloseBracketItem = 3;
constexpr int16_t kPathSeparatorItem = 6;
constexpr int16_t kReferenceFirstPlugin = 10000;
constexpr int16_t kReferenceLastPlugin = 14999;
constexpr int16_t kMostDepth = 40;

// What does not fit is dropped: a text of 250 characters takes only the first 5 of 10 more, and
// the length stops at 255.
void Append(unsigned char* text, const unsigned char* more) {
  const int n = std::min<int>(more[0], 255 - text[0]);
  std::memcpy(text + 1 + text[0], more + 1, size_t(n));
  text[0] = uint8_t(text[0] + n);
}

// Built in a second buffer because the text moves to the right. When the sum passes 255 the end of
// the text is lost, never the part put before it.
void Prepend(unsigned char* text, const unsigned char* before) {
  unsigned char joined[256];
  std::memcpy(joined, before, size_t(before[0]) + 1);
  Append(joined, text);
  std::memcpy(text, joined, size_t(joined[0]) + 1);
}

// The name and the text must be different buffers, since the opening bracket is written to the
// text before the name is read.
void Bracketed(const unsigned char* name, unsigned char* text) {
  LanguageSymbol(kOpenBracketItem, text);
  Append(text, name);
  unsigned char close[256];
  LanguageSymbol(kCloseBracketItem, close);
  Append(text, close);
}

// The field of the parent that leads to the subtable, 0 when none.
int16_t FieldLeadingTo(TbHandle parent, TbHandle subtable) {
  for (int16_t f = 1; f <= DescriptorFieldCount(parent); ++f)
    if (FieldType(parent, f) == kSubtableFieldType && DescriptorSubtable(parent, f) == subtable) return f;
  return 0;
}

TbHandle FindParentIn(TbHandle descriptor, TbHandle subtable, int16_t depth) {
  // The depth limit ends the recursion even if subtables lead back to one another; a null
  // descriptor is a dead end, not an error.
  if (!descriptor || depth > kMostDepth) return nullptr;
  for (int16_t f = 1; f <= DescriptorFieldCount(descriptor); ++f) {
    if (FieldType(descriptor, f) != kSubtableFieldType) continue;
    TbHandle child = DescriptorSubtable(descriptor, f);
    // Tested before going deeper, so the answer is the immediate parent of the subtable, which can
    // itself be a subtable.
    if (child == subtable) return descriptor;
    if (TbHandle found = FindParentIn(child, subtable, depth + 1)) return found;
  }
  return nullptr;
}

// The path from the descriptor down to the subtable, in field order: true when found.
bool PathTo(TbHandle descriptor, TbHandle subtable, std::vector<int16_t>& path, int16_t depth) {
  if (!descriptor || depth > kMostDepth) return false;
  for (int16_t f = 1; f <= DescriptorFieldCount(descriptor); ++f) {
    if (FieldType(descriptor, f) != kSubtableFieldType) continue;
    // The field is pushed before its branch is tried and popped when the branch fails, so the path
    // comes back unchanged on false and holds exactly the fields from the top down on true.
    path.push_back(f);
    TbHandle child = DescriptorSubtable(descriptor, f);
    if (child == subtable || PathTo(child, subtable, path, depth + 1)) return true;
    path.pop_back();
  }
  return false;
}

}  // namespace

TbHandle FindParentTable(TbHandle subtable) {
  if (!subtable) return nullptr;
  for (int16_t t = 1; t <= DescriptorTableCount(); ++t)
    if (TbHandle found = FindParentIn(TableDescriptor(t), subtable, 0)) return found;
  return nullptr;
}

void FieldFullName(TbHandle descriptor, int16_t field, unsigned char* text) {
  text[0] = 0;
  if (!descriptor) return;
  unsigned char name[256] = {0}, separator[256];
  LanguageSymbol(kPathSeparatorItem, separator);
  // A positive table number marks a real table; anything else is taken for a subtable, whose place
  // has to be searched for.
  const int16_t table = DescriptorTableNumber(descriptor);
  if (table > 0) {
    StructureTableName(table, name);
    Bracketed(name, text);
    if (field > 0) {
      DescriptorFieldName(descriptor, field, name);
      Append(text, name);
    }
    return;
  }
  // A subtable: its own name (the field leading to it), then its parents up to the table.
  TbHandle current = descriptor;
  TbHandle parent = FindParentTable(current);
  if (parent) DescriptorFieldName(parent, FieldLeadingTo(parent, current), text);
  // The field goes on the end before any parent is added, so that the loop below only has to put
  // names in front: "Sub", then "Sub'Field", then "[Table]Sub'Field".
  if (field > 0) {
    DescriptorFieldName(descriptor, field, name);
    Append(text, separator);
    Append(text, name);
  }
  // Each pass climbs one level. A table ends the name with its bracketed form; a parent that is a
  // subtable adds its own name and a separator in front. The limit stops a climb that would never
  // reach a table.
  for (int16_t depth = 0; parent && depth < kMostDepth; ++depth) {
    const int16_t parentTable = DescriptorTableNumber(parent);
    if (parentTable > 0) {
      StructureTableName(parentTable, name);
      unsigned char bracketed[256];
      Bracketed(name, bracketed);
      Prepend(text, bracketed);
      return;
    }
    current = parent;
    parent = FindParentTable(current);
    if (!parent) return;
    DescriptorFieldName(parent, FieldLeadingTo(parent, current), name);
    Append(name, separator);
    Prepend(text, name);
  }
}

void ReferenceDisplayName(const TokenRecord& r, TbHandle defaultTable, const NameTranslation* names,
                          unsigned char* text) {
  text[0] = 0;
  const int16_t table = r.Word(4), field = r.Word(2), depth = r.Word(6);
  const bool translated = names && !names->tables.empty();
  // Once display names exist, a field of a numbered table that they do not list comes out empty,
  // without falling back to the structure's name. The table name below does fall back.
  auto fieldName = [&](TbHandle d, int16_t tableNumber, int16_t f, unsigned char* out) {
    out[0] = 0;
    if (translated && tableNumber > 0) {
      const TranslatedTable* t = names->Table(tableNumber);
      for (size_t i = 0; t && i < t->fields.size(); ++i)
        if (t->fields[i].field == f) {
          out[0] = uint8_t(std::min<size_t>(t->fields[i].name.size(), 255));
          std::memcpy(out + 1, t->fields[i].name.data(), out[0]);
        }
      return;
    }
    if (d) DescriptorFieldName(d, f, out);
  };
  unsigned char name[256];
  // For table 0 the default table supplies the field name, and no bracketed table is written.
  TbHandle d = defaultTable;
  int16_t tableNumber = defaultTable ? DescriptorTableNumber(defaultTable) : 0;
  if (table > 0) {
    if (table > DescriptorTableCount()) return;
    d = TableDescriptor(table);
    tableNumber = table;
    const TranslatedTable* t = translated ? names->Table(table) : nullptr;
    if (t) {
      name[0] = uint8_t(std::min<size_t>(t->name.size(), 255));
      std::memcpy(name + 1, t->name.data(), name[0]);
    } else {
      StructureTableName(table, name);
    }
    Bracketed(name, text);
  }
  fieldName(d, tableNumber, field, name);
  Append(text, name);
  unsigned char separator[256];
  LanguageSymbol(kPathSeparatorItem, separator);
  int16_t last = field;
  // Names below the first level come from the descriptors, even when display names are set. A path
  // that breaks off keeps the part already written, unlike ResolveReference, which gives no
  // descriptor.
  for (int16_t level = 0; level < depth && 8 + 2 * level + 2 <= kTokenRecordSize; ++level) {
    if (!d || FieldType(d, last) != kSubtableFieldType) return;
    d = DescriptorSubtable(d, last);
    last = r.Word(8 + 2 * level);
    DescriptorFieldName(d, last, name);
    Append(text, separator);
    Append(text, name);
  }
}

void MakeReference(TbHandle descriptor, int16_t field, TokenRecord* reference) {
  const int16_t table = descriptor ? DescriptorTableNumber(descriptor) : 0;
  if (table > 0) {
    *reference = FieldToken(table, field, 0, nullptr);
    return;
  }
  int16_t tried = 0;
  for (int16_t t = 1; t <= DescriptorTableCount(); ++t) {
    tried = t;
    std::vector<int16_t> path;
    if (!PathTo(TableDescriptor(t), descriptor, path, 0)) continue;
    // The path's first entry becomes the token's field and the others its levels. For field 5 of
    // the subtable under field 3 of table 2 the path is 3, 5 and the token gets table 2, field 3,
    // depth 1 and the level 5.
    path.push_back(field);
    const int16_t first = path.front();
    const std::vector<int16_t> rest(path.begin() + 1, path.end());
    *reference = FieldToken(t, first, int16_t(rest.size()), rest.data());
    return;
  }
  *reference = FieldToken(tried, field, 0, nullptr);
}

void PluginCommandReference(int16_t routine, unsigned char* text) {
  text[0] = 0;
  const PluginRoutineEntry* entry = Installed<PluginServices>().routineAt(routine);
  if (!entry) return;
  if (entry->plugin >= kReferenceFirstPlugin && entry->plugin <= kReferenceLastPlugin) {
    MakeExternalReference(entry->plugin, entry->routine, text);
    return;
  }
  // The copy brings the entry's full length byte with it, so the length has to be written again
  // after the cut.
  std::memcpy(text, entry->name, size_t(std::min<int>(entry->name[0], kTokenNameLimit)) + 1);
  text[0] = uint8_t(std::min<int>(entry->name[0], kTokenNameLimit));
}
