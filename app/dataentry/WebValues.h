// WebValues: values written in the text forms that the web server and the SOAP server send: the
// date of HTTP headers (RFC 1123, always in universal time), dates a day or an expiry delay away
// from now, the array kinds written element by element, the local zone's offset, and the number of an element name such as item[12].
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// An expiry delay (in ticks) that means the page never expires: no date is written for it.
constexpr int32_t kNoWebExpiry = 2147483646;

// "Sun, 06 Nov 1994 08:49:37 GMT" from the broken-down time (week day 0 Sunday, month 0 January).
void WebDateText(const std::tm& time, std::string* text);
// Now in universal time, moved by kind: 1 the expiry delay, 2 one day ahead, -1 one day back, 0 not
// at all; empty for kinds 1 and 2 when the delay is kNoWebExpiry.
void WebDateFromNow(std::string* text, int16_t kind, int32_t expiryTicks = 0);
// The array kinds whose elements are written as texts: real, integer, long integer, date, text,
// string and Boolean arrays.
bool IsArrayType(uint8_t type);
// The field type of an array kind's elements: real 1, long integer 9 (integer and long integer
// arrays), date 4, alpha 0 (string arrays), Boolean 6; text 2 for every other kind.
uint8_t ArrayElementType(uint8_t arrayType);
// The local zone's offset from universal time, in seconds.
int32_t LocalTimeOffset();
// The number between the first "[" and the first "]" of the text; 0 when a bracket is missing or
// the "]" comes first.
int32_t NumberInBrackets(const std::string& value);
