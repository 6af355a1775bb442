// TableForms: a table's form list ('TFQ9', numbered by the table descriptor's head word 4 and
// held with the loaded descriptor): a 6-byte head (the number of forms, then the positions of the
// table's input and output forms, counted from 1, 0 for none), then one 270-byte entry per form.
// The editor and the runtime share this one layout of the entry; the count is bounded by the
// entries the list holds, and the marker counts by the markers an entry holds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kTableFormListType = TbFourCC("TFQ9");
constexpr int32_t kFormListHeadSize = 6;
constexpr int32_t kFormListInputPosition = 2;
constexpr int32_t kFormListOutputPosition = 4;
constexpr int32_t kFormListEntrySize = 270;

// Offsets in the entry.
enum FormEntryOffset : int32_t {
  kFormEntryName = 0,             // length byte and at most 31 characters
  kFormEntryNumber = 32,          // int16 'FOQ9' number
  kFormEntryPrintSettings = 34,   // int16
  kFormEntryMethod = 40,          // int16 'CCQ9' number of the form method, 0 none
  kFormEntryHelpNumber = 42,      // int32
  kFormEntryAccessGroup = 46,     // int16, 0 none
  kFormEntryOwnerGroup = 48,      // int16, 0 none
  kFormEntryMenuBar = 50,         // int16 signed: the number, positive when the bar is active
  kFormEntryKind = 52,            // int16: 0, 1 to 4, or the filtered 13877 and 2004
  kFormEntryWidthMarker = 54,     // int16, form units
  kFormEntryRulerUnit = 56,       // byte: 0 points, 1 centimetres, 2 inches
  kFormEntryDisplay = 57,         // byte: the editor's display options
  kFormEntryPrintingOption = 58,  // byte
  kFormEntryWindowSettings = 60,  // ten int16
  kFormEntryPrintTemplate = 80,   // 127 bytes, up to the flags
  kFormEntryFlags = 207,          // byte: bit 0 the form is in the trash
  kFormEntryBreakCount = 208,     // int16, 1 to 10
  kFormEntryHeaderCount = 210,    // int16, 0 to 10
  kFormEntryMarkers = 212,        // 23 int16
  kFormEntryAutomaticOrder = 269  // byte: the automatic entry order
};

constexpr int32_t kFormEntryWindowSettingCount = 10;
constexpr int32_t kFormEntryPrintTemplateSize = kFormEntryFlags - kFormEntryPrintTemplate;
constexpr int32_t kFormMarkerCount = 23;
constexpr int32_t kMostBreakMarkers = 10;
constexpr int32_t kMostHeaderMarkers = 10;
static_assert(kFormEntryMarkers + 2 * kFormMarkerCount <= kFormEntryAutomaticOrder);
static_assert(kFormEntryAutomaticOrder == kFormListEntrySize - 1);

// Indexes in the marker table.
enum FormMarkerIndex : int32_t {
  kMarkerFooter = 0,
  kMarkerHeader = 1,
  kMarkerDetail = 2,
  kMarkerFirstBreak = 3,
  kMarkerFirstExtraHeader = 13
};

constexpr uint8_t kFormEntryInTrash = 0x01;

struct TableFormEntry {
  std::string name;  // at most 31 characters
  int16_t formNumber = 0;
  int16_t printSettings = 0;
  int16_t methodNumber = 0;
  int32_t helpNumber = 0;
  int16_t accessGroup = 0;
  int16_t ownerGroup = 0;
  int16_t menuBar = 0;
  int16_t formKind = 0;
  int16_t widthMarker = 0;
  uint8_t rulerUnit = 0;
  uint8_t display = 0;
  uint8_t printingOption = 0;
  std::array<int16_t, kFormEntryWindowSettingCount> windowSettings{};
  std::array<uint8_t, kFormEntryPrintTemplateSize> printTemplate{};
  uint8_t flags = 0;
  int16_t breakCount = 1;
  int16_t headerCount = 0;
  std::array<int16_t, kFormMarkerCount> markers{};
  uint8_t automaticOrder = 0;

  bool InTrash() const { return (flags & kFormEntryInTrash) != 0; }
  // The output markers a list form is laid out by.
  int16_t HeaderMarker() const { return markers[kMarkerHeader]; }
  int16_t DetailMarker() const { return markers[kMarkerDetail]; }
  int16_t BreakMarker() const { return markers[kMarkerFirstBreak]; }
  int16_t FooterMarker() const { return markers[kMarkerFooter]; }
  // The menu bar's number whether it is active or not, and whether it is.
  int16_t MenuBarNumber() const { return menuBar < 0 ? int16_t(-menuBar) : menuBar; }
  bool MenuBarActive() const { return menuBar > 0; }
};

// One entry from its 270 bytes in host order; false for fewer bytes. Counts beyond their range are
// brought into it and a name longer than 31 characters is cut.
bool ReadTableFormEntry(const uint8_t* bytes, int64_t size, TableFormEntry* entry);
// The entry's 270 bytes, the spare ones 0.
void WriteTableFormEntry(const TableFormEntry& entry, uint8_t (&bytes)[kFormListEntrySize]);

// The forms of table `table` (1 to the table count) in list order; none for another number. The
// default input and output forms come as indexes into them when asked (-1 when the list names none
// or a position outside them).
std::vector<TableFormEntry> TableForms(int16_t table, int32_t* input = nullptr, int32_t* output = nullptr);
// The forms of a table's or a subtable's descriptor (a subtable has no table number).
std::vector<TableFormEntry> DescriptorForms(TbHandle descriptor);
// The table's input form: the one at the position the list's head names, else the first; forms in
// the trash are passed over. False when there is none.
bool TableInputForm(int16_t table, TableFormEntry* form);
