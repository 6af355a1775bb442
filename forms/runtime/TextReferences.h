// TextReferences: the references that texts shown by forms carry between "<" and ">" (nested
// pairs allowed), replaced by a value when the text is shown: "[Table]Field" (the table part may
// be left out for the form's table; names or numbers), "?" before it for the field's or table's
// name, or a variable name ("<>" or a leading lozenge for an interprocess one), each optionally
// followed by ";" and a display format (a number, text or date-style format by the value's type).
// One reference is replaced per pass and the scan starts again, so values holding references are
// expanded too, up to five passes per reference counted at the start; what is left then is removed.
// A reference to a missing field reads as a variable; a missing variable inserts nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/LangValue.h"

struct ReferenceSources {
  // The variable's value; false when it does not exist.
  std::function<bool(const unsigned char* name, bool interprocess, LangValue& value)> variable;
  // The field's value in the table's current record; false without one.
  std::function<bool(int16_t table, int16_t field, LangValue& value)> field;
  int16_t formTable = 0;
};

bool TextHasReference(const std::string& text);
int32_t CountTextReferences(const std::string& text);
// Removes every stretch from a "<" to the first ">" after it.
std::string StripTextReferences(const std::string& text);
// Expands the references of a relocatable block in place (its size is the text's length).
void ExpandTextReferences(TbHandle block, const ReferenceSources& sources);
std::string ExpandTextReferences(const std::string& text, const ReferenceSources& sources);
// Inserts the bytes at the 0-based position of the block, growing it; false, the block unchanged,
// when the length is 0, the position lies outside it or the block cannot grow.
bool InsertIntoTextBlock(int32_t length, const void* source, TbHandle block, int32_t position);
// The same on a length-prefixed text (a window's title): with stringList a text ":list,item" is that
// string list's item first; the result is cut to 255 characters, then to maximum.
void ExpandPStringReferences(unsigned char* text, int32_t maximum, const ReferenceSources& sources, bool stringList);
// A value as it shows, through the display format when one is given (an empty one is none): texts
// through the alphanumeric format, numbers through the number format, dates and times in the style of
// the format's code byte (or its digits), a Boolean as the text before (true) or after (false) the
// format's ';', else as the system's Boolean texts. *alignment (when given): right (9) for numbers,
// else 0. False, with an empty text, for a value that has no text.
bool FormatForDisplay(const LangValue& value, const std::string& format, std::string* text, int16_t* alignment);
inline constexpr int16_t kAlignDefault = 0, kAlignRight = 9;

// The code of a default value: the first "#" and the letter after it (either case) become today's
// date (D), the time of day (H) or the table's next sequence number as the server tells it (N).
// Answers the type produced: kLangDate, kLangTime, else kLangText (also without a code).
int16_t DefaultCodeText(std::string& text, int16_t table);
