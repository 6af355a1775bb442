// EntryControls: the entry settings of a field or an active object, read from the 68-byte block a
// stored form keeps behind the object: choice list, required and excluded lists, the maximum and
// the minimum (a number, a date or a time), the mandatory, spell-check, scroll-bar and enterable
// options and the default value text. The block's 16-bit words are read in the form's byte order;
// a number or time limit is an 80-bit extended real stored as five words (sign and exponent first,
// then the mantissa from its high word), as the word swap of a form moved between byte orders
// leaves it, and becomes a double. The reader takes exactly 68 bytes and refuses fewer.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kEntryControlsSize = 68;
constexpr int16_t kNoEntryList = -1;

enum : uint8_t {
  kLimitNumber = 1,
  kLimitDate = 4,
  kLimitNone = 5,
  kLimitTime = 11,
};

struct EntryLimit {
  uint8_t kind = kLimitNone;
  double real = 0;  // numbers, and times in seconds
  int16_t day = 0, month = 0, year = 0;
};

struct EntryControls {
  int16_t choiceList = kNoEntryList;
  bool choiceListInUse = false;
  bool spellCheck = false;
  int16_t requiredList = kNoEntryList;
  bool mandatory = false;
  bool verticalScrollBar = false;
  int16_t excludedList = kNoEntryList;
  EntryLimit maximum, minimum;
  bool enterable = true;
  std::string defaultValue;  // at most 31 characters
  bool horizontalScrollBar = false;
  bool option462 = false;

  // A list number names a list when it is positive: lists are numbered from 1, and a block left
  // zero by its writer names none.
  int16_t ChoiceList() const { return choiceListInUse && choiceList > 0 ? choiceList : kNoEntryList; }
  int16_t RequiredList() const { return requiredList > 0 ? requiredList : kNoEntryList; }
  int16_t ExcludedList() const { return excludedList > 0 ? excludedList : kNoEntryList; }
};

// Reads the 68 bytes at `block` (the caller has checked that they are there).
EntryControls ReadEntryControls(const uint8_t* block, bool bigEndian);
// Writes them back in the byte order given (what the form writers and the tests build).
void WriteEntryControls(const EntryControls& controls, bool bigEndian, uint8_t* block);
// The 80-bit extended real of five words (exponent word first) as a double; 0 for a denormal
// or zero, infinities and NaN kept.
double ExtendedToDouble(const uint16_t words[5]);
void DoubleToExtended(double value, uint16_t words[5]);
