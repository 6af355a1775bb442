// EntryValueChecks: the text typed into a number field turned into the field's number and checked
// against what the type holds: a real must be a finite number, an integer and a long integer keep
// the integral part of a value inside their range. A refused text gives the reason's text (the
// entry-check strings of the program's resources) and stores nothing.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/values/LangValue.h"

// The entry-check strings: the number refusals.
constexpr int16_t kNumberEntryStrings = 80;
constexpr int16_t kIntegerOutOfRange = 3;
constexpr int16_t kLongOutOfRange = 4;
constexpr int16_t kNotANumber = 5;

// Converts the text for a field of the type (real, integer or long integer); true and the value,
// or false and the reason. Other types are not converted here: false with an empty reason.
bool ConvertNumberEntry(const std::string& text, uint8_t fieldType, LangValue* value, std::string* reason);
