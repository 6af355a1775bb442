// DatabaseInfoRecord: the fields of the database information record and the dialog variables they
// show in. The check boxes are one table (a flag bit or a byte, some shown inverted, as the record
// stores "off" for several of them); the radio groups, the printing mode, the start-up mode and the
// save interval have their own small rules.
#include "app/shell/DatabaseInfoRecord.h"

#include <charconv>
#include <cstring>
#include <string>

#include "toolbox/dialogs/DialogVariables.h"

namespace {

constexpr size_t kFlagsOffset = 2, kAutosaveOffset = 44;
constexpr size_t kProgressOffset = 56, kBackgroundOffset = 76, kHighlightOffset = 73;
constexpr uint16_t kListingPrinting = 1 << 11, kFlowPrinting = 1 << 10;
constexpr int kStartupShift = 14;
constexpr uint16_t kStartupMask = uint16_t(3u << kStartupShift);

enum class Form : uint8_t {
  kFlag,         // a flag bit set when the box is on
  kFlagOff,      // a flag bit set when the box is off
  kByte,         // a byte, the box's value
  kByteZeroOn,   // a byte that is zero when the box is on
  kByteBit,      // a bit of a byte
};

struct CheckBox {
  const char* variable;
  Form form;
  size_t offset;  // of the byte (unused for the flags)
  uint16_t mask;  // the bit in the flags or the byte
};

const CheckBox kCheckBoxes[] = {
    {"cbCanChangePassword", Form::kFlag, 0, 1 << 1},
    {"cbUseGroupsForRadioButtons", Form::kFlagOff, 0, 1 << 2},
    {"cbReloadFormWhilePrinting", Form::kFlagOff, 0, 1 << 3},
    {"bQ9OPEN", Form::kFlagOff, 0, 1 << 5},
    {"bintegre", Form::kFlag, 0, 1 << 6},
    {"bautotrans", Form::kFlag, 0, 1 << 7},
    {"bremember", Form::kFlagOff, 0, 1 << 9},
    {"bprinttitle", Form::kFlag, 0, 1 << 12},
    {"blistuser", Form::kByteZeroOn, 7, 0},
    {"cbCompatibleDialog", Form::kByteZeroOn, 8, 0},
    {"pasdetrig", Form::kByte, 9, 0},
    {"sortedusers", Form::kByte, 70, 0},
    {"oldstartproc", Form::kByteZeroOn, 72, 0},
    {"hd_frame", Form::kByteBit, kHighlightOffset, 1 << 0},
    {"hd_pat", Form::kByteBit, kHighlightOffset, 1 << 1},
    {"pictinfiles", Form::kByte, 75, 0},
    {"pictinback", Form::kByte, 77, 0},
};

// A radio group of a byte: the button on for each stored value.
struct RadioChoice {
  const char* variable;
  size_t offset;
  uint8_t value;
};
const RadioChoice kRadios[] = {
    {"i_number", kProgressOffset, 0}, {"i_thermo", kProgressOffset, 1},
    {"w_fore", kBackgroundOffset, 0}, {"w_back", kBackgroundOffset, 1},
};

bool On(DialogContext* c, const char* name) { return GetDialogVariableLong(c, name) != 0; }

bool CheckBoxOn(const DatabaseInfoRecord& r, const CheckBox& b) {
  switch (b.form) {
    case Form::kFlag: return (r.Flags() & b.mask) != 0;
    case Form::kFlagOff: return (r.Flags() & b.mask) == 0;
    case Form::kByte: return r.Byte(b.offset) != 0;
    case Form::kByteZeroOn: return r.Byte(b.offset) == 0;
    case Form::kByteBit: return (r.Byte(b.offset) & b.mask) != 0;
  }
  return false;
}

void StoreCheckBox(DatabaseInfoRecord* r, const CheckBox& b, bool on) {
  const uint16_t flags = r->Flags();
  const uint8_t byte = r->Byte(b.offset);
  switch (b.form) {
    case Form::kFlag: r->SetFlags(on ? flags | b.mask : flags & ~b.mask); break;
    case Form::kFlagOff: r->SetFlags(on ? flags & ~b.mask : flags | b.mask); break;
    case Form::kByte: r->SetByte(b.offset, on ? 1 : 0); break;
    case Form::kByteZeroOn: r->SetByte(b.offset, on ? 0 : 1); break;
    case Form::kByteBit: r->SetByte(b.offset, uint8_t(on ? byte | b.mask : byte & ~b.mask)); break;
  }
}

// A whole number typed into a field, or false when the field holds something else.
}  // namespace

