// EntryValueChecks: the text typed into an entry area turned into the value of the field's type and
// checked against the area's entry settings: a number must be written with nothing but what a number
// is written with, be finite and, for integers and long integers, keep its integral part inside their
// range; a date must be a day of the calendar (its refusal says how a date is typed) and a time must
// read as one; then
// the required list, the excluded list, the maximum and the minimum, each stopping at the first
// failure. A refused text gives the reason's text (the entry-check strings of the program's
// resources, a limit written into the "^" of its message) and stores nothing.
#pragma once

#include <cstdint>
#include <string>

#include "forms/runtime/EntryControls.h"
#include "toolbox/values/LangValue.h"

// The entry-check strings.
constexpr int16_t kNumberEntryStrings = 80;
constexpr int16_t kIntegerOutOfRange = 3;
constexpr int16_t kLongOutOfRange = 4;
constexpr int16_t kNotANumber = 5;
constexpr int16_t kDateEntryStrings = 14;
constexpr int16_t kNotADate = 7;
constexpr int16_t kTimeEntryStrings = 132;
constexpr int16_t kNotATime = 2;
constexpr int16_t kLimitEntryStrings = 122;
enum : int16_t {
  kNotInTheLists = 1,
  kAboveTheMaximum = 2,
  kBelowTheMinimum = 3,
  kAfterTheLatestDate = 4,
  kBeforeTheEarliestDate = 5,
};
constexpr int16_t kUniqueValueStrings = 24;
constexpr int16_t kValueTaken = 4;
constexpr int32_t kLongestAlphaEntry = 80;
constexpr int32_t kLongestListedText = 255;  // longer texts skip the lists

// Converts the text for a field of the type and checks it by the settings (null: no settings);
// true and the value, or false and the reason. Types without an entry of their own (pictures,
// Booleans, subtables) are not converted here: false with an empty reason.
bool ConvertEntryText(const std::string& text, uint8_t fieldType, const EntryControls* controls, LangValue* value,
                      std::string* reason);

// The limit and list checks alone, on a converted value; the reason when one fails.
// A value as a key of the field's type: a number typed into an integer field reads as a real.
LangValue KeyInFieldType(const LangValue& value, uint8_t fieldType);
bool CheckRealLimits(double value, const EntryControls& controls, std::string* reason);
bool CheckDateLimits(const LangDatePayload& date, const EntryControls& controls, std::string* reason);
bool CheckTimeLimits(int32_t seconds, const EntryControls& controls, std::string* reason);
bool CheckTextLists(const std::string& text, const EntryControls& controls, std::string* reason);
