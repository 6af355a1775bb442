// DateTexts: display texts of dates and their reading back, as length-prefixed Macintosh texts of
// at most 80 characters. The order of day, month and year and the date separator come from the
// international settings of the porting layer; two-digit years follow the two-digit-year window.
#pragma once

#include <cstdint>

#include "toolbox/values/DateRec.h"

// Styles: 0, 4, 7, 15 numeric (7 and 15 with the full year), 1 short, 2 abbreviated, 3 long,
// 5 long with names, 8 the XML form, others abbreviated with names.
void FormatDate(const DateRec& date, unsigned char* text, int16_t style);
// Unreadable text gives the empty date.
void PStringToDate(const unsigned char* text, DateRec* date);
// "January 6, 2007"; the month is cut to four letters unless full is set.
void FormatDateEnglish(unsigned char* text, const DateRec& date, bool full);
