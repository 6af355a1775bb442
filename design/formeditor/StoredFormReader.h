// StoredFormReader: the reader of a stored form, the data of a 'FOQ9' resource: one 'FORM' group
// of type 'LAYO' whose chunks give the version, the form's flags (sizes, window title, look, the form
// it inherits and its event set), the page count, each
// page's objects followed by a 'PAGE' chunk, and the font table. Either byte order is read (the
// first 'FORM' header tells which). A short chunk leaves the fields behind its end as they were;
// a data object keeps the entry settings of the 'SATT' before it and its event set; texts and data
// objects take the font and text attributes of the last 'FONT'; the font table ('FON#') is kept for
// the caller to map its numbers to this machine's fonts; other drawing attributes and themes are read past. A method carried behind an object
// in a group's stream is kept with the object instead of being added to the structure, so that
// reading a form changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "design/formeditor/StoredObjects.h"
#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kLayoutGroup = TbFourCC("LAYO");
constexpr TbTypeCode kMembersGroup = TbFourCC("OBJG");
constexpr int16_t kStoredFormUnknown = 9001;  // the data is no stored form
constexpr int16_t kStoredFormNoMemory = -36;
constexpr int32_t kFlagEventWords = 8;  // the 256 form events

// The form header's values the reader fills.
struct StoredFormHeader {
  int16_t version = 0;
  int16_t minWidth = 0, maxWidth = 0x7FFF, minHeight = 0, maxHeight = 0x7FFF;
  int16_t width = 0, height = 0;
  // How the window may be sized: a form without the sizing switch is fixed both ways; a flags chunk
  // that ends before the sizing byte leaves the form resizable, fixed in neither direction.
  bool fixedWidth = false, fixedHeight = false;
  bool sizingSwitch = true, firstSizeOption = false;
  // The object whose far edges, with the width and height as margins, give the window's size.
  std::string sizeReference;  // empty: none
  std::string title;          // the window title
  int32_t lookNumber = 0;
  int16_t inheritedTable = 0;  // 0: the form inherits no form
  std::string inheritedName;
  // The form's event set, bit n of word n / 32; eventsRead when the flags gave it.
  std::array<uint32_t, kFlagEventWords> eventWords{};
  bool eventsRead = false;
};

// An entry of the form's font table: the font number its objects keep and the font's name.
struct StoredFont {
  int16_t number = 0;
  std::string name;  // at most 59 characters
};

struct StoredForm {
  StoredFormHeader header;
  std::vector<StoredPage> pages;  // page 0 shows on every page
  std::vector<StoredFont> fonts;
};

// Reads the stored form held by `data` into `form`, for a form of `table` (its fields without a
// valid table take it). 0, or an error of the chunk files, kStoredFormUnknown or
// kStoredFormNoMemory; on an error `form` is left empty.
int32_t ReadStoredFormChunks(TbHandle data, int16_t table, StoredForm* form);
