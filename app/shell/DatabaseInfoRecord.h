// DatabaseInfoRecord: the database information record ('PRQ9' 0 of the structure, host byte order) as
// the database properties dialog sees it: the fields it edits, each bound to one dialog variable. The
// record is kept as its bytes so that every field the dialog does not know travels back unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DialogContext;

// The record's last field the dialog edits ends here: a shorter record is damaged.
constexpr size_t kDatabaseInfoRecordMinimumSize = 78;
// The automatic save interval is stored in seconds and shown in hours.
constexpr int32_t kSecondsPerHour = 3600;
constexpr int32_t kLongestAutosaveHours = 596523;  // the most hours whose seconds fit 32 bits
constexpr int32_t kFirstStartupMode = 1, kLastStartupMode = 3;

class DatabaseInfoRecord {
 public:
  // False, and the record left empty, for bytes too short to hold every field.
  bool Assign(const uint8_t* bytes, size_t size);
  const std::vector<uint8_t>& Bytes() const { return fBytes; }

  uint16_t Flags() const;
  void SetFlags(uint16_t flags);
  uint8_t Byte(size_t offset) const { return fBytes[offset]; }
  void SetByte(size_t offset, uint8_t value) { fBytes[offset] = value; }
  int16_t Word(size_t offset) const;
  void SetWord(size_t offset, int16_t value);
  int32_t AutosaveSeconds() const;
  void SetAutosaveSeconds(int32_t seconds);

 private:
  std::vector<uint8_t> fBytes;
};

// Every record variable of the dialog set from the record.
void ShowDatabaseInfoRecord(DialogContext* c, const DatabaseInfoRecord& record);
// The texts of the dialog (string list 1066).
constexpr int16_t kPropertiesTexts = 1066;
enum : int16_t {
  kPropertiesDamagedText = 1,
  kPropertiesNotSavedText = 2,
  kStartupModeRangeText = 3,
  kAutosaveRangeText = 4,
  kColorRangeText = 5,
  kMoveStepRangeText = 6,
  kDisplayFilterRangeText = 7,
  kFontSizeRangeText = 8,
  kZeroCharacterRangeText = 9,
  kAddressPatternText = 10,
  kPortRangeText = 11,
  kMegabytesRangeText = 12,
  kPercentRangeText = 13,
  kComparisonConfirmText = 14,
  kEverybodyText = 15,
};
// The variable's text read as a whole number (spaces around it allowed); false for anything else.
bool DialogWholeNumber(DialogContext* c, const char* name, int64_t* n);

// The variables taken back into the record; 0, or the text of the first value refused (the record
// then unchanged).
int16_t TakeDatabaseInfoRecord(DialogContext* c, DatabaseInfoRecord* record);