bool DialogWholeNumber(DialogContext* c, const char* name, int64_t* n) {
  const std::string text = DialogVariableString(c, name);
  const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  if (first == std::string::npos) return false;
  const auto [end, error] = std::from_chars(text.data() + first, text.data() + last + 1, *n);
  return error == std::errc() && end == text.data() + last + 1;
}

bool DatabaseInfoRecord::Assign(const uint8_t* bytes, size_t size) {
  fBytes.clear();
  if (!bytes || size < kDatabaseInfoRecordMinimumSize) return false;
  fBytes.assign(bytes, bytes + size);
  return true;
}

uint16_t DatabaseInfoRecord::Flags() const {
  uint16_t flags = 0;
  std::memcpy(&flags, fBytes.data() + kFlagsOffset, sizeof flags);
  return flags;
}

void DatabaseInfoRecord::SetFlags(uint16_t flags) { std::memcpy(fBytes.data() + kFlagsOffset, &flags, sizeof flags); }

int32_t DatabaseInfoRecord::AutosaveSeconds() const {
  int32_t seconds = 0;
  std::memcpy(&seconds, fBytes.data() + kAutosaveOffset, sizeof seconds);
  return seconds;
}

void DatabaseInfoRecord::SetAutosaveSeconds(int32_t seconds) {
  std::memcpy(fBytes.data() + kAutosaveOffset, &seconds, sizeof seconds);
}

int16_t DatabaseInfoRecord::Word(size_t offset) const {
  int16_t w = 0;
  std::memcpy(&w, fBytes.data() + offset, sizeof w);
  return w;
}

void DatabaseInfoRecord::SetWord(size_t offset, int16_t value) { std::memcpy(fBytes.data() + offset, &value, sizeof value); }

void ShowDatabaseInfoRecord(DialogContext* c, const DatabaseInfoRecord& record) {
  for (const CheckBox& b : kCheckBoxes) SetDialogVariableLong(c, b.variable, CheckBoxOn(record, b) ? 1 : 0);
  for (const RadioChoice& r : kRadios) SetDialogVariableLong(c, r.variable, record.Byte(r.offset) == r.value);
  const uint16_t flags = record.Flags();
  const char* printing = (flags & kListingPrinting) ? "p_listing" : (flags & kFlowPrinting) ? "p_flow" : "p_nodefault";
  for (const char* name : {"p_listing", "p_flow", "p_nodefault"})
    SetDialogVariableLong(c, name, std::strcmp(name, printing) == 0);
  SetDialogVariableString(c, "vStartup", std::to_string(((flags & kStartupMask) >> kStartupShift) + 1));
  SetDialogVariableString(c, "autosave", std::to_string(record.AutosaveSeconds() / kSecondsPerHour));
}

int16_t TakeDatabaseInfoRecord(DialogContext* c, DatabaseInfoRecord* record) {
  int64_t startup = 0, hours = 0;
  if (!DialogWholeNumber(c, "vStartup", &startup) || startup < kFirstStartupMode || startup > kLastStartupMode)
    return kStartupModeRangeText;
  if (!DialogWholeNumber(c, "autosave", &hours) || hours < 0 || hours > kLongestAutosaveHours) return kAutosaveRangeText;
  for (const CheckBox& b : kCheckBoxes) StoreCheckBox(record, b, On(c, b.variable));
  for (const RadioChoice& r : kRadios)
    if (On(c, r.variable)) record->SetByte(r.offset, r.value);
  uint16_t flags = uint16_t(record->Flags() & ~(kListingPrinting | kFlowPrinting | kStartupMask));
  if (On(c, "p_listing")) flags |= kListingPrinting;
  if (On(c, "p_flow")) flags |= kFlowPrinting;
  flags |= uint16_t((startup - 1) << kStartupShift);
  record->SetFlags(flags);
  record->SetAutosaveSeconds(int32_t(hours * kSecondsPerHour));
  return 0;
}
