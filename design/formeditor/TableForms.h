// TableForms: a table's form list ('TFQ9', numbered by the table descriptor's head word 4 and
// held with the loaded descriptor): a 6-byte head whose first word is the number of forms, then
// one 270-byte entry per form with its name (length-prefixed, 32 bytes), its 'FOQ9' number at 32
// and the 'CCQ9' number of its form method at 40. The count is bounded by the entries the list holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kTableFormListType = TbFourCC("TFQ9");
constexpr int32_t kFormListHeadSize = 6;
constexpr int32_t kFormListEntrySize = 270;
constexpr int32_t kFormEntryName = 0;
constexpr int32_t kFormEntryNumber = 32;
constexpr int32_t kFormEntryMethod = 40;
// The output markers of a list form, 16-bit positions from the form's top.
constexpr int32_t kFormEntryFooterMarker = 222;
constexpr int32_t kFormEntryHeaderMarker = 224;
constexpr int32_t kFormEntryDetailMarker = 226;
constexpr int32_t kFormEntryBreakMarker = 228;
// The head's words after the count: the positions (from 1, 0 none) of the input and output forms.
constexpr int32_t kFormListInputPosition = 2;
constexpr int32_t kFormListOutputPosition = 4;

struct TableFormEntry {
  std::string name;  // at most 31 characters
  int16_t formNumber = 0;
  int16_t methodNumber = 0;
  int16_t headerMarker = 0, detailMarker = 0, breakMarker = 0, footerMarker = 0;
};

// The forms of table `table` (1 to the table count) in list order; none for another number.
std::vector<TableFormEntry> TableForms(int16_t table);
// The table's default input and output forms as indexes into TableForms (-1 when the list names
// none or a position outside it).
void TableDefaultForms(int16_t table, int32_t* input, int32_t* output);
