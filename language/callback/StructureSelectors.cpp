// StructureSelectors: the structure as plug-ins and the toolbox read it (tables, fields and their
// properties, relations), values moved between their typed form in the block and text, texts
// compared, and the language's system strings. The user's numbering (911 and 912) goes through the
// virtual structure when one is defined, with its titles as the names; without one 911 is the
// structure's own and 912 leaves out the invisible tables and those without a visible field that
// is not a subtable field.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "language/callback/SelectorDatabase.h"
#include "language/callback/SelectorTable.h"
#include "language/callback/StructureNumbering.h"
#include "language/callback/SystemStrings.h"
#include "language/callback/ValueArea.h"
#include "language/commands/TitleSets.h"
#include "language/core/DisplayFormats.h"
#include "language/core/LanguageTextCompare.h"
#include "language/core/RealTextConversion.h"
#include "language/core/RealTexts.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/system/ProgramKind.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/NumberTexts.h"
#include "toolbox/values/TimeTexts.h"

namespace {

constexpr int16_t kBadRealKind = -9941;
constexpr int32_t kFieldNameBytes = 32;
constexpr int32_t kRealBytes = 8;

constexpr uint32_t FourCC(const char (&c)[5]) {
  return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 |
         uint32_t(uint8_t(c[3]));
}

void DecimalText(int64_t value, unsigned char* text) {
  char digits[24];
  const int n = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
  text[0] = uint8_t(n);
  std::memcpy(text + 1, digits, size_t(n));
}

int16_t AllTables() { return DescriptorTableCount(); }

void SelCountTables(int16_t, EngineBlock& block) { block.first = TableCountInMode(block.fourth); }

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

void SelCountFields(int16_t, EngineBlock& block) {
  block.first = 0;
  if (TbHandle d = BlockDescriptor(block)) block.first = FieldCountInMode(d, block.fourth);
}

void SelGetTableProperties(int16_t, EngineBlock& block) {
  const int16_t t = RealTable(block.table, block.fourth);
  if (t == 0) {
    block.error = kEngineBadTable;
    return;
  }
  if (ThroughVirtualStructure(block.fourth)) GetTableDisplayName(t, block.text, false);
  else StructureTableName(t, block.text);
  block.first = TableListByte(t, kTableEntryInvisible) != 0 ? 1 : 0;
  block.second = HasTableListEntry(t) && TableListByte(t, kTableEntryDeletionNotSecured) == 0 ? 1 : 0;
  block.third = IsVisibleTable(t) ? 1 : 0;
}

void CopyFieldName(TbHandle d, int16_t field, unsigned char* name) {
  const char* entry = *d + kTableDescriptorHeadSize + (field - 1) * kFieldEntrySize;
  const uint8_t length = std::min<uint8_t>(uint8_t(entry[0]), kFieldNameBytes - 1);
  name[0] = length;
  std::memcpy(name + 1, entry + 1, length);
}

// The description and the real field the block names in its numbering, 4001 or 4003 in the block
// otherwise.
TbHandle BlockField(EngineBlock& block, int16_t* field) {
  TbHandle d = BlockDescriptor(block);
  if (!d) return nullptr;
  *field = block.table == 0 ? (block.field >= 1 && block.field <= DescriptorFieldCount(d) ? block.field : int16_t(0))
                            : RealField(d, block.field, block.fourth);
  if (*field == 0) {
    block.error = kEngineBadField;
    return nullptr;
  }
  return d;
}

void SelGetFieldProperties(int16_t, EngineBlock& block) {
  int16_t f = 0;
  TbHandle d = BlockField(block, &f);
  if (!d) return;
  if (block.table != 0 && ThroughVirtualStructure(block.fourth)) GetDescriptorFieldDisplayName(d, f, block.text, false);
  else CopyFieldName(d, f, block.text);
  const uint8_t type = FieldType(d, f);
  block.first = type;
  block.handle = reinterpret_cast<intptr_t>(type == kSubtableFieldType ? DescriptorSubtable(d, f) : nullptr);
  block.second = type == kFieldAlpha ? FieldWord(d, f, kFieldEntryAlphaLength) : 0;
  const uint16_t flags = uint16_t(FieldWord(d, f, kFieldEntryFlags));
  block.third = type != kSubtableFieldType && FieldWord(d, f, kFieldEntryIndex) >= 0 ? 1 : 0;
  block.fourth = type == kSubtableFieldType ? 0 : flags;
}

void SelGetFieldRelation(int16_t, EngineBlock& block) {
  int16_t f = 0;
  TbHandle d = BlockField(block, &f);
  if (!d) return;
  block.text[0] = 0;
  if (FieldType(d, f) == kSubtableFieldType) {
    block.first = block.second = block.fourth = 0;
    return;
  }
  block.first = FieldWord(d, f, kFieldEntryRelatedTable);
  block.second = FieldWord(d, f, kFieldEntryRelatedField);
  block.fourth = uint16_t(FieldWord(d, f, kFieldEntryFlags));
}

// 17, 18: the field of a table of the structure, with a current record buffer; the type at 272.
bool FieldOfCurrentRecord(EngineBlock& block, uint8_t* type) {
  TbHandle d = BlockDescriptor(block);
  if (!d) return false;
  if (block.field < 1 || block.field > DescriptorFieldCount(d)) {
    block.error = kEngineBadField;
    return false;
  }
  TableView view;
  if (block.table == 0 || !CurrentSelectorDatabase().view(block.table, &view) || !view.loaded) {
    block.error = kEngineNoCurrentRecord;
    return false;
  }
  *type = FieldType(d, block.field);
  block.first = *type;
  return *type != kSubtableFieldType;
}

// The value in the block's area as the language holds a value of the field's type; handles stay
// the block's.
LangValue ValueFromArea(const EngineBlock& block, uint8_t type, int16_t alphaLength) {
  LangValue v;
  switch (type) {
    case kFieldAlpha: {
      v.tag = kLangFixedString;
      const int16_t capacity = alphaLength > 0 && alphaLength < kAlphaValueLength ? alphaLength : kAlphaValueLength;
      const uint8_t length = std::min<uint8_t>(block.secondText[0], uint8_t(capacity));
      v.fixed.capacity = capacity;
      v.fixed.string[0] = length;
      std::memcpy(v.fixed.string + 1, block.secondText + 1, length);
      break;
    }
    case kFieldReal:
      v.tag = kLangReal;
      v.real = block.real;
      break;
    case kFieldText: {
      v.tag = kLangText;
      TbHandle h = reinterpret_cast<TbHandle>(block.valueHandle);
      const int32_t held = h && *h ? TbGetHandleSize(h) : 0;
      v.text.length = int16_t(block.seventh < 0 ? 0 : block.seventh > held ? held : block.seventh);
      v.text.handle = h;
      break;
    }
    case kFieldPicture:
    case kFieldBlob: {
      v.tag = type == kFieldPicture ? kLangPicture : kLangBlob;
      TbHandle h = reinterpret_cast<TbHandle>(block.valueHandle);
      v.sized = LangSizedPayload{h && *h ? TbGetHandleSize(h) : 0, h};
      break;
    }
    case kFieldDate: {
      v.tag = kLangDate;
      const DateRec d = AreaDate(block);
      v.date = LangDatePayload{d.day, d.month, d.year};
      break;
    }
    case kFieldBoolean:
      v.tag = kLangBoolean;
      v.boolean = block.sixth != 0 ? 1 : 0;
      break;
    case kFieldInteger:
      v.tag = kLangInteger;
      v.integer = block.sixth;
      break;
    case kFieldLong:
    case kFieldTime:
      v.tag = type == kFieldLong ? kLangLong : kLangTime;
      v.longValue = int32_t(block.fifth);
      break;
    case kFieldLong8:
      v.tag = kLangLong8;
      v.long8 = AreaLong8(block);
      break;
    default:
      break;
  }
  return v;
}

// The caller owns the handles of a text, picture or BLOB read.
void SelGetFieldValue(int16_t, EngineBlock& block) {
  uint8_t type = 0;
  if (!FieldOfCurrentRecord(block, &type)) return;
  LangValue value;
  if (int16_t error = CurrentSelectorDatabase().fieldValue(block.table, block.field, &value)) {
    block.error = error;
    DisposeValue(value);
    return;
  }
  ValueIntoArea(value, type, block);
}

// A handle given for a text, picture or BLOB becomes the field's: its contents are stored and the
// handle released.
void SelSetFieldValue(int16_t, EngineBlock& block) {
  uint8_t type = 0;
  if (!FieldOfCurrentRecord(block, &type)) return;
  TbHandle d = TableDescriptor(block.table);
  const LangValue value = ValueFromArea(block, type, FieldWord(d, block.field, kFieldEntryAlphaLength));
  block.error = CurrentSelectorDatabase().setFieldValue(block.table, block.field, value);
  const bool handed = type == kFieldText || type == kFieldPicture || type == kFieldBlob;
  if (block.error == 0 && handed && block.valueHandle != 0) TbDisposeHandle(reinterpret_cast<TbHandle>(block.valueHandle));
}

// 50: a combined name, the table's name between system strings 2 and 3 and the field's name after
// them, split at the last closing mark; 0 for the table and the field when either is not found.
int32_t LastOccurrence(const unsigned char* text, const unsigned char* mark) {
  if (mark[0] == 0 || mark[0] > text[0]) return -1;
  for (int32_t at = text[0] - mark[0]; at >= 0; --at)
    if (std::memcmp(text + 1 + at, mark + 1, mark[0]) == 0) return at;
  return -1;
}

void SelParseFieldName(int16_t, EngineBlock& block) {
  block.table = 0;
  block.field = 0;
  block.secondText[0] = 0;
  unsigned char open[256], close[256];
  GetSystemString(kTableNameOpen, open);
  GetSystemString(kTableNameClose, close);
  const unsigned char* text = block.text;
  const int32_t split = LastOccurrence(text, close);
  if (split < 0) return;
  int32_t from = 0;
  if (open[0] > 0 && open[0] <= split && std::memcmp(text + 1, open + 1, open[0]) == 0) from = open[0];
  unsigned char tableName[256], fieldName[256];
  tableName[0] = uint8_t(split - from);
  std::memcpy(tableName + 1, text + 1 + from, tableName[0]);
  const int32_t fieldFrom = split + close[0];
  fieldName[0] = uint8_t(text[0] - fieldFrom);
  std::memcpy(fieldName + 1, text + 1 + fieldFrom, fieldName[0]);
  for (int16_t t = 1; t <= AllTables(); ++t) {
    unsigned char name[256];
    StructureTableName(t, name);
    if (CompareNames(name, tableName) != 0) continue;
    const TbHandle d = TableDescriptor(t);
    for (int16_t f = 1; f <= DescriptorFieldCount(d); ++f) {
      CopyFieldName(d, f, name);
      if (CompareNames(name, fieldName) != 0) continue;
      block.table = t;
      block.field = f;
      return;
    }
    return;
  }
}

// 150: the type of field 276 of the record whose description's table number lies at its byte 18.
void SelGetRecordBlockFieldType(int16_t, EngineBlock& block) {
  constexpr int32_t kDescriptionTableAt = 18;
  block.secondText[0] = 0;
  const auto* description = reinterpret_cast<const uint8_t*>(block.first);
  if (!description) {
    block.error = kEngineNotAvailable;
    return;
  }
  int16_t table;
  std::memcpy(&table, description + kDescriptionTableAt, sizeof table);
  if (table < 1 || table > AllTables()) {
    block.error = kEngineBadTable;
    return;
  }
  const TbHandle d = TableDescriptor(table);
  const int16_t field = int16_t(block.second);
  if (field < 1 || field > DescriptorFieldCount(d)) {
    block.error = kEngineBadField;
    return;
  }
  block.third = FieldType(d, field);
}

// 128 and 151 (SelGetRecordBlockSubFieldText) alike: field 276 of the record block at 266, whose
// description at 272 names its table at byte 18, as text at 310: numbers in decimal, dates in style 4,
// times in style 1, a 64-bit integer in its 8 bytes at 258, a BLOB as an empty text; a text or
// picture gives its length at 392 and a copy of its data at 394, which the caller owns.
void SelGetRecordBlockFieldText(int16_t, EngineBlock& block) {
  constexpr int32_t kDescriptionTableAt = 18;
  block.secondText[0] = 0;
  const auto* description = reinterpret_cast<const uint8_t*>(block.first);
  TbHandle packed = reinterpret_cast<TbHandle>(block.handle);
  if (!description || !packed) {
    block.error = kEngineNotAvailable;
    return;
  }
  int16_t table;
  std::memcpy(&table, description + kDescriptionTableAt, sizeof table);
  if (table < 1 || table > AllTables()) {
    block.error = kEngineBadTable;
    return;
  }
  const int16_t field = int16_t(block.second);
  const TbHandle d = TableDescriptor(table);
  if (field < 1 || field > DescriptorFieldCount(d)) {
    block.error = kEngineBadField;
    return;
  }
  LangValue value;
  if (int16_t error = CurrentSelectorDatabase().packedFieldValue(table, packed, field, &value)) {
    block.error = error;
    return;
  }
  unsigned char* text = block.secondText;
  switch (FieldType(d, field)) {
    case kFieldAlpha: {
      const unsigned char* s = value.tag == kLangFixedString ? value.fixed.string : value.string;
      text[0] = std::min<uint8_t>(s[0], kAlphaValueLength);
      std::memcpy(text + 1, s + 1, text[0]);
      break;
    }
    case kFieldReal: {
      const double real = value.real;
      RealToText(&real, text, 0);
      break;
    }
    case kFieldDate:
      FormatDate(DateRec{value.date.day, value.date.month, value.date.year}, text, 4);
      break;
    case kFieldBoolean:
      DecimalText(value.boolean ? 1 : 0, text);
      break;
    case kFieldInteger:
      DecimalText(value.integer, text);
      break;
    case kFieldLong:
      DecimalText(value.longValue, text);
      break;
    case kFieldTime:
      FormatTime(value.longValue, text, 1);
      break;
    case kFieldLong8:
      SetAreaLong8(block, value.long8);
      break;
    case kFieldText:
    case kFieldPicture: {
      TbHandle h = value.tag == kLangText ? value.text.handle : value.sized.handle;
      block.seventh = int16_t(value.tag == kLangText ? value.text.length : std::min<int32_t>(value.sized.size, 32767));
      block.valueHandle = reinterpret_cast<intptr_t>(h);
      if (value.tag == kLangText) value.text.handle = nullptr;
      else value.sized.handle = nullptr;
      break;
    }
    default:
      break;
  }
  DisposeValue(value);
}

// 60: the texts at the addresses 272 and 276 with the lengths 280 and 284; a negative first length
// asks for the language's order and is left made positive.
void SelCompareTexts(int16_t, EngineBlock& block) {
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
void SelTextToValue(int16_t, EngineBlock& block) {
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


// 47: the value of the type at 272 as text at 310, through the display format the type takes.
void SelValueToText(int16_t, EngineBlock& block) {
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

void SelRealSize(int16_t, EngineBlock& block) {
  const uint32_t kind = uint32_t(block.fifth);
  if (kind == FourCC("real") || kind == FourCC("reel")) {
    block.sixth = kRealBytes;
    return;
  }
  if (kind == FourCC("pass")) block.sixth = 0;
  block.error = kBadRealKind;
}

void SelHasVirtualStructure(int16_t, EngineBlock& block) { block.first = 0; }

void SelGetSystemString(int16_t, EngineBlock& block) {
  if (!GetSystemString(int16_t(block.first), block.text)) block.error = kEngineNotAvailable;
}

const SelectorRow kRows[] = {
    {kSelCountTables, SelCountTables},
    {kSelCountFields, SelCountFields},
    {kSelGetTableProperties, SelGetTableProperties},
    {kSelGetFieldProperties, SelGetFieldProperties},
    {kSelGetFieldValue, SelGetFieldValue},
    {kSelSetFieldValue, SelSetFieldValue},
    {kSelValueToText, SelValueToText},
    {kSelCompareTexts, SelCompareTexts},
    {kSelTextToValue, SelTextToValue},
    {kSelGetFieldRelation, SelGetFieldRelation},
    {kSelParseFieldName, SelParseFieldName},
    {kSelGetRecordBlockFieldType, SelGetRecordBlockFieldType},
    {kSelGetRecordBlockFieldText, SelGetRecordBlockFieldText},
    {kSelGetRecordBlockSubFieldText, SelGetRecordBlockFieldText},
    {kSelRealSize, SelRealSize},
    {kSelHasVirtualStructure, SelHasVirtualStructure},
    {kSelGetSystemString, SelGetSystemString},
};

}  // namespace

std::span<const SelectorRow> StructureSelectorRows() { return kRows; }
