// SoapValues: language values as SOAP texts and back: numbers, dates ("2004-03-04"), times with the
// local offset from UTC ("08:00:30+01:00"), Booleans as "1" and "0", BLOBs as their bytes (Base64 on
// the wire). Texts are in the program's characters.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/values/LangValue.h"

std::string SoapValueToText(const LangValue& value);
// Fills a value whose tag is already set from a received text; a tag without a rule becomes a text.
void TextToSoapValue(const std::string& text, LangValue& value);
// Year, month and day separated by "-", an optional time part after "T"; without "-" nothing changes.
void ParseXsdDate(const std::string& text, LangDatePayload& date);
std::string Base64Encode(const std::string& bytes);
// A length-prefixed copy of at most `most` characters of the text.
void SoapPascal(const std::string& text, size_t most, unsigned char* out);
