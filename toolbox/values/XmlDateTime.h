// XmlDateTime: the XML form of a date and time, "YYYY-MM-DDThh:mm:ss", written and read as
// length-prefixed texts.
#pragma once

#include <cstdint>

#include "toolbox/values/DateRec.h"

// True, with both filled, for exactly 19 characters of that form; else false with both set to 0.
bool ParseXmlDateTime(const unsigned char* text, DateRec* date, int32_t* seconds);
void FormatXmlDateTime(const DateRec& date, unsigned char* text, int32_t seconds);
