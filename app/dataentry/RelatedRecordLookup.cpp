// RelatedRecordLookup: the lines of the dialog are items of a hierarchical list, each holding the
// key's text and, after it, the display field's; an item's reference is its position in the
// selection, from 1. The values are read from the stored records, so that the table's current
// record is never replaced by the list. A number typed into an integer key is searched as the
// key's own type.
#include "app/dataentry/RelatedRecordLookup.h"

#include <algorithm>
#include <cstring>

#include "app/dataentry/EntryValueChecks.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/RealTextConversion.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/SystemDialogs.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/TimeTexts.h"

namespace {

// A list line is at most 35 characters of key, 4 of gap and 80 of display field, 119 in all, so it
// fits a Pascal string's 255 without being cut.
constexpr int32_t kLongestKeyText = 35;
constexpr int32_t kLongestFieldText = 80;
constexpr int32_t kLongestTextStart = 79;
constexpr int16_t kDateStyleLong = 4;
constexpr int16_t kTimeStyleLong = 1;
constexpr char kColumnGap[] = "    ";

std::string FromPascal(const unsigned char* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

// The length is a single byte, so longer text is cut to 255 characters; the caller's buffer must
// hold 256 bytes.
void ToPascal(const std::string& text, unsigned char* pascal) {
  pascal[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::memcpy(pascal + 1, text.data(), pascal[0]);
}

// True for a text of exactly one character, the wildcard: an empty text, a value that is no text,
// or a wildcard beside other characters gives false.
bool IsWildcardAlone(const LangValue& value) {
  const uint8_t* chars = nullptr;
  int32_t length = 0;
  return LangValueText(value, &chars, &length) && length == 1 && chars[0] == uint8_t(kWildcard);
}

// Each case checks the value's tag before reading it, so a value that does not match the field's
// type gives an empty string. Text is cut while it is copied: 200 characters become 79 from a text
// field and 80 from an alpha one.
std::string ValueText(const LangValue& value, uint8_t type) {
  unsigned char text[256] = {0};
  const uint8_t* chars = nullptr;
  int32_t length = 0;
  switch (type) {
    case kFieldAlpha:
    case kFieldText:
      if (!LangValueText(value, &chars, &length)) return std::string();
      return std::string(reinterpret_cast<const char*>(chars),
                         size_t(std::min<int32_t>(length, type == kFieldText ? kLongestTextStart : kLongestFieldText)));
    case kFieldReal:
      if (value.tag != kLangReal) return std::string();
      RealToText(value.real, text, false);
      return FromPascal(text);
    case kFieldDate:
      if (value.tag != kLangDate) return std::string();
      FormatDate(DateRec{value.date.day, value.date.month, value.date.year}, text, kDateStyleLong);
      return FromPascal(text);
    case kFieldBoolean: return value.tag == kLangBoolean ? (value.boolean ? "True" : "False") : std::string();
    case kFieldInteger: return value.tag == kLangInteger ? std::to_string(value.integer) : std::string();
    case kFieldLong: return value.tag == kLangLong ? std::to_string(value.longValue) : std::string();
    // A long is accepted as well as a time, both being read from longValue.
    case kFieldTime:
      if (value.tag != kLangTime && value.tag != kLangLong) return std::string();
      FormatTime(value.longValue, text, kTimeStyleLong);
      return FromPascal(text);
    default: return std::string();
  }
}

}  // namespace

// Fields count from 1, which leaves 0 free to mean that the table has no descriptor or no field of
// a listable type; FindRelatedRecord then picks a record without showing the dialog.
int16_t FirstDisplayableField(int16_t table) {
  TbHandle descriptor = GetTableDescriptor(table);
  const int16_t count = descriptor ? DescriptorFieldCount(descriptor) : 0;
  for (int16_t f = 1; f <= count; ++f) {
    const uint8_t type = FieldType(descriptor, f);
    if (type != kFieldPicture && type != kFieldBoolean && type != kFieldSubtable && type != kFieldBlob) return f;
  }
  return 0;
}

// The position counts from 0 here, while the list items' references count from 1. A position
// without a record, or a field that cannot be read, gives an empty text.
std::string RelatedFieldText(const RelatedLookup& lookup, int16_t field, int32_t position) {
  const int32_t record = GetSelectionRecordNumber(position, lookup.table);
  LangValue value;
  if (record < 0 || !ReadStoredField(lookup.table, record, field, value)) return std::string();
  std::string text = ValueText(value, FieldType(GetTableDescriptor(lookup.table), field));
  // ValueText returned its own copy of the characters, so the value can be released before the
  // text is used.
  DisposeValue(value);
  return text.substr(0, kLongestFieldText);
}

// Gives the chosen record's number, or -1 when the dialog is not accepted, nothing is selected or
// the list cannot be built. The table's selection must stay as it is until the end, since the
// chosen line is turned back into a record by its position.
int32_t SelectRecordDialog(const RelatedLookup& lookup) {
  const int32_t count = SelectionSizeOf(lookup.table);
  // Only the lines are capped; the dialog still shows the full count.
  const int32_t lines = std::min(count, kMostSelectRecordLines);
  HierList list;
  InitHierList(&list, false, kLongestFieldText * 2);
  list.displayMode = 1;
  for (int32_t position = 0; position < lines; ++position) {
    std::string line = RelatedFieldText(lookup, lookup.keyField, position).substr(0, kLongestKeyText);
    if (lookup.displayField != lookup.keyField) line += kColumnGap + RelatedFieldText(lookup, lookup.displayField, position);
    unsigned char text[256];
    ToPascal(line, text);
    HierItem item = AppendHierListTopItem(&list, text, 0);
    if (!item) {
      DisposeHierList(&list);
      return -1;
    }
    // Position 0 is stored as 1; the subtraction after the dialog undoes this.
    SetHierListItemReference(item, position + 1);
  }
  SystemDialogRun run;
  run.fill = [&](DialogContext* c) {
    unsigned char text[256];
    StructureTableName(lookup.table, text);
    SetDialogVariableText(c, "vTitre", text);
    ToPascal(std::to_string(count), text);
    SetDialogVariableText(c, "vNbRecords", text);
    // The warning stays empty unless the selection has more records than the list shows.
    text[0] = 0;
    if (count > kMostSelectRecordLines) GetIndexedString(text, kSelectRecordStrings, kSelectRecordTooMany);
    SetDialogVariableText(c, "vWarning", text);
    SetDialogVariableLong(c, "tRecords", int32_t(HierListReference(&list)));
  };
  const std::optional<bool> accepted = RunSystemDialog(kSelectRecordForm, run);
  // The selected item belongs to the list, so its reference is read before the list is disposed
  // of.
  HierItem chosen = GetHierListSelectedItem(&list);
  const int32_t position = chosen ? GetHierListItemReference(chosen) - 1 : -1;
  DisposeHierList(&list);
  // A dialog that gave no answer counts as not accepted.
  if (!accepted.value_or(false) || position < 0) return -1;
  return GetSelectionRecordNumber(position, lookup.table);
}

// Both a search without a match and a cancelled dialog return -1; the optional cancelled flag
// tells them apart. The search replaces the table's selection, and the current record is unloaded
// even when the key field is then turned down.
int32_t FindRelatedRecord(int16_t keyField, int16_t table, int16_t displayChoice, const LangValue& value,
                          bool* cancelled) {
  if (cancelled) *cancelled = false;
  if (!IsValidTable(table)) return -1;
  UnloadCurrentRecord(table);
  TbHandle descriptor = GetTableDescriptor(table);
  const uint16_t flags = uint16_t(FieldWord(descriptor, keyField, kFieldEntryFlags));
  if (keyField < 1 || keyField > DescriptorFieldCount(descriptor) || (flags & kFieldFlagIndexed) == 0) return -1;
  const uint8_t type = FieldType(descriptor, keyField);
  // A lone wildcard in an alpha key skips the search, so the choice is made among the records
  // already selected.
  if (!(type == kFieldAlpha && IsWildcardAlone(value)) && SelectRecordsWithValue(table, keyField, KeyInFieldType(value, type)) < 0)
    return -1;
  const int32_t count = SelectionSizeOf(table);
  if (count <= 0) return -1;
  const RelatedLookup lookup{keyField, table,
                             displayChoice == kChooseDisplayField ? FirstDisplayableField(table) : displayChoice};
  // A single match needs no dialog. Without a field to display, the first of several matches is
  // taken.
  if (count == 1 || lookup.displayField <= 0) return GetSelectionRecordNumber(0, table);
  const int32_t chosen = SelectRecordDialog(lookup);
  // A list that could not be built also returns -1 and is reported as cancelled.
  if (chosen < 0 && cancelled) *cancelled = true;
  return chosen;
}
