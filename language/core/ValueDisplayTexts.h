// ValueDisplayTexts: the texts the development tools show for values (the debugger's watches, the
// runtime explorer, the editors) and their reading back: a value or one element as text, a text
// stored into a value or an element by the value's kind, the names of value kinds, byte sizes and
// percentages. Texts are length-prefixed Macintosh texts cut to the caller's maximum (255 at most).
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"

// Element indexes of ValueToText and TextToValue besides 0 to the element count.
constexpr int32_t kWholeValue = -1;
constexpr int32_t kCurrentElement = -2;

// Flags of ValueToText.
enum : uint16_t {
  kValueTextRaw = 1,           // texts keep their control characters
  kValueTextHexadecimal = 2,   // long integers, integer elements and bytes as 0x...
  kValueTextWithKind = 4,      // the kind's name follows
  kValueTextCurrentOfCount = 8 // a whole array as its current element and its element count
};

// The string lists these texts come from.
constexpr int16_t kToolTextsList = 852;
constexpr int16_t kFixedWordsList = 50;
constexpr int16_t kKindNamesList = 22;
enum : int16_t {
  kToolTextElements = 4,
  kToolTextKindSeparator = 10,
  kToolTextPointerKind = 11,
  kToolTextBytes = 12,
  kToolTextKilobytes = 13,
  kFixedWordTrue = 7,
  kFixedWordFalse = 8,
  kFixedWordUndefined = 9,
};

void ValueToText(const LangValue& value, int32_t element, unsigned char* text, int16_t maximum, uint16_t flags);
// Stores the text's value into the value (element -1) or into one element of an array, a BLOB or a
// picture; an element outside the value, or a value the kind does not take, leaves it unchanged.
// For a two-dimensional array the element selects the row and second the element of the row.
void TextToValue(const unsigned char* text, LangValue& value, int32_t element, int32_t second);
// The name of a value kind (with the size of string kinds between parentheses); empty for others.
void KindName(uint8_t kind, int16_t size, unsigned char* text, int16_t maximum);
// The capacity of a fixed string or short string, the string length of a string array; else 0.
uint8_t ValueCapacity(const LangValue& value, int16_t* size);
// The size as a number of bytes below 10240, else of kilobytes.
void FormatByteSize(int32_t size, unsigned char* text);
// part * 100 / whole (0 when whole is 0), also as text when text is not null.
int32_t Percent(int32_t part, int32_t whole, unsigned char* text);
// "Nil" for a null pointer, else the pointer arrow and the variable's name or the field's table,
// subtable path and field.
void PointerToText(const LangValue& pointer, unsigned char* text);
