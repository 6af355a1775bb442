// StructureSelectors: the structure as plug-ins and the toolbox read it (tables, fields and their
// properties, relations), values moved between their typed form in the block and text, texts
// compared, and the language's system strings. No virtual structure is kept by this program, so
// the user's numbering (911) is the structure's own and 912 leaves out the tables with no field
// but subtable fields.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "language/callback/SelectorTable.h"
#include "language/callback/SystemStrings.h"
#include "language/callback/ValueArea.h"
#include "language/core/DisplayFormats.h"
#include "language/core/LanguageTextCompare.h"
#include "language/core/RealTextConversion.h"
#include "language/core/RealTexts.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/NumberTexts.h"
#include "toolbox/values/TimeTexts.h"

namespace {

constexpr int16_t kBadRealKind = -9941;
constexpr int32_t kFieldNameBytes = 32;
constexpr int32_t kAlphaValueLength = 80;
constexpr int32_t kRealBytes = 8;

constexpr uint32_t FourCC(const char (&c)[5]) {
  return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 |
         uint32_t(uint8_t(c[3]));
}

// A table counts in mode 912 when it has a field that is not a subtable field.
bool HasPlainField(int16_t table) {
  const TbHandle d = TableDescriptor(table);
  for (int16_t f = 1; f <= DescriptorFieldCount(d); ++f)
    if (FieldType(d, f) != kSubtableFieldType) return true;
  return false;
}

int16_t AllTables() { return DescriptorTableCount(); }

// The structure's table number of table n in the block's mode; 0 outside the numbering.
int16_t RealTable(int16_t n, intptr_t mode) {
  if (n < 1) return 0;
  if (mode != kVisibleUserStructure) return n <= AllTables() ? n : 0;
  for (int16_t t = 1; t <= AllTables(); ++t)
    if (HasPlainField(t) && --n == 0) return t;
  return 0;
}

void CountTables(int16_t, EngineBlock& block) {
  int16_t count = 0;
  if (block.fourth != kVisibleUserStructure) count = AllTables();
  else
    for (int16_t t = 1; t <= AllTables(); ++t) count = int16_t(count + (HasPlainField(t) ? 1 : 0));
  block.first = count;
}

// The description the block names: the handle at 266 for table 0, else the table's in the mode.
TbHandle BlockDescriptor(EngineBlock& block) {
  if (block.table == 0) {
    if (block.handle == 0) block.error = kEngineBadTable;
    return reinterpret_cast<TbHandle>(block.handle);
  }
  const int16_t t = RealTable(block.table, block.fourth);
  if (t == 0) {
    block.error = kEngineBadTable;
    return nullptr;
  }
  return TableDescriptor(t);
}

void CountFields(int16_t, EngineBlock& block) {
  block.first = 0;
  if (TbHandle d = BlockDescriptor(block)) block.first = DescriptorFieldCount(d);
}

void TableProperties(int16_t, EngineBlock& block) {
  const int16_t t = RealTable(block.table, block.fourth);
  if (t == 0) {
    block.error = kEngineBadTable;
    return;
  }
  StructureTableName(t, block.text);
  block.first = 0;
  block.second = 0;
  block.third = HasPlainField(t) ? 1 : 0;
}

void CopyFieldName(TbHandle d, int16_t field, unsigned char* name) {
  const char* entry = *d + kTableDescriptorHeadSize + (field - 1) * kFieldEntrySize;
  const uint8_t length = std::min<uint8_t>(uint8_t(entry[0]), kFieldNameBytes - 1);
  name[0] = length;
  std::memcpy(name + 1, entry + 1, length);
}

// The description and the field the block names, 4001 or 4003 in the block otherwise.
TbHandle BlockField(EngineBlock& block) {
  TbHandle d = BlockDescriptor(block);
  if (!d) return nullptr;
  if (block.field < 1 || block.field > DescriptorFieldCount(d)) {
    block.error = kEngineBadField;
    return nullptr;
  }
  return d;
}

void FieldProperties(int16_t, EngineBlock& block) {
  TbHandle d = BlockField(block);
  if (!d) return;
  const int16_t f = block.field;
  CopyFieldName(d, f, block.text);
  const uint8_t type = FieldType(d, f);
  block.first = type;
  block.handle = reinterpret_cast<intptr_t>(type == kSubtableFieldType ? DescriptorSubtable(d, f) : nullptr);
  block.second = type == kFieldAlpha ? FieldWord(d, f, kFieldEntryAlphaLength) : 0;
  const uint16_t flags = uint16_t(FieldWord(d, f, kFieldEntryFlags));
  block.third = type != kSubtableFieldType && FieldWord(d, f, kFieldEntryIndex) >= 0 ? 1 : 0;
  block.fourth = type == kSubtableFieldType ? 0 : flags;
}

void FieldRelation(int16_t, EngineBlock& block) {
  TbHandle d = BlockField(block);
  if (!d) return;
  const int16_t f = block.field;
  block.text[0] = 0;
  if (FieldType(d, f) == kSubtableFieldType) {
    block.first = block.second = block.fourth = 0;
    return;
  }
  block.first = FieldWord(d, f, kFieldEntryRelatedTable);
  block.second = FieldWord(d, f, kFieldEntryRelatedField);
  block.fourth = uint16_t(FieldWord(d, f, kFieldEntryFlags));
}

// 60: the texts at the addresses 272 and 276 with the lengths 280 and 284; a negative first length
// asks for the language's order and is left made positive.
void CompareTexts(int16_t, EngineBlock& block) {
  const bool languageOrder = block.third < 0;
  if (languageOrder) block.third = -block.third;
  const auto* a = reinterpret_cast<const uint8_t*>(block.first);
  const auto* b = reinterpret_cast<const uint8_t*>(block.second);
  if (!a || !b) {
    block.error = kEngineNotAvailable;
    return;
  }
  // The block's answer: 1 when the first sorts before, 2 after (the language numbers them the other way).
  const int16_t order = CompareText(a, b, int32_t(block.third), int32_t(block.fourth), languageOrder);
  block.first = order == kCompareBefore ? 1 : order == kCompareAfter ? 2 : 0;
}

// 61: the text at 310 read as a value of the type at 272.
void TextToValue(int16_t, EngineBlock& block) {
  const unsigned char* text = block.secondText;
  switch (uint8_t(block.first)) {
    case kFieldReal: {
      double value = 0;
      TextToReal(text, &value, false);
      block.real = value;
      break;
    }
    case kFieldDate: {
      DateRec date{};
      PStringToDate(text, &date);
      SetAreaDate(block, date);
      break;
    }
    case kFieldInteger:
      block.sixth = int16_t(PStringToLong(text));
      break;
    case kFieldLong:
      block.fifth = PStringToLong(text);
      break;
    case kFieldTime: {
      int32_t seconds = 0;
      PStringToTime(text, &seconds);
      block.fifth = seconds;
      break;
    }
    default:
      break;
  }
}

void DecimalText(int64_t value, unsigned char* text) {
  char digits[24];
  const int n = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
  text[0] = uint8_t(n);
  std::memcpy(text + 1, digits, size_t(n));
}

// 47: the value of the type at 272 as text at 310, through the display format the type takes.
void ValueToText(int16_t, EngineBlock& block) {
  unsigned char format[256];
  switch (uint8_t(block.first)) {
    case kFieldAlpha:
      if (block.secondText[0] > kAlphaValueLength) block.secondText[0] = kAlphaValueLength;
      ApplyAlphaFormat(block.secondText, block.text);
      return;
    case kFieldReal: {
      std::memcpy(format, block.secondText, size_t(block.secondText[0]) + 1);
      const double value = block.real;
      RealToText(&value, block.secondText, 0);
      break;
    }
    case kFieldDate:
      FormatDate(AreaDate(block), block.secondText, block.second == 4 ? int16_t(7) : int16_t(block.second));
      return;
    case kFieldInteger:
      std::memcpy(format, block.secondText, size_t(block.secondText[0]) + 1);
      DecimalText(block.sixth, block.secondText);
      break;
    case kFieldLong:
      std::memcpy(format, block.secondText, size_t(block.secondText[0]) + 1);
      DecimalText(int32_t(block.fifth), block.secondText);
      break;
    case kFieldTime:
      FormatTime(int32_t(block.fifth), block.secondText, int16_t(block.second));
      return;
    case kFieldLong8:
      // Written in decimal: an empty text would lose the value.
      std::memcpy(format, block.secondText, size_t(block.secondText[0]) + 1);
      DecimalText(AreaLong8(block), block.secondText);
      break;
    default:
      return;
  }
  ApplyNumberFormat(block.secondText, format);
}

void RealSize(int16_t, EngineBlock& block) {
  const uint32_t kind = uint32_t(block.fifth);
  if (kind == FourCC("real") || kind == FourCC("reel")) {
    block.sixth = kRealBytes;
    return;
  }
  if (kind == FourCC("pass")) block.sixth = 0;
  block.error = kBadRealKind;
}

void HasVirtualStructure(int16_t, EngineBlock& block) { block.first = 0; }

void SystemString(int16_t, EngineBlock& block) {
  if (!GetSystemString(int16_t(block.first), block.text)) block.error = kEngineNotAvailable;
}

const SelectorRow kRows[] = {
    {kSelCountTables, CountTables},
    {kSelCountFields, CountFields},
    {kSelGetTableProperties, TableProperties},
    {kSelGetFieldProperties, FieldProperties},
    {kSelValueToText, ValueToText},
    {kSelCompareTexts, CompareTexts},
    {kSelTextToValue, TextToValue},
    {kSelGetFieldRelation, FieldRelation},
    {kSelRealSize, RealSize},
    {kSelHasVirtualStructure, HasVirtualStructure},
    {kSelGetSystemString, SystemString},
};

}  // namespace

std::span<const SelectorRow> StructureSelectorRows() { return kRows; }
