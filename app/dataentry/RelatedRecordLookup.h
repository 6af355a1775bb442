// RelatedRecordLookup: the record of a related table that holds a value in its key field, found
// through the key field's index; when several do and the caller allows it, the user chooses one in
// the "Select Record" dialog, a list of the matching records (at most 1,000) showing each one's key
// and one further field. The value made of the wildcard alone offers the table's current selection.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/values/LangValue.h"

constexpr int16_t kChooseDisplayField = 0;
constexpr int16_t kNoSelectDialog = -1;
constexpr int32_t kMostSelectRecordLines = 1000;
constexpr char kSelectRecordForm[] = "Select Record";
// The dialog's texts: item 51 says that only the first lines are listed.
constexpr int16_t kSelectRecordStrings = 852;
constexpr int16_t kSelectRecordTooMany = 51;

// What the dialog and its lines need.
struct RelatedLookup {
  int16_t keyField = 0;
  int16_t table = 0;
  int16_t displayField = 0;
};

// The record number, or -1 when no record holds the value, the key field has no index or the user
// cancelled the choice (then *cancelled is set, when given). The table's selection becomes the
// records that hold the value.
int32_t FindRelatedRecord(int16_t keyField, int16_t table, int16_t displayChoice, const LangValue& value,
                          bool* cancelled = nullptr);
// The table's first field that is not a picture, Boolean, subtable or BLOB field; 0 when none.
int16_t FirstDisplayableField(int16_t table);
// The record chosen among the table's selection, -1 when cancelled or nothing was chosen.
int32_t SelectRecordDialog(const RelatedLookup& lookup);
// The text of the field of the record at that position of the selection, as a line shows it (at
// most 80 characters).
std::string RelatedFieldText(const RelatedLookup& lookup, int16_t field, int32_t position);
// The query engine's wildcard.
constexpr char kWildcard = '@';
